// The gallery, replayed through the headless runner: entering it from the
// title by mouse and by key, pages, replays of story scenes and the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/image_codec.h"
#include "tests/support/headless_run.h"

namespace {

using nlohmann::json;

// A left click at (x, y): pressed at `frame`, released `held` frames later.
std::string click(int frame, int x, int y, int held = 1) {
    return at(frame, "mouse " + std::to_string(x) + " " + std::to_string(y)) + at(frame, "mouse-button left down") +
           at(frame + held, "mouse-button left up");
}

// A data folder with the gallery open (progress 10), the sounds of the title
// and the gallery, and gallery name files whose scripts only end the scene.
void prepare(const DataFolder& data, const std::vector<int>& scenes) {
    data.put("save/save00.dat", int32_bytes({10}));
    for (const char* name : {"ok", "title_bgm", "gly_bgm", "cha_bgm"}) {
        data.put(std::string("sound/") + name + ".ogg", tiny_wave());
    }
    for (int n : scenes) {
        const std::string script = "replay" + std::to_string(n) + ".txt";
        data.put("adv/set/gly/g_load" + std::to_string(n), script);
        data.put("adv/" + script, "@@end ");
    }
}

std::vector<std::string> sound_events(const json& frame) {
    std::vector<std::string> out;
    for (const json& e : frame["sounds"]) {
        out.push_back(e["file"].get<std::string>() + " " + e["event"].get<std::string>());
    }
    return out;
}

bool has_event(const json& frame, const std::string& event) {
    const std::vector<std::string> events = sound_events(frame);
    return std::find(events.begin(), events.end(), event) != events.end();
}

// Title: Left to the gallery item, Z; the gallery runs from frame 5.
const std::string enter_by_keys = at(2, "tap LEFT") + at(4, "tap Z");

TEST(GalleryReplay, TheReleaseOfTheTitleClickChoosesInTheGallery) {
    struct Case {
        int x, y;
        int held;   // frames the button stays down
        int scene;  // replayed at the release, 0 for none
        int item;
    } cases[] = {
        {185, 400, 3, 1, 5},    // between two columns: the first-visit element 5, scene 1
        {200, 400, 3, 13, 17},  // over element 17: entry 13
        {170, 400, 2, 18, 22},  // over element 22: entry 18
        {185, 400, 1, 0, 5},    // released on the frame the gallery first runs: never seen down
    };
    for (const Case& c : cases) {
        DataFolder data;
        prepare(data, {c.scene});
        const HeadlessRun run = run_headless(data.path, click(2, c.x, c.y, c.held), {"--frames", "8"});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        const json& entered = run.frames[2];
        EXPECT_EQ(entered["mode"], 6);
        EXPECT_EQ(entered["gallery_item"], 5);
        EXPECT_EQ(sound_events(entered), (std::vector<std::string>{"sound\\ok.ogg play", "sound\\title_bgm.ogg stop",
                                                                   "sound\\gly_bgm.ogg loop"}));
        const json& released = run.frames[2 + c.held];
        EXPECT_EQ(released["gallery_item"], c.item) << c.x;
        if (c.scene == 0) {
            EXPECT_EQ(run.frames.back()["mode"], 6) << c.x;
            continue;
        }
        for (int f = 3; f < 2 + c.held; ++f) EXPECT_EQ(run.frames[f]["mode"], 6) << c.x;
        EXPECT_EQ(released["mode"], 5) << c.x;
        EXPECT_EQ(released["story"]["number"], c.scene);
        EXPECT_EQ(released["story"]["replay"], true);
        EXPECT_TRUE(has_event(released, "sound\\gly_bgm.ogg stop"));
        EXPECT_FALSE(has_event(released, "sound\\ok.ogg play"));
    }
}

TEST(GalleryReplay, AReplayEndsBackInTheGalleryWithItsMusicPageAndHighlight) {
    struct Case {
        int page_x;            // page button
        int entry_x, entry_y;  // entry
        int page, item, scene;
    } cases[] = {
        {530, 100, 400, 3, 22, 54},  // page 3 entry 18
        {580, 500, 150, 2, 5, 19},   // page 2 entry 1
    };
    for (const Case& c : cases) {
        DataFolder data;
        prepare(data, {c.scene});
        const std::string input =
            enter_by_keys + click(6, c.page_x, 50) + click(9, c.entry_x, c.entry_y) + click(20, 650, 550);
        const HeadlessRun run = run_headless(data.path, input, {"--frames", "24"});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        EXPECT_EQ(run.frames[5]["gallery_page"], 1);
        EXPECT_EQ(run.frames[7]["gallery_page"], c.page);
        EXPECT_EQ(run.frames[7]["gallery_item"], c.page == 3 ? 3 : 2);
        EXPECT_EQ(run.frames[7]["mode"], 6);

        const json& chosen = run.frames[10];
        EXPECT_EQ(chosen["mode"], 5);
        EXPECT_EQ(chosen["story"]["number"], c.scene);
        EXPECT_EQ(chosen["story"]["replay"], true);
        EXPECT_EQ(sound_events(chosen), std::vector<std::string>{"sound\\gly_bgm.ogg stop"});

        // The scene ends in its first tick: result 2, back in the next frame.
        const json& back = run.frames[11];
        EXPECT_EQ(back["mode"], 6);
        EXPECT_EQ(back["story"]["result"], 2);
        EXPECT_TRUE(has_event(back, "sound\\gly_bgm.ogg loop"));
        EXPECT_EQ(back["gallery_page"], c.page);
        EXPECT_EQ(back["gallery_item"], c.item);
        EXPECT_EQ(run.frames[19]["mode"], 6);  // nothing chosen by the return itself

        // Back to the title: page 1 again, the title music.
        const json& title = run.frames[21];
        EXPECT_EQ(title["mode"], 0);
        EXPECT_EQ(title["gallery_page"], 1);
        EXPECT_EQ(title["gallery_item"], 4);
        EXPECT_EQ(sound_events(title),
                  (std::vector<std::string>{"sound\\gly_bgm.ogg stop", "sound\\title_bgm.ogg loop"}));
    }
}

TEST(GalleryReplay, ClickingEmptySpaceRechoosesTheLastElementAndKeysChooseIt) {
    DataFolder data;
    prepare(data, {1});
    // Page 2 by its button, a click on empty space (page 2 again), Z with the
    // page button highlighted (page 2 again), then Space over entry 15.
    const std::string input = enter_by_keys + click(6, 580, 50) + click(9, 750, 300) + at(12, "tap Z") +
                              at(14, "mouse 100 100") + at(16, "tap SPACE");
    const HeadlessRun run = run_headless(data.path, input, {"--frames", "19"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[10]["gallery_page"], 2);
    EXPECT_EQ(run.frames[10]["gallery_item"], 2);
    EXPECT_EQ(run.frames[12]["gallery_page"], 2);
    EXPECT_EQ(run.frames[12]["mode"], 6);
    EXPECT_EQ(run.frames[14]["gallery_item"], 19);
    EXPECT_EQ(run.frames[16]["mode"], 5);
    EXPECT_EQ(run.frames[16]["story"]["number"], 33);  // page 2, entry 15
}

// Solid pictures with a colour-keyed left half, written as PNG files.
void put_picture(const DataFolder& data, const std::string& path, int width, int height, int r, int g, int b,
                 bool keyed_left_half) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool key = keyed_left_half && x < width / 2;
            rgb.push_back(static_cast<uint8_t>(key ? 0 : r));
            rgb.push_back(static_cast<uint8_t>(key ? 255 : g));
            rgb.push_back(static_cast<uint8_t>(key ? 0 : b));
        }
    }
    data.put(path, "");
    ASSERT_TRUE(write_png_rgb((data.path / path).string(), width, height, rgb.data()));
}

