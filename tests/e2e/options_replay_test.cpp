// The options panel over stage play, through the headless runner: P opens and
// closes it, the switches take effect and reach the settings file, the cursor
// is kept while the panel is closed, and retry restores the stage's start score.
#include <gtest/gtest.h>

#include <string>

#include "data/asset_catalogue.h"
#include "platform/compositor.h"
#include "platform/image_codec.h"
#include "tests/support/headless_run.h"

namespace {

// The goal at (2, 2), the player's start at (3, 2); below it an imp that faces
// away and never walks, grabbed with Z at once.
const char* const stage_map =
    "4,4,4,4,4,4\r\n"
    "4,4,4,4,4,4\r\n"
    "4,1,5,0,4,4\r\n"
    "4,1,4,6,4,4\r\n"
    "4,7,4,1,4,4\r\n"
    "4,4,4,4,4,4\r\n";

const char* const stage_settings =
    "1000000000\r\n1000000000\r\n100\r\n0\r\n0\r\n400\r\n0\r\n0\r\n700\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";

bool played(const nlohmann::json& frame, const std::string& file, const std::string& event) {
    for (const auto& e : frame["sounds"]) {
        if (e["file"] == file && e["event"] == event) return true;
    }
    return false;
}

// Whether the opaque pixels of a picture stand at (x, y) on the screenshot, in
// the 5-6-5 colour the screen holds.
bool picture_at(const Picture& screen, const DataFolder& data, const std::string& file, int x, int y) {
    const std::string bytes = data.read(file);
    Picture picture;
    if (!decode_picture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0x00FF00, picture)) {
        return false;
    }
    int compared = 0;
    for (int py = 0; py < picture.height; ++py) {
        for (int px = 0; px < picture.width; ++px) {
            const uint32_t p = picture.pixels[py * picture.width + px];
            if ((p >> 24) != 255) continue;
            int r, g, b;
            unpack_565(pack_565((p >> 16) & 255, (p >> 8) & 255, p & 255), r, g, b);
            const uint32_t s = screen.pixels[(y + py) * screen.width + x + px];
            if (((s >> 16) & 255) != static_cast<uint32_t>(r) || ((s >> 8) & 255) != static_cast<uint32_t>(g) ||
                (s & 255) != static_cast<uint32_t>(b)) {
                return false;
            }
            ++compared;
        }
    }
    return compared > 0;
}

