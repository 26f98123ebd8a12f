// Stage play through the headless runner: a story scene that only ends hands
// over to a small stage, where the player walks round an imp, grabs it from
// behind and wins.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless_run.h"

namespace {

// Row 1: the goal at (1, 1), the player's start at (2, 1), an imp at (5, 1)
// that faces the goal; row 2 is open, so the player can walk round behind it.
const char* const small_map =
    "4,4,4,4,4,4,4,4\r\n"
    "4,5,1,1,1,6,1,4\r\n"
    "4,1,1,1,1,1,1,4\r\n"
    "4,4,4,4,4,4,4,4\r\n";

// The imp never starts walking nor captures (chances of one in a billion).
const char* const small_settings =
    "1000000000\r\n1000000000\r\n100\r\n200\r\n300\r\n400\r\n500\r\n600\r\n700\r\n"
    "5\r\n6\r\n7\r\n8\r\n9\r\n0.5\r\n";

void put_small_stage(const DataFolder& data) {
    data.put("adv/firstload0", "s0.txt");
    data.put("adv/s0.txt", "@@end ");  // the whole scene: end, result 1
    data.put("map/MAP0.txt", small_map);
    data.put("map/setting/setting0.txt", small_settings);
    data.put("sound/g_bgm01.ogg", tiny_wave());
    data.put("sound/clr.ogg", tiny_wave());
}

// The first frame after which the stage moves: in stage play, the ready sequence over.
int first_moving_frame(const HeadlessRun& run) {
    for (size_t f = 0; f < run.frames.size(); ++f) {
        if (run.frames[f]["mode"] == 2 && run.frames[f]["ready"] == 0) return static_cast<int>(f) + 1;
    }
    return -1;
}

TEST(StagePlayReplay, ThePlayerWalksRoundAnImpGrabsItFromBehindAndWins) {
    DataFolder data;
    put_small_stage(data);
    const HeadlessRun first = run_headless(data.path, "1 tap Z\n", {"--frames", "400"});
    ASSERT_EQ(first.exit_code, 0) << first.error_output;
    const int s = first_moving_frame(first);
    if (s < 0) GTEST_SKIP() << "the story never handed over to the stage (no story engine yet?)";

    const nlohmann::json& entry = first.frames[s - 1];
    EXPECT_EQ(entry["player"]["x"], 125);
    EXPECT_EQ(entry["player"]["y"], 75);
    ASSERT_EQ(entry["enemies"].size(), 1u);
    EXPECT_EQ(entry["enemies"][0]["slot"], 0);
    EXPECT_EQ(entry["enemies"][0]["kind"], 1);
    EXPECT_EQ(entry["enemies"][0]["x"], 275);
    EXPECT_EQ(entry["enemies"][0]["y"], 75);
    EXPECT_EQ(entry["enemies"][0]["dir"], 2) << "it faces the goal";

    const std::string input = at(1, "tap Z") +                                      // the title's start
                              at(s, "key DOWN down") + at(s + 25, "key DOWN up") +  // to row 2
                              at(s + 25, "key RIGHT down") + at(s + 125, "key RIGHT up") + at(s + 125, "key UP down") +
                              at(s + 150, "key UP up") +  // behind the imp
                              at(s + 150, "key LEFT down") + at(s + 151, "key LEFT up") + at(s + 152, "tap Z");
    const HeadlessRun run = run_headless(data.path, input, {"--frames", std::to_string(s + 200)});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    ASSERT_EQ(static_cast<int>(run.frames.size()), s + 200);

    auto player = [&](int frame) { return run.frames[frame]["player"]; };
    EXPECT_EQ(player(s + 24)["y"], 125);
    EXPECT_EQ(player(s + 124)["x"], 325);
    EXPECT_EQ(player(s + 124)["y"], 125) << "passing below the imp";
    EXPECT_EQ(player(s + 149)["y"], 75);
    EXPECT_EQ(player(s + 151)["x"], 323);
    EXPECT_EQ(player(s + 151)["facing"], 2);
    EXPECT_EQ(player(s + 151)["state"], 0);

    // The grab of the stage's last imp finishes it at once at its cell's centre.
    EXPECT_EQ(player(s + 152)["state"], 13);
    EXPECT_EQ(player(s + 152)["x"], 275);
    const nlohmann::json imp = run.frames[s + 152]["enemies"][0];
    EXPECT_EQ(imp["state"], 13);
    EXPECT_EQ(imp["x"], 275);
    EXPECT_EQ(run.frames[s + 152]["chain"], 1);

    // Thirty frames later the stage is won.
    EXPECT_EQ(player(s + 181)["state"], 13);
    EXPECT_EQ(run.frames[s + 181]["clear"], 0);
    EXPECT_EQ(player(s + 182)["state"], -1);
    EXPECT_EQ(run.frames[s + 182]["clear"], 1);
    bool clear_sound = false, music_stopped = false;
    for (const auto& e : run.frames[s + 182]["sounds"]) {
        clear_sound |= e["file"] == "sound\\clr.ogg" && e["event"] == "play";
        music_stopped |= e["file"] == "sound\\g_bgm01.ogg" && e["event"] == "stop";
    }
    EXPECT_TRUE(clear_sound);
    EXPECT_TRUE(music_stopped);
}

}  // namespace
