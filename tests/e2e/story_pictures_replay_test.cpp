// Story pictures, effects and music through the headless runner, with scripts
// and pictures written for the tests: the layer order in a screenshot, the
// slot and background fields of the state log, the music fade, and a long
// looping scene whose held pictures stay flat. Scene 0 starts in frame 52
// after "1 tap Z"; a frame holds four story ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/image_codec.h"
#include "tests/story/scene_test_support.h"
#include "tests/support/headless_run.h"

namespace {

using scene_test::solid_picture;

// Used as an index into run.frames, so frame 52 is the first logged frame whose story fields
// belong to scene 0.
constexpr int first_story_frame = 52;

// Appends the same two-byte sequence `characters` times. The scripts use it as filler text, so
// that a scene keeps running instead of reaching its end.
const std::string text(int characters) {
    std::string s;
    for (int k = 0; k < characters; ++k) s += "\x82\xA0";
    return s;
}

// Writes scene 0's first-load file and script into the data folder, then runs the program. "1 tap
// Z" leaves the title for the scene. Any extra arguments, such as screenshots, go after the frame
// count.
HeadlessRun play_scene_zero(const DataFolder& data, const std::string& script, int frames,
                            const std::vector<std::string>& more_arguments = {}) {
    data.put("adv/firstload0", "start.txt");
    data.put("adv/start.txt", script);
    std::vector<std::string> arguments = {"--frames", std::to_string(frames)};
    arguments.insert(arguments.end(), more_arguments.begin(), more_arguments.end());
    return run_headless(data.path, "1 tap Z\n", arguments);
}

TEST(StoryPicturesReplay, AScreenshotShowsTheLayersInTheirOrder) {
    DataFolder data;
    // Each layer is a solid colour, so that a single pixel tells which layer is on top at that
    // point.
    data.put("adv/bg.bmp", solid_picture(800, 600, 0xFF0000));
    data.put("adv/back.bmp", solid_picture(100, 100, 0x00FF00));
    data.put("adv/slot.bmp", solid_picture(100, 100, 0xFF00FF));
    data.put("adv/front.bmp", solid_picture(100, 100, 0xFFFF00));
    data.put("adv/bar/parts00.png", solid_picture(800, 60, 0xFFFFFF));
    const std::string shot = (data.path / "shot.png").string();
    const HeadlessRun run =
        play_scene_zero(data,
                        "@@lb bg.bmp;@@fgc 0 0 back.bmp;@@fdr 0 100 100 100 0 0 255 1 0 @@fgc 9 0 front.bmp;"
                        "@@fdr 9 200 200 100 0 0 255 1 0 @@lc_fr slot.bmp;150;150;@@cw_fr 1;" +
                            text(200),
                        56, {"--screenshot", "55:" + shot});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    std::ifstream in(shot, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    Picture screen;
    // The decoded pixels are indexed row by row at 800 pixels a row, which is why the width is
    // checked first.
    ASSERT_TRUE(decode_picture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), -1, screen));
    ASSERT_EQ(screen.width, 800);
    auto at = [&](int x, int y) {
        // The mask drops the top byte, so only the RGB colour is compared.
        return screen.pixels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)] & 0xFFFFFF;
    };
    // Each probe point lies in a different overlap. (120,120) is covered by picture 0 alone,
    // (170,170) by picture 0 and the slot, and (220,220) by the slot and picture 9.
    EXPECT_EQ(at(50, 50), 0xFF0000u);    // the background
    EXPECT_EQ(at(120, 120), 0x00FF00u);  // free picture 0 over it
    EXPECT_EQ(at(170, 170), 0xFF00FFu);  // the slot over picture 0
    EXPECT_EQ(at(220, 220), 0xFFFF00u);  // free picture 9 over the slot
    // Together with the next line, this places the text window's top edge between rows 539 and
    // 540: row 539 still shows the background.
    EXPECT_EQ(at(280, 545), 0xFFFFFFu);  // the text window over everything
    EXPECT_EQ(at(280, 539), 0xFF0000u);
}

TEST(StoryPicturesReplay, TheStateLogShowsTheSlotsAndTheBackground) {
    DataFolder data;
    data.put("adv/bg.bmp", solid_picture(8, 8, 0x0000FF));
    data.put("adv/ch/a.bmp", solid_picture(8, 8, 0xFF0000));
    // Slot "fl" glides 103 pixels at speed 5 from the second tick on.
    const HeadlessRun run = play_scene_zero(
        data, "@@lc_fl ch\\a.bmp;-10;20;@@cw_fl 1;@@move_fl 93;20;5;" + text(7) + "@@lb bg.bmp;" + text(50), 60);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    // The log lists six slots. The "fl" slot appears as slot 4, and an unused slot logs a null
    // path with zero alpha and zero position.
    const nlohmann::json& slots = run.frames[first_story_frame]["story_slots"];
    ASSERT_EQ(slots.size(), 6u);
    EXPECT_EQ(slots[0], nlohmann::json({{"slot", 0}, {"path", nullptr}, {"alpha", 0}, {"x", 0}, {"y", 0}}));
    EXPECT_EQ(slots[4]["slot"], 4);
    EXPECT_EQ(slots[4]["path"], "adv\\ch\\a.bmp");
    EXPECT_EQ(slots[4]["alpha"], 255);
    EXPECT_EQ(slots[4]["y"], 20);
    // Moves in ticks 3..22: 18 by the end of frame 56, the 20th in frame 57.
    EXPECT_EQ(run.frames[56]["story_slots"][4]["x"], 80);
    EXPECT_EQ(run.frames[57]["story_slots"][4]["x"], 93);
    // "@@lb" comes after seven characters of text, so the background is still unset in frame 52
    // and is set by frame 54.
    EXPECT_EQ(run.frames[first_story_frame]["story_background"], nullptr);
    EXPECT_EQ(run.frames[first_story_frame + 2]["story_background"], "adv\\bg.bmp");
    // Two pictures are held by then: the slot's a.bmp and the background.
    EXPECT_EQ(run.frames[first_story_frame + 2]["story_pictures"], 2);
}

