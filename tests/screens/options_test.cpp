// The options panel over stage play: its cursor, what each item does, and the
// settings file rewritten on every confirmation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "screens/options.h"
#include "story/engine/story_start.h"
#include "tests/stage/stage_fixture.h"
#include "screens/screen_states.h"
#include "shell/shared/game_state.h"
#include "story/engine/story_state.h"

namespace {

// Every test starts in stage play with the stage sounds loaded and the panel already open, so
// update_options acts from the first frame.
class OptionsPanel : public stage_test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        stage_test::Settings settings;
        settings.values[setting_walk_chance] = 1e9;
        set_up_stage({"44444", "45114", "41164", "44444"}, settings);
        load_stage_sounds();
        game.options_open = 1;
    }

    // One frame of the open panel with these keys.
    void frame(std::initializer_list<int> keys) {
        // Keys are held before the update so a key first held here counts as pressed in this
        // frame; drawing after the update shows the cursor just moved.
        hold_keys(keys);
        update_options(screens.options_state);
        draw_options(screens.options_state);
    }

    // Moves the cursor to an item with taps of Right from item 0.
    void select(int item) {
        // Each Right is followed by an empty frame so every tap is a fresh press, since a Right
        // held on into a second frame moves the cursor only once; select(3) thus runs seven
        // frames.
        screens.options_state.selected_item = 0;
        frame({});
        for (int k = 0; k < item; ++k) {
            frame({scan_right});
            frame({});
        }
        ASSERT_EQ(screens.options_state.selected_item, item);
    }

    std::string settings_file() { return file_bytes("save/setting.dat"); }

    // The cases below read the four bytes as the enemy-voice, effects and music flags, then the
    // reserved byte.
    static std::string bytes(int a, int b, int c, int d) {
        return std::string{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)};
    }
};

TEST_F(OptionsPanel, TheCursorStopsAtBothEndsAndLeftWinsOverRight) {
    // Each step gives the keys held in that frame and the item expected after it: Left at item 0
    // and Right at item 5 change nothing, a Right held into a second frame moves once, and Left
    // with Right moves left.
    struct Step {
        std::vector<int> keys;
        int item;
    } steps[] = {
        {{scan_left}, 0}, {{}, 0},           {{scan_right}, 1}, {{scan_right}, 1},  // held, not pressed
        {{}, 1},          {{scan_right}, 2}, {{}, 2},           {{scan_right}, 3},
        {{}, 3},          {{scan_right}, 4}, {{}, 4},           {{scan_right}, 5},
        {{}, 5},          {{scan_right}, 5}, {{}, 5},           {{scan_left, scan_right}, 4},
    };
    int n = 0;
    for (const Step& s : steps) {
        // Clearing the whole table first releases the previous step's keys, so
        // update_key_hold_frames sees a fresh press where a key comes back.
        std::memset(game.key_table, 0, sizeof game.key_table);
        for (int k : s.keys) game.key_table[k] = 1;
        update_key_hold_frames();
        update_options(screens.options_state);
        EXPECT_EQ(screens.options_state.selected_item, s.item) << "step " << n++;
    }
    // No step holds a confirmation key, so the panel stays open and nothing is written.
    EXPECT_EQ(game.options_open, 1);
    EXPECT_FALSE(std::filesystem::exists("save/setting.dat")) << "nothing was confirmed";
}

