// The title menu, replayed through the headless runner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

using nlohmann::json;

// The log names these files with a backslash, as in "sound\\ok.ogg", although they are written
// here under "sound/".
void put_title_sounds(const DataFolder& data) {
    for (const char* name : {"ok", "title_bgm", "gly_bgm", "cha_bgm"}) {
        data.put(std::string("sound/") + name + ".ogg", tiny_wave());
    }
}

// The sound events of a frame as "file event" strings.
std::vector<std::string> sound_events(const json& frame) {
    std::vector<std::string> out;
    for (const json& e : frame["sounds"]) {
        out.push_back(e["file"].get<std::string>() + " " + e["event"].get<std::string>());
    }
    return out;
}

// Counts "play" events for the file over every frame. `file` must be given in the log's backslash
// form.
int count_plays(const HeadlessRun& run, const std::string& file) {
    int n = 0;
    for (const json& frame : run.frames) {
        for (const std::string& e : sound_events(frame)) n += (e == file + " play");
    }
    return n;
}

// Items run 0 to 3 leftward: 0 start, 1 gallery, 2 ranking, 3 quit. With progress 0 the gallery is
// skipped, so LEFT from 0 lands on 2. Movement stops at both ends instead of wrapping. With
// progress 10, LEFT reaches 1.
TEST(TitleMenuReplay, KeysMoveTheSelectionWithoutWrappingAndSkipALockedGallery) {
    struct Case {
        std::string input;
        int progress;
        int item;
    } cases[] = {
        {"2 tap LEFT\n", 0, 2},
        {"2 tap LEFT\n4 tap LEFT\n", 0, 3},
        {"2 tap LEFT\n4 tap LEFT\n6 tap LEFT\n", 0, 3},
        {"2 tap LEFT\n4 tap RIGHT\n", 0, 0},
        {"2 tap RIGHT\n", 0, 0},
        {"2 tap LEFT\n", 10, 1},
        {"2 tap LEFT\n4 tap LEFT\n6 tap RIGHT\n", 10, 1},
        {"2 key LEFT down\n", 0, 2},  // held: one move only
        {"2 pad 0x2\n", 0, 2},        // the pad's left is the Left arrow
    };
    for (const Case& c : cases) {
        DataFolder data;
        // The progress value is the first int32 of the save file.
        data.put("save/save00.dat", int32_bytes({c.progress}));
        const HeadlessRun run = run_headless(data.path, c.input, {"--frames", "12"});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        EXPECT_EQ(run.frames.back()["title_item"], c.item) << c.input;
        EXPECT_EQ(run.frames.back()["mode"], 0) << c.input;
    }
}

