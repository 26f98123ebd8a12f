// The gallery driven directly: its mouse boxes, what a release, Z and Space
// choose, the scene of every entry, and where each highlight is drawn.
#include "screens/gallery.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/draw_list.h"
#include "platform/headless.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "shell/shared/game_state.h"
#include "story/engine/story_start.h"
#include "tests/story/story_test_support.h"
#include "tests/support/scratch_folder.h"
#include "story/engine/story_state.h"

namespace {

struct Rgb {
    int r, g, b;
};

// Colours that survive the 5-6-5 screen unchanged, one per picture.
constexpr Rgb page_colours[3] = {{0x20, 0x40, 0x80}, {0x40, 0x80, 0x20}, {0x80, 0x20, 0x40}};
// Indexed by element number minus one, in the order SetUp writes the button pictures: mov, adv,
// pic, back. The values 0xF8 and 0xFC fill only the bits a 5-6-5 pixel keeps.
constexpr Rgb button_colours[4] = {{0xF8, 0x00, 0x00}, {0x00, 0xFC, 0x00}, {0x00, 0x00, 0xF8}, {0xF8, 0xFC, 0x00}};
constexpr Rgb frame_colour = {0xF8, 0xFC, 0xF8};
// Every highlight picture is this size, so one drawn highlight covers exactly 144 pixels, which
// the drawing test counts.
constexpr int highlight_size = 12;

// One box per element, from the element table: x1, x2, y1, y2, then the
// highlight's top-left.
struct Box {
    int element;
    // Both edges are inside the box: x1 and x2, y1 and y2 are all hit.
    int x1, x2, y1, y2;
    int draw_x, draw_y;
};

// Elements 1 to 3 switch to pages 1 to 3, element 4 goes back, and elements 5 to 22 are the 18
// entries of a page. On page p, element e plays scene 18*(p-1)+e-4, so three pages give scenes 1
// to 54.
std::vector<Box> element_boxes() {
    std::vector<Box> boxes = {
        {1, 621, 669, 11, 109, 620, 10},
        {2, 571, 619, 11, 109, 570, 10},
        {3, 521, 569, 11, 109, 520, 10},
        {4, 621, 669, 491, 589, 620, 490},
    };
    // Rows are 100 pixels apart, and each box is 89 pixels tall, for example 131 to 219.
    for (int row = 0; row < 4; ++row) {
        boxes.push_back({5 + row, 451, 569, 131 + 100 * row, 219 + 100 * row, 450, 130 + 100 * row});
    }
    for (int row = 0; row < 5; ++row) {
        boxes.push_back({9 + row, 321, 439, 61 + 100 * row, 149 + 100 * row, 320, 60 + 100 * row});
        boxes.push_back({14 + row, 191, 309, 61 + 100 * row, 149 + 100 * row, 190, 60 + 100 * row});
    }
    for (int row = 0; row < 4; ++row) {
        // In this column the highlight is drawn 29 pixels below the box top (90 against 61), not
        // one pixel above and left as in the others.
        boxes.push_back({19 + row, 61, 179, 61 + 100 * row, 149 + 100 * row, 60, 90 + 100 * row});
    }
    return boxes;
}

class GalleryTest : public scratch::ScratchFolderTest {
protected:
    // The scratch folder comes first so the pictures are written into it. load_gallery comes last
    // because it loads those pictures.
    void SetUp() override {
        ScratchFolderTest::SetUp();
        reset_game_state();
        game.game_mode = mode_gallery;
        use_headless_platform(HeadlessConfig{});
        ASSERT_EQ(InitPlatform(), 0);
        SetDrawBrightness(255, 255, 255);
        SetBlendMode(BlendMode::none, 0);
        // The pages cover the whole 800 by 600 screen, so every pixel that is not a highlight
        // shows the page colour.
        const char* pages[3] = {"adv/bg/gly01.jpg", "adv/bg/gly02.jpg", "adv/bg/gly03.jpg"};
        for (int k = 0; k < 3; ++k) put_picture(pages[k], 800, 600, page_colours[k]);
        const char* buttons[4] = {"adv/bar/mov.png", "adv/bar/adv.png", "adv/bar/pic.png", "adv/bar/back.png"};
        for (int k = 0; k < 4; ++k) {
            put_picture(buttons[k], highlight_size, highlight_size, button_colours[k]);
        }
        put_picture("adv/bar/gly_sl.png", highlight_size, highlight_size, frame_colour);
        load_gallery(state);
    }

    void TearDown() override {
        ShutdownPlatform();
        reset_game_state();
        ScratchFolderTest::TearDown();
    }

