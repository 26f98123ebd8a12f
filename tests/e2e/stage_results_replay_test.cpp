// Whole games through the headless runner: four stages won with the Ctrl
// shortcut up to the closing scene and the title, and a lost stage through
// scene 100, the game-over screen and its retry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/asset_catalogue.h"
#include "platform/compositor.h"
#include "platform/image_codec.h"
#include "tests/support/headless_run.h"

namespace {

// The goal at (2, 2) and the player's start at (3, 2), a cell of code 0 that
// the imps never enter. Imp A at (3, 3) can only leave downward, so it faces
// away from the player, who grabs it with Z at once. Imp B at (1, 4) walks up
// column 1 and right into the goal when it walks at all.
const char* const stage_map =
    "4,4,4,4,4,4\r\n"
    "4,4,4,4,4,4\r\n"
    "4,1,5,0,4,4\r\n"
    "4,1,4,6,4,4\r\n"
    "4,7,4,1,4,4\r\n"
    "4,4,4,4,4,4\r\n";

// walk_chance, capture_chance, grab 100, escape, grab stunned, finish 400,
// defeat, smoke, all finished 700, then the fill rates (5 on a grab).
std::string stage_settings(bool imps_walk) {
    return std::string(imps_walk ? "0" : "1000000000") +
           "\r\n1000000000\r\n100\r\n0\r\n0\r\n400\r\n0\r\n0\r\n700\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
}

// The sample pictures, a stand-in for every sound, four stages and the scenes
// 0 to 3, 10 and 100, each of which only ends.
// No progress, no scores, all sounds on: a first game. Every run's quit path
// rewrites the progress and the scores.
void fresh_save_files(const DataFolder& data) {
    data.put("save/setting.dat", std::string(4, '\0'));
    data.put("save/save00.dat", int32_bytes({0}));
    data.put("save/HiScore.dat", int32_bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

bool put_game(const DataFolder& data, bool imps_walk) {
    if (!data.copy_sample_data()) return false;
    fresh_save_files(data);
    for (int scene : {0, 1, 2, 3, 10, 100}) {
        const std::string script = "s" + std::to_string(scene) + ".txt";
        data.put("adv/firstload" + std::to_string(scene), script);
        data.put("adv/" + script, "@@end ");
    }
    for (int stage = 0; stage < 4; ++stage) {
        data.put("map/MAP" + std::to_string(stage) + ".txt", stage_map);
        data.put("map/setting/setting" + std::to_string(stage) + ".txt", stage_settings(imps_walk));
    }
    for (const char* file : sound_files) {
        std::string path = file;
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
        data.put(path, tiny_wave());
    }
    return true;
}

// The first frame in which the given stage moves: the frame after the one that
// ended its ready sequence (searching from `from` on).
int moving_frame(const HeadlessRun& run, int stage, int from) {
    for (size_t f = from; f < run.frames.size(); ++f) {
        const nlohmann::json& line = run.frames[f];
        if (line["mode"] == 2 && line["ready"] == 0 && line["stage"] == stage) {
            return static_cast<int>(f) + 1;
        }
    }
    return -1;
}

int first_frame_in_mode(const HeadlessRun& run, int mode, int from) {
    for (size_t f = from; f < run.frames.size(); ++f) {
        if (run.frames[f]["mode"] == mode) return static_cast<int>(f);
    }
    return -1;
}

bool played(const nlohmann::json& frame, const std::string& file, const std::string& event) {
    for (const auto& e : frame["sounds"]) {
        if (e["file"] == file && e["event"] == event) return true;
    }
    return false;
}

// Whether a screenshot is black outside the top-left corner, where the
// frame-time overlay of the stage-advance frame may show.
bool black_screen(const DataFolder& data, const std::string& name) {
    const std::string png = data.read(name);
    Picture screen;
    if (!decode_picture(reinterpret_cast<const uint8_t*>(png.data()), png.size(), -1, screen)) return false;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            if (x < 240 && y < 90) continue;
            if ((screen.pixels[y * screen.width + x] & 0xFFFFFF) != 0) return false;
        }
    }
    return true;
}

// Grab imp A at the stage's first moving frame s, then win at once with the
// Ctrl shortcut in frame s + 1.
std::string win_stage(int s) {
    return at(s, "tap Z") + at(s + 1, "key LCTRL down") + at(s + 1, "tap RCTRL") + at(s + 3, "key LCTRL up");
}

TEST(StageResultsReplay, AGameWonWithTheCtrlShortcutSavesProgressFourAndEntersTheHiScores) {
    DataFolder data;
    if (!put_game(data, false)) GTEST_SKIP() << "the sample data has not been generated";

    // The stage's first moving frame, and the period from one stage's to the next one's.
    const HeadlessRun first = run_headless(data.path, at(1, "tap Z"), {"--frames", "260"});
    ASSERT_EQ(first.exit_code, 0) << first.error_output;
    const int s0 = moving_frame(first, 0, 0);
    if (s0 < 0) GTEST_SKIP() << "the story never handed over to the stage (no story engine yet?)";
    fresh_save_files(data);
    const HeadlessRun second =
        run_headless(data.path, at(1, "tap Z") + win_stage(s0), {"--frames", std::to_string(s0 + 400)});
    ASSERT_EQ(second.exit_code, 0) << second.error_output;
    const int s1 = moving_frame(second, 1, s0);
    ASSERT_GT(s1, s0);
    const int period = s1 - s0;

    std::string input = at(1, "tap Z");
    for (int stage = 0; stage < 4; ++stage) input += win_stage(s0 + stage * period);
    const int end = s0 + 4 * period + 20;
    const std::string shots[] = {"during.png", "last_clear.png", "advance.png"};
    fresh_save_files(data);
    const HeadlessRun run =
        run_headless(data.path, input,
                     {"--frames", std::to_string(end), "--screenshot",
                      std::to_string(s0 + 90) + ":" + (data.path / shots[0]).string(), "--screenshot",
                      std::to_string(s0 + 105) + ":" + (data.path / shots[1]).string(), "--screenshot",
                      std::to_string(s0 + 106) + ":" + (data.path / shots[2]).string()});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    ASSERT_EQ(static_cast<int>(run.frames.size()), end);

    for (int stage = 0; stage < 4; ++stage) {
        const int s = s0 + stage * period;
        SCOPED_TRACE("stage " + std::to_string(stage));
        auto frame = [&](int f) -> const nlohmann::json& { return run.frames[f]; };
        ASSERT_EQ(frame(s - 1)["stage"], stage);
        EXPECT_EQ(frame(s - 1)["ready"], 0);
        EXPECT_EQ(frame(s - 2)["ready"], 1);
        EXPECT_EQ(frame(s - 1)["score"], 500 * stage);
        // The grab of imp A from behind: 100 with chain 0.
        EXPECT_EQ(frame(s)["score"], 500 * stage + 100);
        EXPECT_EQ(frame(s)["chain"], 1);
        // The shortcut: won at once, without the all-finished bonus.
        EXPECT_EQ(frame(s)["clear"], 0);
        EXPECT_EQ(frame(s + 1)["clear"], 1);
        EXPECT_TRUE(played(frame(s + 1), "sound\\clr.ogg", "play"));
        EXPECT_TRUE(played(frame(s + 1), "sound\\g_bgm01.ogg", "stop"));
        // The imp held on keeps filling during the clear sequence: finished with chain 1.
        EXPECT_EQ(frame(s + 94)["score"], 500 * stage + 100);
        EXPECT_EQ(frame(s + 95)["score"], 500 * stage + 500);
        // The clear sequence lasts 105 frames; its last switches to the stage
        // advance, whose single frame starts the next scene.
        EXPECT_EQ(frame(s + 104)["mode"], 2);
        EXPECT_EQ(frame(s + 104)["clear"], 1);
        EXPECT_EQ(frame(s + 105)["mode"], 4);
        EXPECT_EQ(frame(s + 105)["clear"], 0);
        EXPECT_EQ(frame(s + 106)["mode"], 5);
        EXPECT_EQ(frame(s + 106)["stage"], stage + 1);
        EXPECT_EQ(frame(s + 106)["progress"], stage + 1);
        EXPECT_EQ(frame(s + 106)["story"]["number"], stage < 3 ? stage + 1 : 10);
    }
    EXPECT_FALSE(black_screen(data, shots[0])) << "the field and the closing wipes";
    EXPECT_TRUE(black_screen(data, shots[1])) << "the clear sequence's last frame";
    EXPECT_TRUE(black_screen(data, shots[2])) << "the frame of mode 4";

    // Scene 10 ends with result 4: the score enters the table and the title returns.
    const int title = first_frame_in_mode(run, 0, s0 + 3 * period + 106);
    ASSERT_GT(title, 0);
    EXPECT_EQ(run.frames[title]["stage"], 0);
    EXPECT_EQ(run.frames[title]["hi_scores"][0], 2000);
    EXPECT_EQ(run.frames[title]["hi_scores"][1], 0);
    EXPECT_EQ(run.frames[title]["progress"], 4);
    EXPECT_TRUE(played(run.frames[title], "sound\\title_bgm.ogg", "loop"));
    EXPECT_EQ(first_int32(data.read("save/save00.dat")), 4);
    EXPECT_EQ(first_int32(data.read("save/HiScore.dat")), 2000);
}

TEST(StageResultsReplay, ALostStagePlaysScene100ThenTheGameOverScreenAndItsRetry) {
    DataFolder data;
    if (!put_game(data, true)) GTEST_SKIP() << "the sample data has not been generated";
    const HeadlessRun first = run_headless(data.path, at(1, "tap Z"), {"--frames", "260"});
    ASSERT_EQ(first.exit_code, 0) << first.error_output;
    const int s = moving_frame(first, 0, 0);
    if (s < 0) GTEST_SKIP() << "the story never handed over to the stage (no story engine yet?)";

    // Imp A is grabbed and finished (500 points); imp B walks into the goal.
    const std::string play = at(1, "tap Z") + at(s, "tap Z");
    const HeadlessRun lost = run_headless(data.path, play, {"--frames", std::to_string(s + 600)});
    ASSERT_EQ(lost.exit_code, 0) << lost.error_output;
    const int story = first_frame_in_mode(lost, 5, s);
    ASSERT_GT(story, 0) << "imp B never reached the goal";
    EXPECT_EQ(lost.frames[story]["story"]["number"], 100);
    EXPECT_TRUE(played(lost.frames[story], "sound\\go.ogg", "play"));
    const int over = first_frame_in_mode(lost, 3, story);
    ASSERT_GT(over, 0);
    EXPECT_EQ(lost.frames[over]["score"], 500);
    EXPECT_EQ(lost.frames[over]["hi_scores"][0], 500);
    EXPECT_EQ(first_int32(data.read("save/HiScore.dat")), 500);

    // The game-over screen: its first frame sets it up, Z in the next retries.
    fresh_save_files(data);
    const HeadlessRun retry =
        run_headless(data.path, play + at(over + 2, "tap Z"), {"--frames", std::to_string(over + 300)});
    ASSERT_EQ(retry.exit_code, 0) << retry.error_output;
    EXPECT_EQ(retry.frames[over + 1]["mode"], 3);
    for (const char* loop : {"sound\\ero01.ogg", "sound\\em_f02.ogg"}) {
        EXPECT_TRUE(played(retry.frames[over + 1], loop, "stop")) << loop;
    }
    EXPECT_EQ(retry.frames[over + 2]["mode"], 5);
    EXPECT_EQ(retry.frames[over + 2]["story"]["number"], 0);
    const int again = moving_frame(retry, 0, over + 2);
    ASSERT_GT(again, 0) << "the retried stage never started";
    EXPECT_EQ(retry.frames[again - 1]["stage"], 0);
    EXPECT_EQ(retry.frames[again - 1]["score"], 500) << "the retry keeps the score";
    EXPECT_EQ(retry.frames[again - 1]["enemies"].size(), 2u) << "the stage is set up anew";
    EXPECT_EQ(retry.frames[again - 1]["progress"], 0);
}

}  // namespace