TEST_F(OptionsPanel, EveryConfirmedItemActsAndRewritesTheSettingsFile) {
    // Items 0 to 2 close the panel and leave stage play for the title, stage play again or the
    // story; items 3 to 5 flip one mute flag and keep the panel open. The file holds the flags
    // after the action: for effects on, se goes from 1 to 0, giving 1, 0, 0, 9.
    struct Case {
        const char* name;
        int item;
        uint8_t enemy, se, bgm;  // before
        uint8_t open_after;
        GameMode mode_after;
        std::string file;  // setting.dat afterwards
    } cases[] = {
        {"title", 0, 1, 0, 1, 0, mode_title, bytes(1, 0, 1, 9)},
        {"resume", 1, 0, 1, 0, 0, mode_stage, bytes(0, 1, 0, 9)},
        {"retry", 2, 0, 0, 0, 0, mode_story, bytes(0, 0, 0, 9)},
        {"enemy voices off", 3, 0, 0, 0, 1, mode_stage, bytes(1, 0, 0, 9)},
        {"enemy voices on", 3, 1, 1, 1, 1, mode_stage, bytes(0, 1, 1, 9)},
        {"effects off", 4, 0, 0, 0, 1, mode_stage, bytes(0, 1, 0, 9)},
        {"effects on", 4, 1, 1, 0, 1, mode_stage, bytes(1, 0, 0, 9)},
        {"music off", 5, 0, 0, 0, 1, mode_stage, bytes(0, 0, 1, 9)},
        {"music on", 5, 0, 1, 1, 1, mode_stage, bytes(0, 1, 0, 9)},
    };
    for (const Case& c : cases) {
        // Removing the save folder makes the file check see only this case's write.
        std::filesystem::remove_all("save");
        game.game_mode = mode_stage;
        game.options_open = 1;
        // A start score of 120 beside a score of 480 shows retry restoring the stage's starting
        // score, and 3 is the story number retry is expected to set.
        game.stage_number = 3;
        game.stage_start_score = 120;
        game.score = 480;
        game.enemy_sounds_muted = c.enemy;
        game.se_muted = c.se;
        game.bgm_muted = c.bgm;
        game.settings_reserved = 9;
        select(c.item);
        // Drains the sounds of the cursor frames so only the confirming frame's events are
        // counted.
        take_sound_events();
        frame({scan_z});
        EXPECT_EQ(game.options_open, c.open_after) << c.name;
        EXPECT_EQ(game.game_mode, c.mode_after) << c.name;
        EXPECT_EQ(settings_file(), c.file) << c.name;
        EXPECT_EQ(screens.options_state.selected_item, c.item) << c.name << ": the cursor stays";
        const auto events = take_sound_events();
        const int music_stops = count_sound(events, "sound\\g_bgm01.ogg", "stop");
        const int music_starts = count_sound(events, "sound\\g_bgm01.ogg", "loop");
        const int loop_stops =
            count_sound(events, "sound\\ero01.ogg", "stop") + count_sound(events, "sound\\em_f02.ogg", "stop");
        const int title_music = count_sound(events, "sound\\title_bgm.ogg", "loop");
        int volumes = 0, zero_volumes = 0;
        for (const SoundEvent& e : events) {
            if (e.event != "volume") continue;
            ++volumes;
            zero_volumes += e.value == 0;
        }
        int plays = 0;
        for (const SoundEvent& e : events) plays += e.event == "play";
        EXPECT_EQ(plays, 0) << c.name << ": confirming plays no sound";
        switch (c.item) {
            case 0:
                EXPECT_EQ(music_stops, 1);
                EXPECT_EQ(loop_stops, 2);
                EXPECT_EQ(title_music, 1);
                EXPECT_EQ(game.score, 480) << "the title resets it later";
                break;
            case 1:
                EXPECT_TRUE(events.empty());
                break;
            case 2:
                EXPECT_EQ(music_stops, 1);
                EXPECT_EQ(loop_stops, 2);
                EXPECT_EQ(game.score, 120) << "the score the stage began with";
                EXPECT_EQ(story_state.story_number, 3);
                break;
            case 3:
                // Muting sets all eight volumes to zero; unmuting sets eight nonzero ones.
                EXPECT_EQ(volumes, 8) << c.name;
                EXPECT_EQ(zero_volumes, c.enemy == 1 ? 0 : 8) << c.name;
                break;
            case 4:
                EXPECT_TRUE(events.empty());
                break;
            case 5:
                // The music stops either way and loops again, from the start, only when it was
                // muted before.
                EXPECT_EQ(music_stops, 1) << c.name;
                EXPECT_EQ(music_starts, c.bgm == 1 ? 1 : 0) << c.name << ": restarted from the beginning";
                break;
        }
    }
}

TEST_F(OptionsPanel, SpaceConfirmsAsZDoesAndHeldKeysDoNot) {
    select(options_effects);
    frame({scan_space});
    EXPECT_EQ(game.se_muted, 1);
    frame({scan_space});
    EXPECT_EQ(game.se_muted, 1) << "held";
    frame({});
    frame({scan_z, scan_space});
    EXPECT_EQ(game.se_muted, 0) << "both in one frame: one confirmation";
}

TEST(OptionsDrawing, CursorAndSwitchMarks) {
    EXPECT_EQ(options_item_x(options_to_title), 508);
    EXPECT_EQ(options_item_x(options_music), 708);
    EXPECT_EQ(options_mark_y(1), 559);
    EXPECT_EQ(options_mark_y(0), 527);
    EXPECT_EQ(options_mark_y(2), 527);
}

}  // namespace