TEST(OptionsReplay, SwitchesRetryAndTheCursorKeptWhileThePanelIsClosed) {
    DataFolder data;
    if (!data.copy_sample_data()) GTEST_SKIP() << "the sample data has not been generated";
    data.put("save/save00.dat", int32_bytes({0}));
    data.put("save/setting.dat", std::string(4, '\0'));
    data.put("adv/firstload0", "s0.txt");
    data.put("adv/s0.txt", "@@end ");
    data.put("map/MAP0.txt", stage_map);
    data.put("map/setting/setting0.txt", stage_settings);
    for (const char* file : sound_files) {
        std::string path = file;
        for (char& c : path) {
            if (c == '\\') c = '/';
        }
        data.put(path, tiny_wave());
    }

    const HeadlessRun first = run_headless(data.path, at(1, "tap Z"), {"--frames", "200"});
    ASSERT_EQ(first.exit_code, 0) << first.error_output;
    int s = -1;
    for (size_t f = 0; f < first.frames.size() && s < 0; ++f) {
        if (first.frames[f]["mode"] == 2 && first.frames[f]["ready"] == 0) s = static_cast<int>(f) + 1;
    }
    if (s < 0) GTEST_SKIP() << "the story never handed over to the stage (no story engine yet?)";

    data.put("save/save00.dat", int32_bytes({0}));
    const std::string input = at(1, "tap Z") + at(s, "tap Z") +  // grab: 100 points
                              at(s + 2, "tap P") +               // open
                              at(s + 4, "tap RIGHT") + at(s + 6, "tap RIGHT") + at(s + 8, "tap RIGHT") +
                              at(s + 10, "tap RIGHT") + at(s + 12, "tap Z") +  // effects off
                              at(s + 14, "tap RIGHT") + at(s + 16, "tap RIGHT") +
                              at(s + 18, "tap Z") +  // music off; the cursor stays at the last item
                              at(s + 20, "tap P") + at(s + 20, "key RIGHT down") + at(s + 21, "key RIGHT up") +
                              at(s + 22, "tap P") +  // open again
                              at(s + 24, "tap LEFT") + at(s + 26, "tap LEFT") + at(s + 28, "tap LEFT") +
                              at(s + 30, "tap Z");  // retry
    const std::string shot = (data.path / "panel.png").string();
    const HeadlessRun run = run_headless(
        data.path, input, {"--frames", std::to_string(s + 250), "--screenshot", std::to_string(s + 19) + ":" + shot});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    auto frame = [&](int f) -> const nlohmann::json& { return run.frames[f]; };

    EXPECT_EQ(frame(s)["score"], 100);
    EXPECT_EQ(frame(s + 1)["options"], 0);
    EXPECT_EQ(frame(s + 2)["options"], 1);
    EXPECT_EQ(frame(s + 11)["muted"]["se"], 0);
    EXPECT_EQ(frame(s + 12)["muted"]["se"], 1);
    EXPECT_EQ(frame(s + 12)["options"], 1) << "a switch leaves the panel open";
    EXPECT_EQ(frame(s + 18)["muted"]["bgm"], 1);
    EXPECT_TRUE(played(frame(s + 18), "sound\\g_bgm01.ogg", "stop"));
    EXPECT_EQ(frame(s + 18)["muted"]["enemy"], 0);

    // Paused while open: the imp's gauge stands still.
    EXPECT_EQ(frame(s + 3)["enemies"][0]["gauge"], frame(s + 19)["enemies"][0]["gauge"]);
    // The second P closes the panel and the player walks in the same frame.
    EXPECT_EQ(frame(s + 19)["player"]["x"], 175);
    EXPECT_EQ(frame(s + 20)["options"], 0);
    EXPECT_EQ(frame(s + 20)["player"]["x"], 177);
    EXPECT_EQ(frame(s + 22)["options"], 1);

    // Three Lefts from the kept cursor (the music item) reach retry.
    EXPECT_EQ(frame(s + 30)["mode"], 5);
    EXPECT_EQ(frame(s + 30)["options"], 0);
    EXPECT_EQ(frame(s + 30)["story"]["number"], 0);
    EXPECT_EQ(frame(s + 30)["score"], 0) << "the score the stage began with";
    bool stage_again = false;
    for (int f = s + 31; f < s + 250; ++f) stage_again |= frame(f)["mode"] == 2;
    EXPECT_TRUE(stage_again);

    EXPECT_EQ(data.read("save/setting.dat"), std::string("\x00\x01\x01\x00", 4));

    const std::string png = data.read("panel.png");
    Picture screen;
    ASSERT_TRUE(decode_picture(reinterpret_cast<const uint8_t*>(png.data()), png.size(), -1, screen));
    EXPECT_TRUE(picture_at(screen, data, "gra/opt_s01.png", 708, 440)) << "the cursor on the music item";
    EXPECT_TRUE(picture_at(screen, data, "gra/opt_s02.png", 628, 527)) << "voices on";
    EXPECT_TRUE(picture_at(screen, data, "gra/opt_s02.png", 668, 559)) << "effects off";
    EXPECT_TRUE(picture_at(screen, data, "gra/opt_s02.png", 708, 559)) << "music off";
    EXPECT_FALSE(picture_at(screen, data, "gra/opt_s01.png", 668, 440));
    EXPECT_FALSE(picture_at(screen, data, "gra/opt_s02.png", 628, 559));
}

}  // namespace