    // A solid picture; PNG content under any of the names, as the loader goes by signature.
    static void put_picture(const std::string& path, int width, int height, Rgb colour) {
        std::vector<uint8_t> rgb;
        for (int i = 0; i < width * height; ++i) {
            rgb.push_back(static_cast<uint8_t>(colour.r));
            rgb.push_back(static_cast<uint8_t>(colour.g));
            rgb.push_back(static_cast<uint8_t>(colour.b));
        }
        put_file(path, "");
        ASSERT_TRUE(write_png_rgb(path, width, height, rgb.data())) << path;
    }

    // One gallery frame with this mouse, left button and Z hold counter.
    void frame(int x, int y, bool left, int z_hold = 0, int space_hold = 0) {
        set_test_mouse(x, y, left ? 1 : 0);
        game.key_hold_frames[scan_z] = z_hold;
        game.key_hold_frames[scan_space] = space_hold;
        update_gallery(state);
    }

    // A click: pressed at one frame, released at the next, both at (x, y).
    void click(int x, int y) {
        frame(x, y, true);
        frame(x, y, false);
    }

    static uint16_t pixel(int x, int y) {
        // Every read rasterises the recorded draws first, so a pixel read right after draw_gallery
        // sees what it drew.
        finish_drawing();  // the recorded draws rasterised
        const Surface565& s = test_screen();
        return s.pixels[static_cast<size_t>(y) * s.width + x];
    }
    static uint16_t packed(Rgb c) { return pack_565(c.r, c.g, c.b); }

    story_test::PlatformDrawGuard draw_guard;
    GalleryState state;
};

TEST_F(GalleryTest, StartsOnPageOneWithTheFirstEntryHighlighted) {
    EXPECT_EQ(state.page, 1);
    // Element 5 is the first entry, and (450, 130) is where its highlight is drawn.
    EXPECT_EQ(state.hover_item, 5);
    EXPECT_EQ(state.left_was_down, 0);
    draw_gallery(state);
    EXPECT_EQ(pixel(799, 599), packed(page_colours[0]));
    EXPECT_EQ(pixel(450, 130), packed(frame_colour));
}

TEST_F(GalleryTest, EveryBoxIsInclusiveAndOutsideAllBoxesTheHighlightStays) {
    for (const Box& b : element_boxes()) {
        const int inside[4][2] = {{b.x1, b.y1}, {b.x2, b.y1}, {b.x1, b.y2}, {b.x2, b.y2}};
        for (const auto& point : inside) {
            // The hover is set first to a different element (7, or 8 for element 7's own box), so
            // a box that failed to take the hover would show.
            state.hover_item = b.element == 7 ? 8 : 7;
            frame(point[0], point[1], false);
            EXPECT_EQ(state.hover_item, b.element) << point[0] << "," << point[1];
        }
        // Just outside each edge lies no other box either.
        const int outside[4][2] = {{b.x1 - 1, b.y1}, {b.x2 + 1, b.y2}, {b.x1, b.y1 - 1}, {b.x2, b.y2 + 1}};
        for (const auto& point : outside) {
            // Here the hover starts on the box's own element, and a point that hits no box must
            // leave it unchanged.
            state.hover_item = b.element;
            frame(point[0], point[1], false);
            EXPECT_EQ(state.hover_item, b.element) << point[0] << "," << point[1];
        }
    }
    EXPECT_EQ(game.game_mode, mode_gallery);  // hovering alone chooses nothing
}

TEST_F(GalleryTest, EachHighlightIsDrawnAtItsPlaceAndOnlyThatOne) {
    for (const Box& b : element_boxes()) {
        state.hover_item = b.element;
        ClearScreen();
        draw_gallery(state);
        // Elements 1 to 4 show their own button picture; every entry shares the frame picture.
        const uint16_t colour = packed(b.element <= 4 ? button_colours[b.element - 1] : frame_colour);
        const uint16_t page = packed(page_colours[0]);
        int highlighted = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) highlighted += pixel(x, y) != page;
        }
        // Exactly 144 pixels that differ from the page means one highlight and nothing else was
        // drawn.
        EXPECT_EQ(highlighted, highlight_size * highlight_size) << "element " << b.element;
        EXPECT_EQ(pixel(b.draw_x, b.draw_y), colour) << "element " << b.element;
        EXPECT_EQ(pixel(b.draw_x + highlight_size - 1, b.draw_y + highlight_size - 1), colour);
    }
}

TEST_F(GalleryTest, AReleaseChoosesTheElementHighlightedLastWhereverTheMouseIs) {
    // (200, 170) lies in x 191 to 309 and y 161 to 249, which is element 15, entry 15-4=11.
    frame(200, 170, true);  // element 15 (entry 11), pressed
    frame(200, 170, true);  // held
    EXPECT_EQ(game.game_mode, mode_gallery);
    // The release chooses by the hover, and (5, 5) hits no box, so the hover stays on 15.
    frame(5, 5, true);  // dragged off every box
    EXPECT_EQ(state.hover_item, 15);
    frame(5, 5, false);  // released: entry 11 of page 1
    EXPECT_EQ(game.game_mode, mode_story);
    EXPECT_EQ(story_state.story_number, 11);
    EXPECT_TRUE(story_state.gallery_replay);
    EXPECT_EQ(state.left_was_down, 0);
}

