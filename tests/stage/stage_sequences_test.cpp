// How a stage begins and ends: the ready sequence, the clear sequence, the
// stage advance, the game-over screen, the hot keys and the Ctrl shortcut.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>

#include "data/save_files.h"
#include "stage/player_update.h"
#include "stage/stage_sequences.h"
#include "story/engine/story_start.h"
#include "tests/stage/stage_fixture.h"
#include "shell/shared/game_state.h"
#include "stage/stage_state.h"
#include "story/engine/story_state.h"

namespace {

using stage_test::Settings;

// Two imps that walk whenever they may, and a player with room to walk.
const std::vector<std::string> busy_field = {
    "444444444", "411111114", "411611114", "411111114", "451111714", "444444444",
};

const char* const stage_loops[] = {"sound\\ero01.ogg",   "sound\\ero02.ogg",  "sound\\ero_c01.ogg",
                                   "sound\\ero_c02.ogg", "sound\\em_f01.ogg", "sound\\em_f02.ogg"};

const char* const enemy_voices[] = {"sound\\em_f01.ogg", "sound\\em_f02.ogg",  "sound\\ero01.ogg",
                                    "sound\\ero02.ogg",  "sound\\ero_c01.ogg", "sound\\ero_c02.ogg",
                                    "sound\\em_d01.ogg", "sound\\em_d02.ogg"};

class ReadySequenceTest : public stage_test::StageTest {
protected:
    // The stage entry as the story's hand-over does it.
    void enter_stage() {
        // Builds the two-imp field from busy_field and the stage's sounds before the sequence
        // state is set, so the phases below start from a loaded stage.
        set_up_stage(busy_field);
        load_stage_sounds();
        // Both sequences are put back to their start phase and ready_active is raised, so the next
        // stage_frame begins the ready sequence at its first frame.
        stage_state.ready_sequence.phase = ReadyPhase::start;
        stage_state.clear_sequence.phase = ClearPhase::start;
        game.ready_active = 1;
        // -500 is a marker: the test checks that no frame of the ready sequence moves the player's
        // screen position.
        stage_state.player.screen_x = -500;
    }
};

// Each of the 92 frames is checked: nothing moves, the player stays at -500, and ready_active
// stays 1 until frame 92 clears it. The marks follow the wipes. They start at -400/800 on frame 1
// and close 20 px per frame, so they are at -20/420 on frame 20 and 0/400 with phase 2 on frame
// 21. From frame 71 they open again and reach -400/800 with phase 255 on frame 91.
TEST_F(ReadySequenceTest, Lasts92FramesInWhichNothingMovesAndThePlayerStaysOffScreen) {
    enter_stage();
    // Defaulted == lets whole vectors of positions and states be compared in one assertion.
    struct Snapshot {
        int x, y, state;
        bool operator==(const Snapshot&) const = default;
    };
    // Takes the player and enemy slots 0 and 1, the two imps of busy_field.
    auto snapshot = [] {
        std::vector<Snapshot> out = {
            {stage_state.player.x, stage_state.player.y, static_cast<int>(stage_state.player.state)}};
        for (int slot = 0; slot < 2; ++slot)
            out.push_back({enemy(slot).x, enemy(slot).y, static_cast<int>(enemy(slot).state)});
        return out;
    };
    const auto at_start = snapshot();
    // Phase after each frame, and where the wipes and "ready" stand.
    const std::map<int, std::array<int, 4>> marks = {
        {1, {1, -400, 800, -600}}, {20, {1, -20, 420, -600}}, {21, {2, 0, 400, -600}},
        {31, {3, 0, 400, 0}},      {60, {3, 0, 400, 0}},      {61, {4, 0, 400, 0}},
        {71, {5, 0, 400, 600}},    {90, {5, -380, 780, 600}}, {91, {255, -400, 800, 600}},
    };
    // These record the frames on which each sound is played, so both the count and the timing can
    // be checked.
    std::vector<int> rdy, st;
    for (int f = 1; f <= 92; ++f) {
        // Right and Z are held on every frame to show that input is ignored while the sequence
        // runs.
        hold_keys({scan_right, scan_z});  // input does nothing either
        stage_frame();
        const auto events = take_sound_events();
        if (count_sound(events, "sound\\rdy.ogg", "play")) rdy.push_back(f);
        if (count_sound(events, "sound\\st.ogg", "play")) st.push_back(f);
        ASSERT_EQ(snapshot(), at_start) << "frame " << f;
        ASSERT_EQ(stage_state.player.screen_x, -500) << "frame " << f;
        // ready_active drops only in frame 92, the same frame in which st.ogg plays.
        ASSERT_EQ(game.ready_active, f < 92 ? 1 : 0) << "frame " << f;
        const auto mark = marks.find(f);
        if (mark != marks.end()) {
            const ReadySequence& s = stage_state.ready_sequence;
            EXPECT_EQ((std::array<int, 4>{static_cast<int>(s.phase), s.wipe_left_x, s.wipe_right_x, s.ready_y}),
                      mark->second)
                << "frame " << f;
        }
    }
    // rdy.ogg plays once, on the first frame, and st.ogg plays once, on the last.
    EXPECT_EQ(rdy, std::vector<int>{1});
    EXPECT_EQ(st, std::vector<int>{92});
    // The frame right after the sequence already takes input: Right moves the player 2 px.
    hold_keys({scan_right});
    stage_frame();
    EXPECT_EQ(stage_state.player.x, at_start[0].x + 2) << "the stage moves in the next frame";
}

// With se_muted set, neither sound is played, yet the sequence still ends within the same 92
// frames.
TEST_F(ReadySequenceTest, ItsSoundsAreEffects) {
    enter_stage();
    game.se_muted = 1;
    for (int f = 1; f <= 92; ++f) stage_frame();
    const auto events = take_sound_events();
    EXPECT_EQ(count_sound(events, "sound\\rdy.ogg", "play"), 0);
    EXPECT_EQ(count_sound(events, "sound\\st.ogg", "play"), 0);
    EXPECT_EQ(game.ready_active, 0);
}

class ClearSequenceTest : public stage_test::StageTest {};

// Unlike the ready sequence, clear_active is raised directly and the phases are left as
// set_up_stage gives them.
TEST_F(ClearSequenceTest, Lasts105FramesThenTheStageAdvances) {
    set_up_stage(busy_field);
    load_stage_sounds();
    game.clear_active = 1;
    // The marks follow the sequence. clear_y falls 60 px per frame from -600 to 0 by frame 11.
    // After 60 frames the wipes close 20 px per frame, reaching 0/400 on frame 91. From frame 92
    // alpha drops 20 per frame: 235, then 15 on frame 103, and it is held at 0 on frame 104 with
    // phase 255.
    const std::map<int, std::array<int, 5>> marks = {
        {1, {1, -400, 800, -600, 255}}, {10, {1, -400, 800, -60, 255}}, {11, {2, -400, 800, 0, 255}},
        {70, {2, -400, 800, 0, 255}},   {71, {3, -400, 800, 0, 255}},   {90, {3, -20, 420, 0, 255}},
        {91, {4, 0, 400, -600, 255}},   {92, {4, 0, 400, -600, 235}},   {103, {4, 0, 400, -600, 15}},
        {104, {255, 0, 400, -600, 0}},
    };
    int frames = 0;
    // The 200-frame cap makes a stuck sequence fail the test rather than hang it.
    while (game.game_mode == mode_stage && frames < 200) {
        hold_keys({});
        stage_frame();
        ++frames;
        // The six stage loops must each be stopped once, in the very first frame of the clear.
        if (frames == 1) {
            const auto events = take_sound_events();
            for (const char* loop : stage_loops) EXPECT_EQ(count_sound(events, loop, "stop"), 1) << loop;
        }
        const auto mark = marks.find(frames);
        if (mark != marks.end()) {
            const ClearSequence& s = stage_state.clear_sequence;
            EXPECT_EQ(
                (std::array<int, 5>{static_cast<int>(s.phase), s.wipe_left_x, s.wipe_right_x, s.clear_y, s.alpha}),
                mark->second)
                << "frame " << frames;
        }
        // clear_active stays 1 for as long as the mode is still mode_stage; the final frame
        // changes both.
        if (game.game_mode == mode_stage) {
            ASSERT_EQ(game.clear_active, 1) << "frame " << frames;
        }
    }
    // One frame per phase change plus the phase lengths: 10 drop frames, 60 held frames, 20 wipe
    // frames and 13 fade frames, 105 in all.
    EXPECT_EQ(frames, 1 + 10 + 60 + 20 + 13 + 1);
    EXPECT_EQ(game.game_mode, mode_stage_advance);
    EXPECT_EQ(game.clear_active, 0);
}

class StageAdvance : public stage_test::StageTest {};

// The next stage is always stage + 1. The next scene is stage + 1 unless the result scene is 3 or
// more; then it is the closing scene 10. Progress is raised to the next stage, capped at 10.
// save00.dat is written only when the next stage passes the stored progress (the stage 12 case
// writes 10). The gallery unlocks once the saved value exceeds 9.
TEST_F(StageAdvance, NextStageSavedProgressAndTheNextSceneOrTheClosingScene) {
    struct Case {
        int32_t stage, scene, progress;
        int32_t next_stage, next_scene, saved;
        const char* file;  // save00.dat afterwards, or nullptr when not written
    } cases[] = {
        {0, 0, 0, 1, 1, 1, "\x01\x00\x00\x00"},
        {2, 2, 2, 3, 3, 3, "\x03\x00\x00\x00"},
        {3, 3, 3, 4, 10, 4, "\x04\x00\x00\x00"},
        {1, 3, 4, 2, 10, 4, nullptr},  // a replayed stage once the result scene is 3 or more
        {5, 5, 2, 6, 10, 6, "\x06\x00\x00\x00"},
        {9, 9, 9, 10, 10, 10, "\x0A\x00\x00\x00"},
        {12, 2, 10, 13, 13, 10, "\x0A\x00\x00\x00"},  // stored as at most 10
    };
    for (const Case& c : cases) {
        // Each case starts without a save folder, so the nullptr case can check that no file was
        // written.
        std::filesystem::remove_all("save");
        load_stage_sounds();
        game.stage_number = c.stage;
        stage_state.result_screen.scene = c.scene;
        game.saved_progress = c.progress;
        // Cleared first, so each case shows whether advance_stage itself set it.
        game.gallery_unlocked = 0;
        game.game_mode = mode_stage_advance;
        advance_stage();
        EXPECT_EQ(game.stage_number, c.next_stage);
        EXPECT_EQ(stage_state.result_screen.scene, c.next_scene);
        // The story engine gets the same scene number that the result screen keeps.
        EXPECT_EQ(story_state.story_number, c.next_scene);
        EXPECT_EQ(game.game_mode, mode_story);
        EXPECT_EQ(game.saved_progress, c.saved);
        EXPECT_EQ(game.gallery_unlocked, c.saved > 9 ? 1 : 0);
        if (c.file) {
            // The file holds the saved progress as four bytes, lowest byte first, as in each
            // case's bytes.
            EXPECT_EQ(file_bytes("save/save00.dat"), std::string(c.file, 4)) << "stage " << c.stage;
        } else {
            EXPECT_FALSE(std::filesystem::exists("save/save00.dat")) << "stage " << c.stage;
        }
        const auto events = take_sound_events();
        for (const char* loop : stage_loops) EXPECT_EQ(count_sound(events, loop, "stop"), 1) << loop;
    }
}

// The fixture's starting state plays as stage 0. advance_stage leaves the new scene in
// result_screen.scene, and the fourth call finds it at 3 and so goes to scene 10.
TEST_F(StageAdvance, AGameFromStageZeroReachesTheClosingSceneAfterStageThree) {
    std::vector<int32_t> scenes;
    for (int won = 0; won < 4; ++won) {
        game.game_mode = mode_stage_advance;
        advance_stage();
        scenes.push_back(story_state.story_number);
    }
    EXPECT_EQ(scenes, (std::vector<int32_t>{1, 2, 3, 10}));
    EXPECT_EQ(game.stage_number, 4);
}

class GameOver : public stage_test::StageTest {
protected:
    // One frame of mode 3, as the shell runs it.
    static void frame(std::initializer_list<int> keys) {
        // Reading the keys comes first, then the update and then the draw, so each frame sees one
        // fresh set of held keys.
        hold_keys(keys);
        stage_state.result_screen.scene = game.stage_number;
        update_game_over();
        draw_game_over();
    }
};

// The first frame only sets the screen up. It sets phase 1, the cursor to (544, 10) and alpha to
// 255, stops every stage loop and ignores the Left key. Then selection 0 is at x 544 and selection
// 1 at x 480. An empty frame comes before each key, because only a fresh press moves the cursor.
// Pressing towards an end the cursor already sits at leaves it there.
TEST_F(GameOver, TheFirstVisitPlacesTheCursorThenLeftAndRightMoveItWithinTheTwoItems) {
    load_stage_sounds();
    frame({scan_left});
    EXPECT_EQ(static_cast<int>(stage_state.result_screen.phase), 1);
    EXPECT_EQ(stage_state.result_screen.selection, 0) << "the first frame only sets the screen up";
    EXPECT_EQ(stage_state.result_screen.cursor_x, 544);
    EXPECT_EQ(stage_state.result_screen.cursor_y, 10);
    EXPECT_EQ(stage_state.result_screen.alpha, 255);
    const auto events = take_sound_events();
    for (const char* loop : stage_loops) EXPECT_EQ(count_sound(events, loop, "stop"), 1) << loop;

    struct Step {
        std::vector<int> keys;
        int selection, cursor_x;
    } steps[] = {
        {{}, 0, 544}, {{scan_left}, 1, 480},
        {{}, 1, 480}, {{scan_left}, 1, 480},
        {{}, 1, 480}, {{scan_right}, 0, 544},
        {{}, 0, 544}, {{scan_right}, 0, 544},
        {{}, 0, 544}, {{scan_left, scan_right}, 1, 480},  // Left is tested first, and only one key counts
        {{}, 1, 480}, {{scan_right}, 0, 544},
    };
    int n = 0;
    for (const Step& s : steps) {
        // The key table is filled by hand and then update_key_hold_frames is called, so the
        // press/hold count moves on exactly as it would from the shell.
        std::memset(game.key_table, 0, sizeof game.key_table);
        for (int k : s.keys) game.key_table[k] = 1;
        update_key_hold_frames();
        stage_state.result_screen.scene = game.stage_number;
        update_game_over();
        EXPECT_EQ(stage_state.result_screen.selection, s.selection) << "step " << n;
        EXPECT_EQ(stage_state.result_screen.cursor_x, s.cursor_x) << "step " << n;
        ++n;
    }
    // No step presses Z or Space, so the mode set up by the fixture is left alone.
    EXPECT_EQ(game.game_mode, mode_stage) << "no choice made";
}

// Retry (selection 0, Z) goes to the story at the stage's own scene. The score is kept, not reset
// to stage_start_score, and a screen capture is requested.
TEST_F(GameOver, RetryRestartsTheStagesSceneWithTheScoreAndTitleLeaves) {
    load_stage_sounds();
    game.stage_number = 2;
    game.score = 777;
    game.stage_start_score = 100;
    frame({});
    frame({scan_z});
    EXPECT_EQ(game.game_mode, mode_story);
    EXPECT_EQ(story_state.story_number, 2);
    EXPECT_EQ(game.score, 777);
    EXPECT_EQ(game.capture_screen_request, 1);

    // A later visit keeps the selection of the last one.
    game.capture_screen_request = 0;
    // The mode is set back by hand for a second visit; options_open is set to check that leaving
    // for the title closes it.
    game.game_mode = mode_game_over;
    game.options_open = 1;
    frame({});
    frame({scan_left});
    frame({});
    // The events of the earlier frames are thrown away so the counts below come only from the
    // Space frame.
    take_sound_events();
    frame({scan_space});
    EXPECT_EQ(game.game_mode, mode_title);
    EXPECT_EQ(game.options_open, 0);
    EXPECT_EQ(game.capture_screen_request, 1);
    const auto events = take_sound_events();
    EXPECT_EQ(count_sound(events, "sound\\g_bgm01.ogg", "stop"), 1);
    EXPECT_EQ(count_sound(events, "sound\\title_bgm.ogg", "loop"), 1);

    // On a third visit the set-up frame leaves selection 1 and cursor_x 480 from the last choice.
    game.game_mode = mode_game_over;
    frame({});
    EXPECT_EQ(stage_state.result_screen.selection, 1);
    EXPECT_EQ(stage_state.result_screen.cursor_x, 480);
}

class HotKey : public stage_test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        Settings settings;
        // The setting is set to 1e9 for every HotKey test.
        settings.values[setting_walk_chance] = 1e9;
        set_up_stage(busy_field, settings);
        load_stage_sounds();
        // The player starts at x 225, so one frame with Right shows 227.
        place_player(225, 125);
    }

    static void frame(std::initializer_list<int> keys) {
        hold_keys(keys);
        stage_frame();
    }
};