TEST(TitleMenuReplay, MouseHoverSelectsEvenTheLockedGalleryWhichThenDoesNothing) {
    DataFolder data;
    put_title_sounds(data);
    // (190,400) lies inside the gallery's box (x 168..221), so hovering selects item 1 even while
    // it is locked. The click then neither plays the confirm sound nor leaves the title.
    const HeadlessRun run = run_headless(
        data.path, "2 mouse 190 400\n4 mouse-button left down\n5 mouse-button left up\n", {"--frames", "10"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[2]["title_item"], 1);
    EXPECT_EQ(run.frames.back()["mode"], 0);
    EXPECT_EQ(count_plays(run, "sound\\ok.ogg"), 0);
}

TEST(TitleMenuReplay, MouseBoxesAreInclusiveAndGapsKeepTheLastItem) {
    struct Case {
        int x, y;
        int item;
    } cases[] = {
        {225, 351, 0}, {278, 509, 0}, {168, 400, 1}, {221, 400, 1}, {111, 400, 2}, {164, 400, 2}, {54, 400, 3},
        {107, 509, 3}, {108, 400, 0}, {250, 350, 0}, {250, 510, 0}, {53, 400, 0},  {279, 400, 0},
    };
    for (const Case& c : cases) {
        DataFolder data;
        const std::string input = "2 mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
        const HeadlessRun run = run_headless(data.path, input, {"--frames", "4"});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        EXPECT_EQ(run.frames.back()["title_item"], c.item) << c.x << "," << c.y;
    }
}

TEST(TitleMenuReplay, AClickInAGapConfirmsTheItemHighlightedLast) {
    DataFolder data;
    // Hover ranking, move into the gap between quit and ranking, click.
    const HeadlessRun run =
        run_headless(data.path, "2 mouse 130 400\n3 mouse 109 400\n4 mouse-button left down\n", {"--frames", "8"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[3]["title_item"], 2);
    EXPECT_EQ(run.frames[4]["mode"], 7);
}

TEST(TitleMenuReplay, LeftAndZOnTheSameFrameOnlyMove) {
    DataFolder data;
    // When both keys arrive in frame 2, the move wins: no fade starts.
    const HeadlessRun run = run_headless(data.path, "2 tap LEFT\n2 tap Z\n", {"--frames", "6"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames.back()["title_item"], 2);
    EXPECT_EQ(run.frames.back()["mode"], 0);
    EXPECT_EQ(run.frames.back()["fade"], 0);
}

TEST(TitleMenuReplay, HoldingOrRepeatingConfirmStartsOneFadeWithOneSound) {
    struct Case {
        const char* input;
        int confirm_frame;
    } cases[] = {
        {"2 key Z down\n", 2},
        {"2 key SPACE down\n", 2},
        {"2 tap Z\n6 tap Z\n9 tap SPACE\n", 2},
        {"2 mouse 250 400\n3 mouse-button left down\n", 3},
    };
    for (const Case& c : cases) {
        const char* input = c.input;
        DataFolder data;
        put_title_sounds(data);
        const HeadlessRun run = run_headless(data.path, input, {"--frames", "30"});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        EXPECT_EQ(count_plays(run, "sound\\ok.ogg"), 1) << input;
        // The fade starts in the frame after the confirmation: 5 levels a frame.
        EXPECT_EQ(run.frames[29]["fade"], 5 * (29 - c.confirm_frame)) << input;
    }
}

TEST(TitleMenuReplay, RankingSwitchesTheMusic) {
    DataFolder data;
    put_title_sounds(data);
    const HeadlessRun run = run_headless(data.path, "2 tap LEFT\n4 tap Z\n", {"--frames", "6"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    // Frame 0 already starts the title music loop.
    EXPECT_EQ(sound_events(run.frames[0]), std::vector<std::string>{"sound\\title_bgm.ogg loop"});
    EXPECT_EQ(run.frames[4]["mode"], 7);
    EXPECT_EQ(sound_events(run.frames[4]),
              (std::vector<std::string>{"sound\\ok.ogg play", "sound\\title_bgm.ogg stop", "sound\\cha_bgm.ogg loop"}));
}

TEST(TitleMenuReplay, MutedEffectsSilenceTheDecisionButTheMusicStillChanges) {
    DataFolder data;
    put_title_sounds(data);
    // This setting file makes the log report muted effects (se = 1). Progress 10 unlocks the
    // gallery, so one LEFT reaches item 1.
    data.put("save/setting.dat", std::string("\x00\x01\x00\x00", 4));
    data.put("save/save00.dat", int32_bytes({10}));
    const HeadlessRun run = run_headless(data.path, "2 tap LEFT\n4 tap Z\n", {"--frames", "6"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[4]["mode"], 6);
    EXPECT_EQ(sound_events(run.frames[4]),
              (std::vector<std::string>{"sound\\title_bgm.ogg stop", "sound\\gly_bgm.ogg loop"}));
    EXPECT_EQ(run.frames[4]["muted"]["se"], 1);
}

TEST(TitleMenuReplay, QuitItemEndsTheProgramAfterItsFrame) {
    DataFolder data;
    data.put("save/save00.dat", int32_bytes({4}));
    // Progress 4 still skips the gallery, so two LEFTs reach quit. The run stops after frame 6
    // even though 100 frames were requested, and the saved progress is left as it was.
    const HeadlessRun run = run_headless(data.path, "2 tap LEFT\n4 tap LEFT\n6 tap Z\n", {"--frames", "100"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    ASSERT_EQ(run.frames.size(), 7u);
    EXPECT_EQ(run.frames[6]["mode"], 9);
    EXPECT_EQ(data.read("save/save00.dat"), int32_bytes({4}));
}

}  // namespace