TEST_F(GalleryTest, ZAndSpaceChooseOnTheirPressFrameOnly) {
    struct Case {
        int z_hold, space_hold;
        bool chosen;
    } cases[] = {{1, 0, true}, {0, 1, true}, {2, 0, false}, {0, 2, false}, {5, 5, false}};
    for (const Case& c : cases) {
        // A chosen case switches the mode to story, so each case starts again from the gallery on
        // page 1.
        game.game_mode = mode_gallery;
        state.page = 1;
        // (0, 0) hits no box, so the choice is the current hover, the first entry left by SetUp.
        frame(0, 0, false, c.z_hold, c.space_hold);
        EXPECT_EQ(game.game_mode, c.chosen ? mode_story : mode_gallery) << c.z_hold << "," << c.space_hold;
    }
}

// A worked case: page 2 at (400, 300) is element 11 (x 321 to 439, row 2), so entry 7, and 18+7
// gives scene 25. Page 0 gives scene 37, the first scene of page 3.
TEST_F(GalleryTest, EntriesCountRightToLeftTopToBottomAcrossThePages) {
    struct Case {
        int page;
        int x, y;  // a point in the entry's box
        int scene;
    } cases[] = {
        {1, 500, 150, 1},  {1, 500, 500, 4},  {1, 400, 100, 5},  {1, 250, 500, 14}, {1, 100, 100, 15},
        {1, 100, 400, 18}, {2, 500, 150, 19}, {2, 400, 300, 25}, {2, 100, 400, 36}, {3, 500, 150, 37},
        {3, 100, 400, 54}, {0, 500, 150, 37},  // a page out of range counts as the third
    };
    for (const Case& c : cases) {
        game.game_mode = mode_gallery;
        state.page = c.page;
        click(c.x, c.y);
        EXPECT_EQ(game.game_mode, mode_story) << c.scene;
        EXPECT_EQ(story_state.story_number, c.scene);
        EXPECT_TRUE(story_state.gallery_replay);
        EXPECT_EQ(state.page, c.page);  // the page is kept for the return
    }
}

TEST_F(GalleryTest, PageButtonsShowTheirPageAndKeepTheirHighlight) {
    click(530, 50);  // page 3
    EXPECT_EQ(state.page, 3);
    EXPECT_EQ(state.hover_item, 3);
    // The release chooses whatever was highlighted last, and that is still the page 3 button.
    click(750, 300);  // empty space: the page 3 button again
    EXPECT_EQ(state.page, 3);
    EXPECT_EQ(state.hover_item, 3);
    draw_gallery(state);
    EXPECT_EQ(pixel(799, 599), packed(page_colours[2]));
    EXPECT_EQ(pixel(520, 10), packed(button_colours[2]));

    click(580, 50);  // page 2
    EXPECT_EQ(state.page, 2);
    ClearScreen();
    draw_gallery(state);
    EXPECT_EQ(pixel(799, 599), packed(page_colours[1]));
    EXPECT_EQ(game.game_mode, mode_gallery);
}

TEST_F(GalleryTest, BackReturnsToTheTitleOnPageOneKeepingItsHighlight) {
    click(530, 50);
    // Back from page 3 resets the page to 1 but keeps the back button (element 4) highlighted.
    click(650, 550);
    EXPECT_EQ(game.game_mode, mode_title);
    EXPECT_EQ(state.page, 1);
    EXPECT_EQ(state.hover_item, 4);
    draw_gallery(state);
    EXPECT_EQ(pixel(799, 599), packed(page_colours[0]));
    EXPECT_EQ(pixel(620, 490), packed(button_colours[3]));
}

TEST_F(GalleryTest, LoadingAgainStartsOverAndMissingPicturesDrawNothing) {
    click(530, 50);
    // Reloading resets the page, the hover and a stale button state.
    state.left_was_down = 1;
    load_gallery(state);
    EXPECT_EQ(state.page, 1);
    EXPECT_EQ(state.hover_item, 5);
    EXPECT_EQ(state.left_was_down, 0);

    // Without the pictures, both handles are none and nothing is drawn. The boxes do not depend on
    // the pictures, so page and back clicks still work.
    std::filesystem::remove_all("adv");
    load_gallery(state);
    EXPECT_EQ(state.page_picture, ImageHandle::none);
    EXPECT_EQ(state.entry_frame, ImageHandle::none);
    ClearScreen();
    draw_gallery(state);
    EXPECT_EQ(pixel(799, 599), 0);
    EXPECT_EQ(pixel(450, 130), 0);
    click(580, 50);  // a page whose picture is missing
    EXPECT_EQ(state.page, 2);
    click(650, 550);
    EXPECT_EQ(game.game_mode, mode_title);
}

}  // namespace
