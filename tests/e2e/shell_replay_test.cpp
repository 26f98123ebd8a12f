// The frame loop, the fade and the quit path, replayed through the headless runner.
#include <gtest/gtest.h>

#include "tests/support/headless_run.h"

namespace {

// An empty data folder runs three title frames on the virtual clock and quits at the end of
// "--frames".
TEST(ShellReplay, FramesRunOnTheVirtualClockAndQuitWritesTheSaveFiles) {
    DataFolder data;
    const HeadlessRun run = run_headless(data.path, "", {"--frames", "3"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    ASSERT_EQ(run.frames.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(run.frames[k]["frame"], k);
        // The clock starts at 10000 ms and each frame adds 32: frame 2 reads 10064.
        EXPECT_EQ(run.frames[k]["ms"], 10000 + 32 * k);
        EXPECT_EQ(run.frames[k]["mode"], 0);
    }
    // Neither save file existed, so quitting writes progress 0 and ten zero scores.
    EXPECT_EQ(data.read("save/save00.dat"), int32_bytes({0}));
    EXPECT_EQ(data.read("save/HiScore.dat"), int32_bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ShellReplay, EscapeEndsTheGameInThatFrameFromAnyMode) {
    struct Case {
        const char* name;
        std::string input;
        // Frame numbers start at 0, so when Escape goes down in frame N exactly N frames (0 to
        // N-1) are presented.
        int escape_frame;
    } cases[] = {
        {"title", "5 key ESCAPE down\n", 5},
        {"story", "1 tap Z\n60 key ESCAPE down\n", 60},
        {"stage select", "1 tap Z\n70 key ESCAPE down\n", 70},
    };
    for (const Case& c : cases) {
        // A fresh folder per case, so no case sees another's save files.
        DataFolder data;
        // With progress 2, Z on the title leads to the stage select; with no progress it leads to
        // scene 0, which is the "story" case.
        if (std::string(c.name) == "stage select") data.put("save/save00.dat", int32_bytes({2}));
        data.put("save/HiScore.dat", int32_bytes({70, 60, 50, 40, 30, 20, 10, 5, 2, 1}));
        const HeadlessRun run = run_headless(data.path, c.input, {});
        ASSERT_EQ(run.exit_code, 0) << c.name << run.error_output;
        // The frame with Escape down is never presented.
        ASSERT_EQ(run.frames.size(), static_cast<size_t>(c.escape_frame)) << c.name;
        // Quitting writes back the progress each case started with, and the scores stay unchanged.
        EXPECT_EQ(data.read("save/save00.dat"), int32_bytes({std::string(c.name) == "stage select" ? 2 : 0})) << c.name;
        EXPECT_EQ(data.read("save/HiScore.dat"), int32_bytes({70, 60, 50, 40, 30, 20, 10, 5, 2, 1})) << c.name;
    }
}

TEST(ShellReplay, ClosingTheWindowTakesTheQuitPath) {
    DataFolder data;
    data.put("save/save00.dat", int32_bytes({3}));
    const HeadlessRun run = run_headless(data.path, "4 close\n", {});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    // The close event arrives in frame 4, yet frames 0 to 4 are all presented, five in all.
    EXPECT_EQ(run.frames.size(), 5u);  // frame 4 still runs to its end
    EXPECT_EQ(data.read("save/save00.dat"), int32_bytes({3}));
    EXPECT_TRUE(data.exists("save/HiScore.dat"));
}

TEST(ShellReplay, StartWithoutProgressFadesToSceneZeroAtFullBrightness) {
    DataFolder data;
    const HeadlessRun run = run_headless(data.path, "1 tap Z\n", {"--frames", "54"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    ASSERT_EQ(run.frames.size(), 54u);
    // Z in frame 1 starts the fade, which adds 5 per frame from frame 2: frame 51 is 5 x 50 = 250,
    // and frame 52 has switched to scene 0 with the fade back at 0.
    EXPECT_EQ(run.frames[1]["fade"], 0);
    EXPECT_EQ(run.frames[2]["fade"], 5);
    EXPECT_EQ(run.frames[51]["fade"], 250);
    EXPECT_EQ(run.frames[51]["mode"], 0);
    EXPECT_EQ(run.frames[52]["mode"], 5);
    EXPECT_EQ(run.frames[52]["fade"], 0);
    EXPECT_EQ(run.frames[52]["story"]["number"], 0);
}

TEST(ShellReplay, StartWithProgressFadesIntoTheStageSelect) {
    DataFolder data;
    data.put("save/save00.dat", int32_bytes({2}));
    const HeadlessRun run = run_headless(data.path, "1 tap Z\n", {"--frames", "104"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[51]["mode"], 0);
    // With progress the fade runs the other way: the stage select starts at 255 and loses 5 per
    // frame, so frame 103 is 255 - 5 x 51 = 0.
    EXPECT_EQ(run.frames[52]["mode"], 8);
    EXPECT_EQ(run.frames[52]["fade"], 255);
    EXPECT_EQ(run.frames[53]["fade"], 250);
    EXPECT_EQ(run.frames[103]["fade"], 0);
    EXPECT_EQ(run.frames[103]["progress"], 2);
}

TEST(ShellReplay, JoypadButtonOneStartsTheGameLikeZ) {
    DataFolder data;
    // Pressed in frame 1 and released in frame 3, the pad press follows the same timing as a tap
    // of Z, so scene 0 shows in frame 52.
    const HeadlessRun run = run_headless(data.path, "1 pad 0x10\n3 pad 0\n", {"--frames", "53"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[52]["mode"], 5);
}

TEST(ShellReplay, SameSeedAndInputGiveTheSameLogAndScreenshots) {
    DataFolder data;
    const bool sample = data.copy_sample_data();
    const std::string input = "2 mouse 250 400\n4 tap LEFT\n6 tap LEFT\n9 tap RIGHT\n";
    const std::string shot_a = (data.path / "a.png").string();
    const std::string shot_b = (data.path / "b.png").string();
    const HeadlessRun first = run_headless(data.path, input, {"--frames", "12", "--screenshot", "10:" + shot_a});
    DataFolder again;
    again.copy_sample_data();
    // A second folder with the same input; the frame logs and the frame-10 screenshots must match
    // exactly.
    const HeadlessRun second = run_headless(again.path, input, {"--frames", "12", "--screenshot", "10:" + shot_b});
    ASSERT_EQ(first.exit_code, 0) << first.error_output;
    ASSERT_EQ(second.exit_code, 0) << second.error_output;
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_FALSE(data.read("a.png").empty());
    EXPECT_EQ(data.read("a.png"), data.read("b.png"));
    // The comparisons also run without sample data; the skip only marks the result when the sample
    // data is missing.
    if (!sample) GTEST_SKIP() << "the sample data has not been generated";
}

TEST(ShellReplay, BadArgumentsAndInputFilesAreRefusedBeforeTheGameStarts) {
    DataFolder data;
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string message;
    } cases[] = {
        {{"--frames", "-3"}, "", "--frames"},
        {{"--frames", "ten"}, "", "--frames"},
        {{"--seed", "x"}, "", "--seed"},
        {{"--screenshot", "12"}, "", "N:FILE"},
        {{"--bogus"}, "", "--bogus"},
        {{}, "1 tap Z\n2 key Q down\n", "input.txt:2: unknown key \"Q\""},
        {{}, "# fine\nfive tap Z\n", "input.txt:2: expected a frame number"},
        {{}, "1 mouse-button left sideways\n", "input.txt:1: expected down or up"},
        {{}, "1 pad\n", "input.txt:1:"},
        {{}, "1 jump\n", "input.txt:1: unknown event \"jump\""},
        {{}, "1 wheel sideways\n", "input.txt:1: expected up or down"},
        {{}, "1 wheel\n", "input.txt:1: expected \"F wheel up|down\""},
        {{}, "1 tap PAGEUP\n2 tap HOME\n", "input.txt:2: unknown key \"HOME\""},
    };
    for (const Case& c : cases) {
        const HeadlessRun run = run_headless(data.path, c.input, c.arguments);
        // Every refusal exits with code 2, puts the message on the error output and presents no
        // frame.
        EXPECT_EQ(run.exit_code, 2) << c.message;
        EXPECT_NE(run.error_output.find(c.message), std::string::npos) << run.error_output;
        EXPECT_TRUE(run.frames.empty());
    }
    // All cases share one folder, so this also shows that none of the refused runs wrote a save.
    EXPECT_FALSE(data.exists("save/save00.dat"));
}

}  // namespace
