// The background, window and free picture commands: loading and releasing,
// "fdr" with its centring, "data" values and unloaded indices, and the
// background flip-book.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/engine/scene_records.h"
#include "story/engine/script_variables.h"
#include "story/engine/story_pictures.h"
#include "tests/story/scene_test_support.h"
#include "story/engine/story_state.h"

namespace {

using namespace scene_test;
using story_test::kana;
using story_test::page_text;
using story_test::set_script;
using story_test::step;
using story_test::steps;

// SceneTest supplies the scratch files, ticks and pixel reads used below.
class StoryPictures : public SceneTest {};

TEST_F(StoryPictures, PlacingAFreePictureReadsItsValuesCentresRotatedOnesAndNeedsALoadedIndex) {
    // The picture is 200 by 100, so centring adds 100 to x and 50 to y.
    put_file("adv/p.bmp", solid_picture(200, 100, 0x00FF00));
    struct Case {
        std::string place;
        // state 1 means loaded only; the cases show that an eighth fdr value of 0 gives state 2
        // (centred), while 1 or 7 gives state 3 (placed plainly).
        int state, x, y, scale, blend_mode;
        std::string text_after;  // what the next steps reveal
    } cases[] = {
        {"@@fdr 2 100 50 100 0 0 255 0 1 ", 2, 200, 100, 100, 1, "AB"},
        {"@@fdr 2 100 50 100 0 0 255 1 1 ", 3, 100, 50, 100, 1, "AB"},
        {"@@fdr 2 data3 data4 150 0 0 255 0 data5 ", 2, 140, 60, 150, 2, "AB"},
        {"@@fdr 2 DATA3 50 100 0 0 255 7 0 ", 3, 40, 50, 100, 0, "AB"},
        {"@@fdr 6 1 2 3 4 5 6 0 1 ", 1, 0, 0, 0, 0, "1 2 3 4 5 6 0 1 AB"},  // index 6 holds nothing
        {"@@fdr 12 1 2 3 4 5 6 0 1 ", 1, 0, 0, 0, 0, "AB"},                 // beyond the ten: read, no change
    };
    for (const Case& c : cases) {
        // Pictures are released before the reset so that each case starts with none held.
        release_scene_pictures();
        story_test::reset_story_engine();
        // Case three reads data3 = 40 and data4 = 10, giving x = 40 + 100 = 140 and y = 10 + 50 =
        // 60, so centring adds half the unscaled size even at scale 150; data5 = 2 becomes the
        // blend mode.
        story_state.script_data[3] = 40;
        story_state.script_data[4] = 10;
        story_state.script_data[5] = 2;
        // fgc loads p.bmp into slot 2, and the fdr of each case then places it.
        set_script("@@fgc 2 0 p.bmp;" + c.place + "AB");
        step();
        ASSERT_EQ(static_cast<int>(story_state.foreground_pictures[2].state), c.state) << c.place;
        // A picture left in state 1 was never placed, so its placement fields are not checked.
        if (c.state != 1) {
            const ForegroundPicture& p = story_state.foreground_pictures[2];
            EXPECT_EQ(p.x, c.x) << c.place;
            EXPECT_EQ(p.y, c.y) << c.place;
            EXPECT_EQ(p.scale, c.scale) << c.place;
            EXPECT_EQ(p.blend_param, 255) << c.place;
            EXPECT_EQ(p.blend_mode, c.blend_mode) << c.place;
        }
        // No command in these scripts touches any slot other than 2.
        for (const ForegroundPicture& p : story_state.foreground_pictures) {
            if (&p != &story_state.foreground_pictures[2]) {
                EXPECT_EQ(static_cast<int>(p.state), 0) << c.place;
            }
        }
        // Half the expected text length plus one step is enough to reveal it.
        steps(static_cast<int>(c.text_after.size()) / 2 + 1);
        EXPECT_EQ(page_text(), c.text_after) << c.place;
    }
}

TEST_F(StoryPictures, FreePicturesDrawRotatedAboutTheirCentreOrPlainlyAndNotWhenOnlyLoaded) {
    // Picture p is 20 by 10 and picture q is 10 by 10.
    put_file("adv/p.bmp", solid_picture(20, 10, 0x00FF00));
    put_file("adv/q.bmp", solid_picture(10, 10, 0xFF0000));
    // Picture 1 twice its size about the centre of (100, 50)..(120, 60); picture
    // 7 plainly at (300, 300) at half strength; picture 8 loaded only.
    set_script(
        "@@fgc 1 0 p.bmp;@@fdr 1 100 50 200 0 0 255 0 0 @@fgc 7 0 q.bmp;@@fdr 7 300 300 100 0 0 128 1 1 "
        "@@fgc 8 0 q.bmp;" +
        kana(10));
    // The first tick runs the commands after drawing, and the second draws their result.
    tick();
    tick();
    // The centre of a 20 by 10 picture at (100, 50) is (100 + 10, 50 + 5).
    EXPECT_EQ(story_state.foreground_pictures[1].x, 110);
    EXPECT_EQ(story_state.foreground_pictures[1].y, 55);
    // At scale 200 the picture covers 40 by 20 about (110, 55), which is x 90..129 and y 45..64,
    // so (131, 55) and (110, 44) lie just outside it.
    EXPECT_EQ(pixel(90, 45), 0x00FF00u);
    EXPECT_EQ(pixel(129, 64), 0x00FF00u);
    EXPECT_EQ(pixel(131, 55), 0u);
    EXPECT_EQ(pixel(110, 44), 0u);
    // A blend value of 128 on pure red should leave the red channel near half of 0xFF.
    const uint32_t half = pixel(305, 305);
    EXPECT_GT(half >> 16, 0x70u);
    EXPECT_LT(half >> 16, 0x90u);
    EXPECT_EQ(pixel(0, 0), 0u);  // picture 8 is not drawn
    // Slots 1, 7 and 8 each hold their own picture, even though 7 and 8 load the same file.
    EXPECT_EQ(pictures_held(), 3);
}

TEST_F(StoryPictures, ReplacedAndDeletedPicturesAreReleased) {
    put_file("adv/a.bmp", solid_picture(4, 4, 0xFF0000));
    put_file("adv/b.bmp", solid_picture(4, 4, 0x00FF00));
    // The expected counts follow this order: a replace keeps one picture, a delete frees it, and a
    // second delete of an empty slot changes nothing.
    const std::vector<std::string> commands = {"@@fgc 3 0 a.bmp;", "@@fdr 3 0 0 100 0 0 255 1 0 ",
                                               "@@fgc 3 0 b.bmp;", "@@fgd 3 ",
                                               "@@fgd 3 ",         "@@lb a.bmp;",
                                               "@@lb b.bmp;",      "@@l_face a.bmp;",
                                               "@@l_face b.bmp;"};
    std::string script;
    std::vector<int> command_ends;
    for (const std::string& c : commands) {
        script += c;
        // command_ends records the offset just after each command, and the single kana after it
        // keeps the next command out of the same step.
        command_ends.push_back(static_cast<int>(script.size()));
        script += kana(1);
    }
    set_script(script);
    std::vector<int> held;
    for (size_t i = 0; i < commands.size(); ++i) {
        while (story_state.script_state.script_pos < command_ends[i]) step();
        held.push_back(pictures_held());
        if (i == 2) {
            EXPECT_EQ(static_cast<int>(story_state.foreground_pictures[3].state),
                      1);  // loaded anew: not drawn until placed
            EXPECT_STREQ(story_state.foreground_pictures[3].picture_path, "adv\\b.bmp");
        }
        if (i == 3) {
            const ForegroundPicture& p = story_state.foreground_pictures[3];
            EXPECT_EQ(static_cast<int>(p.state), 0);
            EXPECT_EQ(p.picture, ImageHandle::unset);
            EXPECT_EQ(p.scale, 0);
            EXPECT_EQ(p.blend_param, 0);
            EXPECT_STREQ(p.picture_path, "");
        }
    }
    // Background and window each hold one picture on top of slot 3's: "lb b" replaces "lb a", and
    // "l_face b" replaces "l_face a".
    EXPECT_EQ(held, (std::vector<int>{1, 1, 1, 0, 0, 1, 1, 2, 2}));
    EXPECT_STREQ(story_state.story_background.bg_path, "adv\\b.bmp");
    EXPECT_STREQ(story_state.story_background.window_path, "adv\\b.bmp");
}

TEST_F(StoryPictures, TheBackgroundIsDrawnFirstAtTheShakeOffsets) {
    // The picture is 800 by 600, larger than the screen, so every visible pixel is covered before
    // the shake.
    put_file("adv/bg.bmp", solid_picture(800, 600, 0x0000FF));
    set_script("@@lb bg.bmp;" + kana(10));
    tick();
    tick();
    EXPECT_EQ(pixel(0, 0), 0x0000FFu);
    // With offsets (24, −3), column 23 lies left of the picture, and the bottom edge moves up to
    // row 600 − 3 − 1 = 596.
    story_state.story_background.bg_offset_x = 24;
    story_state.story_background.bg_offset_y = -3;
    tick();
    EXPECT_EQ(pixel(23, 10), 0u);
    EXPECT_EQ(pixel(24, 10), 0x0000FFu);
    EXPECT_EQ(pixel(30, 596), 0x0000FFu);
    EXPECT_EQ(pixel(30, 597), 0u);
}

// Frame shown at each tick after "bg_anime", by its number ("-" for none).
std::vector<std::string> flip_book_frames(int ticks) {
    std::vector<std::string> shown;
    for (int i = 0; i < ticks; ++i) {
        tick();
        // A path such as "adv\\an\\f2.png" is reduced to "2.png", the digit before the dot plus
        // the extension; an empty path counts as no frame.
        const std::string path = story_state.story_background.bg_picture_path;
        const size_t dot = path.rfind('.');
        shown.push_back(path.empty() ? "-" : path.substr(dot - 1, 1) + path.substr(dot));
    }
    return shown;
}

TEST_F(StoryPictures, TheBackgroundFlipBookPlaysItsPassesAndStaysOnTheLastFrame) {
    // Four png frames and only two jpg frames exist, so format 1 runs out after f1.
    for (int i = 0; i < 4; ++i)
        put_file("adv/an/f" + std::to_string(i) + ".png", solid_picture(8, 8, 0x101010 * (i + 1)));
    for (int i = 0; i < 2; ++i) put_file("adv/an/f" + std::to_string(i) + ".jpg", solid_picture(8, 8, 0xFFFFFF));
    struct Case {
        std::string command;
        std::vector<std::string> frames;
    } cases[] = {
        {"@@bg_anime an\\f;1;2;0;",
         {"0.png", "1.png", "2.png", "3.png", "0.png", "1.png", "2.png", "3.png", "3.png", "3.png", "3.png"}},
        {"@@bg_anime an\\f;-5;1;0;",  // an interval of 0 or less is every tick
         {"0.png", "1.png", "2.png", "3.png", "3.png", "3.png", "3.png", "3.png", "3.png", "3.png", "3.png"}},
        {"@@bg_anime an\\f;2;1;1;",  // every second tick; format 1: ".jpg"
         {"0.jpg", "0.jpg", "1.jpg", "1.jpg", "1.jpg", "1.jpg", "1.jpg", "1.jpg", "1.jpg", "1.jpg", "1.jpg"}},
        {"@@bg_anime an\\f;1;0;0;", {"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {"@@bg_anime an\\f;1;-1;1;",  // endless
         {"0.jpg", "1.jpg", "0.jpg", "1.jpg", "0.jpg", "1.jpg", "0.jpg", "1.jpg", "0.jpg", "1.jpg", "0.jpg"}},
    };
    for (const Case& c : cases) {
        release_scene_pictures();
        story_test::reset_story_engine();
        // The tick counter is zeroed so that the interval timing starts alike in every case.
        story_state.story_presentation.story_tick = 0;
        set_script(c.command + kana(40));
        tick();  // the command runs after this tick's drawing
        EXPECT_TRUE(story_state.story_background.bg_anime_active);
        // substr(size − 2, 1) takes the character just before the closing ";", which is the
        // command's last value.
        EXPECT_STREQ(story_state.story_background.bg_path, c.command.substr(c.command.size() - 2, 1).c_str());
        EXPECT_EQ(flip_book_frames(11), c.frames) << c.command;
        EXPECT_LE(pictures_held(), 1) << c.command;  // each frame replaces the one before
    }
}

TEST_F(StoryPictures, ALoadedBackgroundStopsTheFlipBook) {
    for (int i = 0; i < 4; ++i) put_file("adv/f" + std::to_string(i) + ".png", solid_picture(8, 8, 0x808080));
    put_file("adv/bg.bmp", solid_picture(8, 8, 0x0000FF));
    // The endless flip-book runs until "lb" loads a background two kana later.
    set_script("@@bg_anime f;1;-1;0;" + kana(2) + "@@lb bg.bmp;" + kana(20));
    // Four ticks are enough to reach "lb" past the two kana.
    ticks(4);
    EXPECT_FALSE(story_state.story_background.bg_anime_active);
    ticks(3);
    // After the flip-book stops, the loaded background stays in place and is the only picture
    // held.
    EXPECT_STREQ(story_state.story_background.bg_picture_path, "adv\\bg.bmp");
    EXPECT_EQ(pictures_held(), 1);
}

}  // namespace
