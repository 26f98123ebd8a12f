// The player's menu (F1) through the headless runner: it lies over any
// screen and pauses the game under it, its items change the settings in force
// (the state log's port_menu and port_settings), the volumes reach the mix at
// once, a rebound key acts and the old one does not, and the runner keeps no
// settings file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/sound_test_files.h"
#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

using namespace sound_test;

int menu_open(const nlohmann::json& frame) { return frame["port_menu"]["open"].get<int>(); }
int menu_item(const nlohmann::json& frame) { return frame["port_menu"]["item"].get<int>(); }
int setting(const nlohmann::json& frame, const char* name) { return frame["port_settings"][name].get<int>(); }

TEST(PlayerMenuReplay, OpensOverTheTitleAndPausesTheGameUntilItCloses) {
    DataFolder data;
    // Z starts the title's fade to black; F1 opens the menu while it runs.
    const HeadlessRun run =
        run_headless(data.path, "5 tap Z\n10 tap F1\n12 tap LEFT\n14 tap DOWN\n16 tap LEFT\n18 tap RIGHT\n20 tap X\n",
                     {"--frames", "26"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    ASSERT_EQ(run.frames.size(), 26u);
    for (int f = 0; f < 10; ++f) EXPECT_EQ(menu_open(run.frames[f]), 0) << f;
    const int fade_before = run.frames[9]["fade"].get<int>();
    EXPECT_GT(fade_before, 0);
    for (int f = 10; f < 20; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(menu_open(run.frames[f]), 1);
        // nothing of the game runs: the fade stands, Left and Right leave the title alone
        EXPECT_EQ(run.frames[f]["fade"], fade_before);
        EXPECT_EQ(run.frames[f]["mode"], 0);
        EXPECT_EQ(run.frames[f]["title_item"], 0);
        // but the frames go on, one every 32 ms
        EXPECT_EQ(run.frames[f]["ms"].get<int>(), run.frames[f - 1]["ms"].get<int>() + 32);
    }
    EXPECT_EQ(menu_item(run.frames[10]), 0);
    EXPECT_EQ(setting(run.frames[11], "master_volume"), 100);
    EXPECT_EQ(setting(run.frames[12], "master_volume"), 90);
    EXPECT_EQ(menu_item(run.frames[14]), 1);
    EXPECT_EQ(setting(run.frames[16], "music_volume"), 90);
    EXPECT_EQ(setting(run.frames[18], "music_volume"), 100);
    EXPECT_EQ(setting(run.frames[18], "effects_volume"), 100);
    // X closes; the game goes on where it stood
    EXPECT_EQ(menu_open(run.frames[20]), 0);
    EXPECT_EQ(run.frames[20]["fade"], fade_before);
    EXPECT_EQ(run.frames[21]["fade"], fade_before + 5);
    EXPECT_EQ(setting(run.frames[25], "master_volume"), 90);
}

TEST(PlayerMenuReplay, ItemsStepTheirSettingsAndF1Closes) {
    DataFolder data;
    std::string input = "2 tap F1\n";
    int frame = 4;
    auto tap = [&](const char* key) {
        input += at(frame, std::string("tap ") + key);
        frame += 2;
    };
    // master volume down to 0 and no further
    for (int i = 0; i < 11; ++i) tap("LEFT");
    const int master_done = frame - 2;
    tap("DOWN");
    tap("DOWN");
    tap("RIGHT");  // effects volume stays at 100
    tap("DOWN");
    tap("RIGHT");  // auto-advance 1500 -> 1750 ms
    tap("LEFT");
    tap("LEFT");  // -> 1250
    const int auto_done = frame - 2;
    tap("DOWN");
    tap("Z");  // fullscreen on
    const int fullscreen_on = frame - 2;
    tap("RIGHT");  // and off
    tap("DOWN");
    for (int i = 0; i < 9; ++i) tap("RIGHT");  // scale up to 8 and no further
    const int scale_done = frame - 2;
    tap("DOWN");
    tap("LEFT");  // smooth
    const int smooth_on = frame - 2;
    for (int i = 0; i < 6; ++i) tap("UP");  // back at the master volume
    const int at_top = frame - 2;
    tap("UP");  // wraps to the last item
    const int wrapped = frame - 2;
    tap("F1");
    const int closed = frame - 2;
    const HeadlessRun run = run_headless(data.path, input, {"--frames", std::to_string(frame + 2)});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(setting(run.frames[master_done], "master_volume"), 0);
    EXPECT_EQ(setting(run.frames[master_done], "effects_volume"), 100);
    EXPECT_EQ(setting(run.frames[auto_done], "auto_delay_ms"), 1250);
    EXPECT_EQ(setting(run.frames[auto_done], "auto_char_ms"), 40);
    EXPECT_EQ(setting(run.frames[fullscreen_on], "fullscreen"), 1);
    EXPECT_EQ(setting(run.frames[fullscreen_on + 2], "fullscreen"), 0);
    EXPECT_EQ(setting(run.frames[scale_done], "scale"), 8);
    EXPECT_EQ(setting(run.frames[smooth_on], "smooth"), 1);
    EXPECT_EQ(menu_item(run.frames[at_top]), 0);
    EXPECT_EQ(menu_item(run.frames[wrapped]), 9);
    EXPECT_EQ(menu_open(run.frames[closed - 1]), 1);
    EXPECT_EQ(menu_open(run.frames[closed]), 0);
    // the last item closes the menu too
    const HeadlessRun again = run_headless(data.path, "2 tap F1\n4 tap UP\n6 tap ENTER\n", {"--frames", "8"});
    ASSERT_EQ(again.exit_code, 0) << again.error_output;
    EXPECT_EQ(menu_item(again.frames[4]), 9);
    EXPECT_EQ(menu_open(again.frames[5]), 1);
    EXPECT_EQ(menu_open(again.frames[6]), 0);
}

// The gain the mix applies for a player's volume, as a sample of `value` at
// full volume comes out.
int32_t player_gain(int volume) { return static_cast<int32_t>(int64_t{volume} * volume * 65536 / 10000); }
int expected_sample(int value, int master, int group) {
    int64_t gain = 65536;
    gain = (gain * player_gain(group)) >> 16;
    gain = (gain * player_gain(master)) >> 16;
    return static_cast<int>((value * gain + 32768) >> 16);
}

TEST(PlayerMenuReplay, VolumesReachTheMixAtOnceAndTheSoundsPlayOn) {
    DataFolder data;
    data.put("sound/title_bgm.ogg", constant_wave(44100, 1000));  // music
    const std::string out = (data.path / "mix.wav").string();
    // master 90 at frame 4, music 80 at frames 8 and 10; effects 0 changes nothing of the music
    const HeadlessRun run = run_headless(data.path,
                                         "2 tap F1\n4 tap LEFT\n6 tap DOWN\n8 tap LEFT\n10 tap LEFT\n12 tap DOWN\n"
                                         "14 key LEFT down\n60 key LEFT up\n",
                                         {"--frames", "70", "--audio-out", out});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(setting(run.frames[69], "effects_volume"), 0);
    const std::vector<int16_t> mix = wave_samples(read_file(out));
    // a change made in frame k sounds from the end of frame k - 1 on
    auto from = [&](int k) { return (run.frames[k - 1]["ms"].get<int64_t>() - 10000) * 441 / 10; };
    struct Stretch {
        int64_t begin, end;
        int value;
    };
    const Stretch stretches[] = {
        {0, from(4), 1000},
        {from(4), from(8), expected_sample(1000, 90, 100)},
        {from(8), from(10), expected_sample(1000, 90, 90)},
        {from(10), static_cast<int64_t>(mix.size() / 2), expected_sample(1000, 90, 80)},
    };
    for (const Stretch& s : stretches) {
        SCOPED_TRACE(s.value);
        ASSERT_LT(s.begin, s.end);
        for (int64_t f = s.begin; f < s.end; ++f) ASSERT_EQ(mix[f * 2], s.value) << f;
    }
    EXPECT_NE(expected_sample(1000, 90, 80), 1000);
}

TEST(PlayerMenuReplay, AReboundKeyActsAndTheOldOneDoesNot) {
    DataFolder data;
    // Keys (item 7): Z opens the page, Z on its first row (Z) waits for a key, A
    // (0x1E) is the new Z; X back to the list, F1 closes. Then on the title Z
    // does nothing and A starts the game's fade.
    const std::string input =
        "2 tap F1\n"
        "4 tap UP\n6 tap UP\n8 tap UP\n"  // 9, 8, 7
        "10 tap Z\n12 tap Z\n14 tap 0x1E\n16 tap X\n18 tap F1\n"
        "22 tap Z\n26 tap 0x1E\n";
    const HeadlessRun run = run_headless(data.path, input, {"--frames", "32"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(menu_item(run.frames[8]), 7);
    EXPECT_EQ(run.frames[10]["port_menu"]["page"], 1);
    EXPECT_EQ(run.frames[12]["port_menu"]["waiting"], 1);
    EXPECT_EQ(run.frames[14]["port_menu"]["waiting"], 0);
    EXPECT_EQ(run.frames[14]["port_settings"]["keys"][0], 0x1E);  // Z is the key A
    EXPECT_EQ(run.frames[16]["port_menu"]["page"], 0);
    EXPECT_EQ(menu_open(run.frames[18]), 0);
    for (int f = 19; f < 27; ++f) EXPECT_EQ(run.frames[f]["fade"], 0) << f;
    EXPECT_EQ(run.frames[27]["fade"], 5);
}

TEST(PlayerMenuReplay, BindingAKeyAnotherGameKeyHadSwapsThem) {
    DataFolder data;
    // Z takes X; X then stands for the key Z.
    const std::string input = "2 tap F1\n4 tap UP\n6 tap UP\n8 tap UP\n10 tap Z\n12 tap Z\n14 tap X\n";
    const HeadlessRun run = run_headless(data.path, input, {"--frames", "18"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[17]["port_settings"]["keys"][0], 0x2D);
    EXPECT_EQ(run.frames[17]["port_settings"]["keys"][1], 0x2C);
    // F1 while waiting keeps the old key
    const HeadlessRun kept = run_headless(
        data.path, "2 tap F1\n4 tap UP\n6 tap UP\n8 tap UP\n10 tap Z\n12 tap Z\n14 tap F1\n", {"--frames", "18"});
    ASSERT_EQ(kept.exit_code, 0) << kept.error_output;
    EXPECT_EQ(kept.frames[14]["port_menu"]["waiting"], 0);
    EXPECT_EQ(menu_open(kept.frames[14]), 1);
    EXPECT_EQ(kept.frames[17]["port_settings"]["keys"][0], 0x2C);
}

TEST(PlayerMenuReplay, TheRunnerKeepsNoSettingsFile) {
    DataFolder data;
    const fs::path config = data.path / "config", home = data.path / "home";
    fs::create_directories(home);
    const char* old_config = std::getenv("XDG_CONFIG_HOME");
    const std::string saved_config = old_config ? old_config : "";
    const char* old_home = std::getenv("HOME");
    const std::string saved_home = old_home ? old_home : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    const HeadlessRun run = run_headless(data.path, "2 tap F1\n4 tap LEFT\n6 tap F1\n", {"--frames", "10"});
    if (old_config)
        ::setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    if (old_home)
        ::setenv("HOME", saved_home.c_str(), 1);
    else
        ::unsetenv("HOME");
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(setting(run.frames[9], "master_volume"), 90);
    EXPECT_FALSE(fs::exists(config));
    EXPECT_TRUE(fs::is_empty(home));
}

TEST(PlayerMenuReplay, TheMenuIsDrawnOverTheFrameAndGoesAgain) {
    DataFolder data;
    if (!data.copy_sample_data()) GTEST_SKIP() << "no sample data";
    const fs::path before = data.path / "before.png", open = data.path / "open.png", after = data.path / "after.png";
    const HeadlessRun run = run_headless(data.path, "20 tap F1\n24 tap F1\n",
                                         {"--frames", "27", "--screenshot", "19:" + before.string(), "--screenshot",
                                          "22:" + open.string(), "--screenshot", "26:" + after.string()});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    const std::string shown_before = read_file(before), shown_open = read_file(open), shown_after = read_file(after);
    ASSERT_FALSE(shown_before.empty());
    EXPECT_NE(shown_open, shown_before);
    // the title is still: once the menu is gone it shows the same picture
    EXPECT_EQ(shown_after, shown_before);
}

}  // namespace
