// The memory budget of the pictures: a picture that would pass it first drops
// the decoded pictures asked for longest ago (read and decoded again when next
// drawn, the same pixels), and when that is not enough it is refused, logged
// "over the memory budget", while the game draws on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/diagnostics_log.h"
#include "platform/draw_list.h"
#include "platform/image_codec.h"
#include "platform/picture_store.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/scratch_folder.h"

namespace {

class PictureBudget : public scratch::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        saved_screen_ = test_screen();
        saved_deferred_ = drawing_deferred();
        set_drawing_deferred(false);  // drawn at once: no recorded draw holds a picture
        set_test_screen(16, 16, 0);
        std::string error;
        ASSERT_TRUE(open_diagnostics_log("pictures.log", error)) << error;
    }
    void TearDown() override {
        for (ImageHandle h : {a_, b_, c_, huge_}) FreeImage(h, 0);
        close_diagnostics_log();
        picture_store().budget = kPictureMemoryBudget;
        set_test_screen(saved_screen_);
        set_drawing_deferred(saved_deferred_);
        ScratchFolderTest::TearDown();
    }
    // A width x height PNG of one colour.
    static void put_png(const char* path, int width, int height, uint8_t shade) {
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, shade);
        ASSERT_TRUE(write_png_rgb(path, width, height, rgb.data()));
    }
    static uint16_t drawn(ImageHandle h) {
        EXPECT_EQ(DrawImage(0, 0, h, Transparency::opaque), 0);
        return test_screen().pixels[0];
    }

    Surface565 saved_screen_;
    bool saved_deferred_ = false;
    ImageHandle a_ = ImageHandle::none, b_ = ImageHandle::none, c_ = ImageHandle::none, huge_ = ImageHandle::none;
};

TEST_F(PictureBudget, PicturesNotDrawnLatelyAreDroppedAndDecodedAgain) {
    put_png("a.png", 100, 100, 40);  // 40,000 bytes decoded each
    put_png("b.png", 100, 100, 120);
    put_png("c.png", 100, 100, 200);
    put_png("huge.png", 200, 200, 90);  // 160,000 bytes: more than the whole budget
    picture_store().budget = 100000;
    a_ = LoadImageFile("a.png", 0);
    b_ = LoadImageFile("b.png", 0);
    c_ = LoadImageFile("c.png", 0);
    ASSERT_NE(c_, ImageHandle::none);
    const uint16_t a_colour = drawn(a_);
    const uint16_t b_colour = drawn(b_);
    EXPECT_NE(a_colour, b_colour);
    EXPECT_LE(picture_store().charged_bytes, picture_store().budget);
    const uint16_t c_colour = drawn(c_);  // a, drawn longest ago, makes room
    EXPECT_LE(picture_store().charged_bytes, picture_store().budget);
    EXPECT_EQ(drawn(a_), a_colour);  // read and decoded again; b makes room
    EXPECT_EQ(drawn(c_), c_colour);
    EXPECT_EQ(drawn(b_), b_colour);
    EXPECT_LE(picture_store().charged_bytes, picture_store().budget);

    huge_ = LoadImageFile("huge.png", 0);
    ASSERT_NE(huge_, ImageHandle::none);  // its header is fine
    EXPECT_EQ(DrawImage(0, 0, huge_, Transparency::opaque), -1);
    EXPECT_EQ(drawn(a_), a_colour);  // the game draws on
    for (ImageHandle* h : {&a_, &b_, &c_, &huge_}) {
        FreeImage(*h, 0);
        *h = ImageHandle::none;
    }
    EXPECT_EQ(picture_store().charged_bytes, 0u);
    close_diagnostics_log();
    const std::string log = file_bytes("pictures.log");
    EXPECT_NE(log.find("huge.png: not loaded: over the memory budget for pictures"), std::string::npos) << log;
    EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
}

}  // namespace