// P ends that frame's update before movement. While the panel is open the player does not move and
// B and C change nothing. The frame with the second P closes the panel and moves the player 2 px.
TEST_F(HotKey, POpensThePanelAndPausesAndASecondPClosesItAndTheStageGoesOnAtOnce) {
    frame({scan_right, scan_p});
    EXPECT_EQ(game.options_open, 1);
    EXPECT_EQ(stage_state.player.x, 225) << "the update ends when the panel opens";
    for (int f = 0; f < 5; ++f) frame({scan_right, scan_b, scan_c});
    EXPECT_EQ(stage_state.player.x, 225);
    EXPECT_EQ(game.bgm_muted, 0) << "the panel takes the keys";
    EXPECT_EQ(game.se_muted, 0);
    frame({scan_right});
    EXPECT_EQ(stage_state.player.x, 225);
    frame({scan_right, scan_p});
    EXPECT_EQ(game.options_open, 0);
    EXPECT_EQ(stage_state.player.x, 227) << "closed and moving in the same frame";
}

// B mutes and unmutes the music by stopping and looping g_bgm01.ogg. V sets every enemy voice to
// volume 0 and then back to 255. C toggles the effects. None of them writes setting.dat.
TEST_F(HotKey, BVAndCSwitchTheSoundsWithoutWritingTheSettings) {
    frame({scan_b});
    EXPECT_EQ(game.bgm_muted, 1);
    auto events = take_sound_events();
    EXPECT_EQ(count_sound(events, "sound\\g_bgm01.ogg", "stop"), 1);
    // An empty frame comes between presses because a held key does not count as a new press, as
    // the C checks below show.
    frame({});
    frame({scan_b});
    EXPECT_EQ(game.bgm_muted, 0);
    events = take_sound_events();
    EXPECT_EQ(count_sound(events, "sound\\g_bgm01.ogg", "loop"), 1);

    for (int volume : {0, 255}) {
        frame({});
        frame({scan_v});
        EXPECT_EQ(game.enemy_sounds_muted, volume == 0 ? 1 : 0);
        events = take_sound_events();
        for (const char* voice : enemy_voices) {
            int n = 0;
            // A voice counts only if the event is a volume change to exactly the expected value.
            for (const SoundEvent& e : events) n += e.file == voice && e.event == "volume" && e.value == volume;
            EXPECT_EQ(n, 1) << voice << " " << volume;
        }
    }
    frame({});
    frame({scan_c});
    EXPECT_EQ(game.se_muted, 1);
    frame({scan_c});
    EXPECT_EQ(game.se_muted, 1) << "held, not pressed";
    frame({});
    frame({scan_c});
    EXPECT_EQ(game.se_muted, 0);
    EXPECT_FALSE(std::filesystem::exists("save/setting.dat"));
}