TEST(StoryPicturesReplay, MusicStartsOnceAndFadesOutOver32Ticks) {
    DataFolder data;
    data.put("adv/m.wav", tiny_wave());
    data.put("adv/n.wav", tiny_wave());
    data.put("adv/s.wav", tiny_wave());
    const std::string script =
        "@@sound_n s.wav;@@sound_l s.wav;@@bgm_start m.wav;@@bgm_start n.wav;@@bgm_stop" + text(10);
    // A byte offset into the script, which is compared with the story's "pos" field.
    const int fade_at = static_cast<int>(script.find("@@bgm_stop"));
    const HeadlessRun run = play_scene_zero(data, script, 62);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    // The one-shot play and the loop of s.wav are both logged in the first story frame, where
    // those commands run.
    const nlohmann::json& sounds = run.frames[first_story_frame]["sounds"];
    auto has = [&](const char* event) {
        return std::any_of(sounds.begin(), sounds.end(),
                           [&](const nlohmann::json& e) { return e["file"] == "adv\\s.wav" && e["event"] == event; });
    };
    EXPECT_TRUE(has("play"));
    EXPECT_TRUE(has("loop"));
    // The fade's first step is the first tick; its 32nd is the last tick of frame 59.
    for (int f = first_story_frame; f <= 58; ++f) EXPECT_EQ(run.frames[f]["music"], "adv\\m.wav") << f;
    // 32 ticks at four a frame span frames 52 to 59. Until the fade completes, the reader stays on
    // the stop command.
    EXPECT_EQ(run.frames[58]["story"]["pos"], fade_at);  // held at the fade's "@@"
    EXPECT_EQ(run.frames[59]["music"], nullptr);
    EXPECT_GT(run.frames[59]["story"]["pos"], fade_at);
}

TEST(StoryPicturesReplay, ALongLoopingSceneHoldsNoMorePicturesAsItGoesOn) {
    DataFolder data;
    data.put("adv/bg.bmp", solid_picture(200, 150, 0x0000FF));
    data.put("adv/a.bmp", solid_picture(64, 64, 0xFF0000));
    data.put("adv/b.bmp", solid_picture(64, 64, 0x00FF00));
    data.put("adv/w.bmp", solid_picture(800, 60, 0x808080));
    for (int i = 0; i < 3; ++i) {
        // Each of the three frame pictures gets a different shade: 0x101010, 0x202020 and 0x303030
        // for f, and twice those steps for c.
        data.put("adv/f" + std::to_string(i) + ".png", solid_picture(200, 150, 0x101010 * (i + 1)));
        data.put("adv/c" + std::to_string(i) + ".png", solid_picture(64, 64, 0x202020 * (i + 1)));
    }
    const std::string loop =
        "@@*top;@@lb bg.bmp;@@lc_bc a.bmp;0;0;@@cw_bc 3;@@or_bc b.bmp;@@lc_fr b.bmp;100;0;@@cw_fr 1;"
        "@@fgc 3 0 a.bmp;@@fdr 3 10 10 150 30 0 255 0 0 @@fgc 7 0 b.bmp;@@l_face w.bmp;" +
        text(2) + "@@bg_anime f;1;2;0;@@char_anime_fl c;2;@@star_on@@rain_on@@w1@@w2@@w3@@or_fr a.bmp;" + text(2) +
        "@@fgd 7 @@star_off@@go top;";
    const HeadlessRun run = play_scene_zero(data, loop, 500);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    ASSERT_EQ(run.frames.size(), 500u);
    // Returns the highest number of held pictures in the window. It also checks that the scene
    // never ended there.
    auto most_held = [&](int from, int to) {
        int most = 0;
        for (int f = from; f < to; ++f) {
            EXPECT_EQ(run.frames[f]["mode"], 5) << f;
            most = std::max(most, run.frames[f]["story_pictures"].get<int>());
        }
        return most;
    };
    // Starting 40 frames into the scene skips the first round's loading, so the early maximum is
    // taken once the loop is running.
    const int early = most_held(first_story_frame + 40, 200);
    const int late = most_held(350, 500);
    EXPECT_GT(early, 5);
    EXPECT_EQ(late, early);
    EXPECT_LE(late, 31);
    // The loop went round several times.
    int rounds = 0;
    for (int f = first_story_frame + 1; f < 500; ++f) {
        // A fall in "pos" between consecutive frames can only come from "@@go top" jumping back.
        if (run.frames[f]["story"]["pos"] < run.frames[f - 1]["story"]["pos"]) ++rounds;
    }
    EXPECT_GE(rounds, 8);
}

}  // namespace