TEST(GalleryReplay, ThePagePictureAndItsHighlightAreShownAndStayLoadedThroughAReplay) {
    DataFolder data;
    prepare(data, {40});
    put_picture(data, "adv/bg/gly01.jpg", 800, 600, 0x20, 0x40, 0x80, false);
    put_picture(data, "adv/bg/gly03.jpg", 800, 600, 0x80, 0x20, 0x40, false);
    put_picture(data, "adv/bar/pic.png", 20, 20, 0xF8, 0, 0, true);
    put_picture(data, "adv/bar/gly_sl.png", 20, 20, 0, 0, 0xF8, true);
    const std::string input = enter_by_keys + click(6, 530, 50) + click(9, 500, 450);  // page 3 entry 4
    std::vector<std::string> arguments = {"--frames", "13"};
    for (int frame : {5, 8, 12}) {
        arguments.push_back("--screenshot");
        const std::string file = "shot" + std::to_string(frame) + ".png";
        arguments.push_back(std::to_string(frame) + ":" + (data.path / file).string());
    }
    const HeadlessRun run = run_headless(data.path, input, arguments);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    ASSERT_EQ(run.frames[10]["story"]["number"], 40);
    ASSERT_EQ(run.frames[11]["mode"], 6);

    auto screen = [&](int frame) {
        const std::string png = data.read("shot" + std::to_string(frame) + ".png");
        Picture picture;
        EXPECT_TRUE(decode_picture(reinterpret_cast<const uint8_t*>(png.data()), png.size(), -1, picture));
        return picture;
    };
    auto pixel = [](const Picture& p, int x, int y) {
        return p.pixels.at(static_cast<size_t>(y) * p.width + x) & 0xFFFFFF;
    };
    // A colour as a 16-bit screen holds it.
    auto shown = [](int r, int g, int b) {
        int sr = 0, sg = 0, sb = 0;
        unpack_565(pack_565(r, g, b), sr, sg, sb);
        return static_cast<uint32_t>(sr << 16 | sg << 8 | sb);
    };
    const uint32_t page1 = shown(0x20, 0x40, 0x80), page3 = shown(0x80, 0x20, 0x40);
    const uint32_t red = shown(0xF8, 0, 0), blue = shown(0, 0, 0xF8);

    const Picture first = screen(5);  // first visit: entry 1 framed; the keyed half shows the page
    ASSERT_EQ(first.width, 800);
    EXPECT_EQ(pixel(first, 799, 599), page1);
    EXPECT_EQ(pixel(first, 450 + 5, 130), page1);
    EXPECT_EQ(pixel(first, 450 + 15, 130), blue);
    const Picture paged = screen(8);  // page 3 with its button highlighted
    ASSERT_EQ(paged.width, 800);
    EXPECT_EQ(pixel(paged, 799, 599), page3);
    EXPECT_EQ(pixel(paged, 520 + 5, 10), page3);
    EXPECT_EQ(pixel(paged, 520 + 15, 10), red);
    EXPECT_EQ(pixel(paged, 450 + 15, 130), page3);  // only one highlight
    const Picture after = screen(12);               // back from the replay: still page 3, entry 4 framed
    ASSERT_EQ(after.width, 800);
    EXPECT_EQ(pixel(after, 799, 599), page3);
    EXPECT_EQ(pixel(after, 450 + 15, 430), blue);
}

}  // namespace