// R restores stage_start_score (950 becomes 300) and restarts the stage's scene. The rest of that
// frame's update still runs, so the player moves to 227. T goes to the title and keeps the score.
// Both stop the music and every stage loop.
TEST_F(HotKey, RRetriesWithTheStartScoreAndTKeepsTheScore) {
    game.stage_number = 2;
    game.stage_start_score = 300;
    game.score = 950;
    game.options_open = 0;
    take_sound_events();
    frame({scan_r, scan_right});
    EXPECT_EQ(game.score, 300);
    EXPECT_EQ(game.game_mode, mode_story);
    EXPECT_EQ(story_state.story_number, 2);
    EXPECT_EQ(stage_state.player.x, 227) << "the rest of the update still runs";
    auto events = take_sound_events();
    EXPECT_EQ(count_sound(events, "sound\\g_bgm01.ogg", "stop"), 1);
    for (const char* loop : stage_loops) EXPECT_EQ(count_sound(events, loop, "stop"), 1) << loop;

    // The mode and score are put back by hand so that T is tried from a running stage.
    game.game_mode = mode_stage;
    game.score = 950;
    frame({});
    frame({scan_t});
    EXPECT_EQ(game.game_mode, mode_title);
    EXPECT_EQ(game.score, 950);
    events = take_sound_events();
    EXPECT_EQ(count_sound(events, "sound\\g_bgm01.ogg", "stop"), 1);
    EXPECT_EQ(count_sound(events, "sound\\title_bgm.ogg", "loop"), 1);
    for (const char* loop : stage_loops) EXPECT_EQ(count_sound(events, loop, "stop"), 1) << loop;
}

