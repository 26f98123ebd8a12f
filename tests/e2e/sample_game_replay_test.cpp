// Whole games on the generated sample data, driven like a player would: each
// scene is skipped with Enter as soon as it starts, each stage is won with the
// Ctrl shortcut as soon as it moves (or left alone to be lost). The input is
// built step by step: run, find the next moment to act, add the keys, run again.
//
// Enter is tapped twice: the story counts its keys only while a scene runs, so
// the Enter that ended the previous scene still counts as held when the next
// one starts, and only a second press acts.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless_run.h"

namespace {

using nlohmann::json;

// The first frame after `from` where the player has to act: a scene that has
// just started (act: Enter), a stage that has just started moving (act: the Ctrl
// shortcut, when winning), the game-over screen (act: retry). -1 when none.
struct Moment {
    int frame = -1;
    int mode = -1;
};

Moment next_moment(const HeadlessRun& run, int from, bool win_stages) {
    for (size_t f = static_cast<size_t>(from) + 1; f < run.frames.size(); ++f) {
        const json& now = run.frames[f];
        const json& before = run.frames[f - 1];
        const int mode = now["mode"];
        if (mode == 5 && before["mode"] != 5) return {static_cast<int>(f), 5};
        if (win_stages && mode == 2 && now["ready"] == 0 && before["ready"] == 1) {
            return {static_cast<int>(f), 2};
        }
        if (mode == 3 && before["mode"] != 3) return {static_cast<int>(f), 3};
    }
    return {};
}

TEST(SampleGameReplay, TheWholeGameIsWonThroughItsStoryAndTheScoreEntersTheRanking) {
    DataFolder data;
    if (!data.copy_sample_data()) GTEST_SKIP() << "the sample data has not been generated";
    std::string input = at(1, "tap Z");
    int handled = 0;
    HeadlessRun run;
    int stages_won = 0;
    for (int round = 0; round < 16; ++round) {
        data.put("save/save00.dat", int32_bytes({0}));
        data.put("save/HiScore.dat", int32_bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        run = run_headless(data.path, input, {"--frames", std::to_string(handled + 700)});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        const Moment m = next_moment(run, handled, true);
        if (m.frame < 0) break;
        handled = m.frame;
        if (m.mode == 5) {
            input += at(m.frame + 1, "tap ENTER") + at(m.frame + 3, "tap ENTER");
        } else if (m.mode == 2) {
            // The first moving frame's update has run already: act in the next one.
            input += at(m.frame + 1, "key LCTRL down") + at(m.frame + 1, "tap RCTRL") + at(m.frame + 3, "key LCTRL up");
            ++stages_won;
        } else {
            FAIL() << "the game-over screen showed at frame " << m.frame;
        }
    }
    EXPECT_EQ(stages_won, 4);
    // After scene 10 the title is back, with the score in the table and progress 4.
    int title = -1;
    for (size_t f = static_cast<size_t>(handled); f < run.frames.size(); ++f) {
        if (run.frames[f]["mode"] == 0) {
            title = static_cast<int>(f);
            break;
        }
    }
    ASSERT_GT(title, 0) << "the title did not come back after the last scene";
    EXPECT_EQ(run.frames[title - 1]["story"]["number"], 10);
    EXPECT_EQ(run.frames[title]["progress"], 4);
    const int final_score = run.frames[title]["score"];
    EXPECT_EQ(run.frames[title]["hi_scores"][0], final_score);
    EXPECT_EQ(first_int32(data.read("save/save00.dat")), 4);
    EXPECT_EQ(first_int32(data.read("save/HiScore.dat")), final_score);
}

TEST(SampleGameReplay, ALostStageEndsOnTheGameOverScreenAndCanBeRetried) {
    DataFolder data;
    if (!data.copy_sample_data()) GTEST_SKIP() << "the sample data has not been generated";
    std::string input = at(1, "tap Z");
    int handled = 0;
    int game_over = -1;
    for (int round = 0; round < 6 && game_over < 0; ++round) {
        const HeadlessRun run = run_headless(data.path, input, {"--frames", std::to_string(handled + 5000)});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        const Moment m = next_moment(run, handled, false);
        ASSERT_GE(m.frame, 0) << "nothing happened after frame " << handled;
        handled = m.frame;
        if (m.mode == 5) {
            if (run.frames[m.frame]["story"]["number"] == 100) {
                EXPECT_EQ(run.frames[m.frame - 1]["mode"], 2);
            }
            input += at(m.frame + 1, "tap ENTER") + at(m.frame + 3, "tap ENTER");
        } else if (m.mode == 3) {
            game_over = m.frame;
        }
    }
    ASSERT_GT(game_over, 0) << "the stage was never lost";
    // Retry: the stage's own scene again, then its stage.
    input += at(game_over + 3, "tap Z");
    const HeadlessRun run = run_headless(data.path, input, {"--frames", std::to_string(game_over + 200)});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[game_over + 2]["mode"], 3);
    EXPECT_EQ(run.frames[game_over + 3]["mode"], 5);
    EXPECT_EQ(run.frames[game_over + 3]["story"]["number"], 0);
}

}  // namespace