// Only a frame in which one Ctrl becomes pressed while the other is down, or both become pressed
// together, wins the stage. Holding one Ctrl, or holding both from an earlier frame, does not.
TEST_F(HotKey, BothCtrlKeysWinTheStageOnlyWhenOneIsPressedWhileTheOtherIsDown) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> frames;
        bool won;
    } cases[] = {
        {"left held, right pressed", {{scan_left_ctrl}, {scan_left_ctrl, scan_right_ctrl}}, true},
        {"right held, left pressed", {{scan_right_ctrl}, {scan_left_ctrl, scan_right_ctrl}}, true},
        {"both pressed together", {{scan_left_ctrl, scan_right_ctrl}}, true},
        {"one key only", {{scan_left_ctrl}, {scan_left_ctrl}}, false},
        {"both held, none pressed", {{scan_left_ctrl, scan_right_ctrl}, {scan_left_ctrl, scan_right_ctrl}}, false},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.values[setting_walk_chance] = 1e9;
        set_up_stage(busy_field, settings);
        place_player(225, 125);
        hold_keys({});
        for (size_t f = 0; f < c.frames.size(); ++f) {
            // Each frame sets the game's key table and the test key state from scratch, so a key
            // missing from that frame's list reads as released.
            std::memset(game.key_table, 0, sizeof game.key_table);
            release_all_test_keys();
            for (int k : c.frames[f]) {
                game.key_table[k] = 1;
                hold_test_key(k);
            }
            update_key_hold_frames();
            // Before the last frame clear_active is reset and the events are drained, so only the
            // last frame can show the win.
            if (f + 1 == c.frames.size()) {
                game.clear_active = 0;
                take_sound_events();
            }
            const int32_t before = game.score;
            stage_frame();
            // A win through Ctrl adds nothing to the score in any frame.
            EXPECT_EQ(game.score, before) << c.name << ": no bonus";
        }
        EXPECT_EQ(game.clear_active, c.won ? 1 : 0) << c.name;
        const auto events = take_sound_events();
        EXPECT_EQ(count_sound(events, "sound\\clr.ogg", "play"), c.won ? 1 : 0) << c.name;
        EXPECT_EQ(count_sound(events, "sound\\g_bgm01.ogg", "stop"), c.won ? 1 : 0) << c.name;
    }
}

// record_frame_time returns 0 until 60 times are stored. At frame 59 it returns their average:
// (10000 + 59*32)/60 = 11888/60 = 198, using integer division. That value is shown unchanged
// through frame 118, even though the frames now take 40 ms. At frame 119 the ring holds sixty 40s,
// so it shows 40.
TEST(StageDebugOverlay, ShowsTheAverageOfSixtyFrameTimesRefreshedEverySixtyFrames) {
    FrameTimeRing ring;
    int32_t now = 10000;
    for (int32_t frame = 0; frame < 59; ++frame) {
        EXPECT_EQ(record_frame_time(ring, now, frame), 0);
        now += 32;
    }
    // 10000 since the (absent) previous call, then 59 frames of 32 ms.
    EXPECT_EQ(record_frame_time(ring, now, 59), (10000 + 59 * 32) / 60);
    for (int32_t frame = 60; frame < 119; ++frame) {
        now += 40;
        EXPECT_EQ(record_frame_time(ring, now, frame), (10000 + 59 * 32) / 60);
    }
    now += 40;
    EXPECT_EQ(record_frame_time(ring, now, 119), 40);
}

}  // namespace
