// Loading pictures by handle: a file that is no picture, or whose header the
// decoder refuses, gives -1 at once; the pixel data is decoded at the
// picture's first use, with the colour key in force when it was loaded, and a
// picture whose data then fails is refused everywhere, as a failed load is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/diagnostics_log.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/support/scratch_folder.h"

namespace {

class PictureLoading : public scratch::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        saved_screen_ = test_screen();
        saved_draw_ = test_draw_settings();
        saved_key_ = test_colour_key();
        set_test_screen(8, 4, 0);
        std::string error;
        ASSERT_TRUE(open_diagnostics_log("pictures.log", error)) << error;
    }
    void TearDown() override {
        for (ImageHandle h : handles_) FreeImage(h, 0);
        close_diagnostics_log();
        set_test_screen(saved_screen_);
        set_test_draw_settings(saved_draw_);
        set_test_colour_key(saved_key_);
        ScratchFolderTest::TearDown();
    }

    ImageHandle load(const char* path) {
        const ImageHandle handle = LoadImageFile(path, 0);
        if (handle_number(handle) > 0) handles_.push_back(handle);
        return handle;
    }

    // A 2 x 1 PNG: a pure green pixel, then a red one.
    static std::string green_red_png() {
        const uint8_t rgb[6] = {0, 255, 0, 255, 0, 0};
        EXPECT_TRUE(write_png_rgb("made.png", 2, 1, rgb));
        return file_bytes("made.png");
    }

    // The log so far, with the summary written by closing it.
    static std::string log_text() {
        close_diagnostics_log();
        std::ifstream in("pictures.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    std::vector<ImageHandle> handles_;

private:
    Surface565 saved_screen_;
    DrawParams saved_draw_;
    int32_t saved_key_ = -1;
};

TEST_F(PictureLoading, FilesThatAreNoPictureFailAtLoad) {
    const std::string png = green_red_png();
    put_file("gra/cut.png", png.substr(0, 20));  // the header chunk cut short
    put_file("gra/text.png", "not a picture");
    EXPECT_EQ(load("gra\\cut.png"), ImageHandle::none);
    EXPECT_EQ(load("gra\\text.png"), ImageHandle::none);
    EXPECT_EQ(load("gra\\missing.png"), ImageHandle::none);
    const std::string log = log_text();
    EXPECT_NE(log.find("gra\\cut.png: cannot decode: a damaged or unsupported PNG picture"), std::string::npos) << log;
    EXPECT_NE(log.find("gra\\text.png: cannot decode: not a PNG, JPEG or BMP picture"), std::string::npos) << log;
}

TEST_F(PictureLoading, DataThatFailsLaterIsRefusedEverywhereAndLoggedOnce) {
    const std::string png = green_red_png();
    // The signature, the header chunk and the start of the pixel data's chunk.
    put_file("gra/body.png", png.substr(0, 8 + 25 + 8 + 2));
    const ImageHandle handle = load("gra\\body.png");
    ASSERT_GT(handle_number(handle), 0);
    EXPECT_EQ(count(log_text(), "cannot decode"), 0);  // nothing decoded yet
    std::string error;
    ASSERT_TRUE(open_diagnostics_log("pictures.log", error)) << error;

    int w = 5, h = 5;
    EXPECT_EQ(GetImageSize(handle, &w, &h), -1);
    EXPECT_EQ(DrawImage(0, 0, handle, Transparency::keyed), -1);
    EXPECT_EQ(DrawImageStretched(0, 0, 4, 4, handle, Transparency::keyed), -1);
    EXPECT_EQ(GetDrawScreenGraph(0, 0, 2, 1, handle, 0), -1);
    const std::string log = log_text();
    EXPECT_EQ(count(log, "gra\\body.png: cannot decode: a damaged or unsupported PNG picture"), 1) << log;
    EXPECT_EQ(FreeImage(handle, 0), 0);
    handles_.clear();
}

TEST_F(PictureLoading, TheColourKeyIsTheOneInForceAtLoad) {
    put_file("gra/keyed.png", green_red_png());
    SetTransparentColour(0, 255, 0);
    const ImageHandle keyed = load("gra\\keyed.png");
    SetTransparentColour(255, 0, 255);  // changed before the picture is first used
    const ImageHandle unkeyed = load("gra\\keyed.png");
    ASSERT_GT(handle_number(keyed), 0);
    ASSERT_GT(handle_number(unkeyed), 0);
    int w = 0, h = 0;
    ASSERT_EQ(GetImageSize(keyed, &w, &h), 0);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);

    SetBlendMode(BlendMode::none, 0);
    SetDrawBrightness(255, 255, 255);
    ClearScreen();
    ASSERT_EQ(DrawImage(0, 0, keyed, Transparency::keyed), 0);
    ASSERT_EQ(DrawImage(0, 1, unkeyed, Transparency::keyed), 0);
    const ImageHandle copy = CreateRenderTarget(2, 2, 0);
    ASSERT_GT(handle_number(copy), 0);
    handles_.push_back(copy);
    ASSERT_EQ(GetDrawScreenGraph(0, 0, 2, 2, copy, 0), 0);  // finishes the drawing
    const std::vector<uint16_t>& screen = test_screen().pixels;
    EXPECT_EQ(screen[0], 0x0000);  // the key's pixel was not drawn
    EXPECT_EQ(screen[1], 0xF800);
    EXPECT_EQ(screen[8], 0x07E0);  // loaded under another key: drawn
    EXPECT_EQ(screen[9], 0xF800);
}

TEST_F(PictureLoading, AFreedPictureThatWasNeverUsedGivesItsHandleBack) {
    put_file("gra/a.png", green_red_png());
    const ImageHandle first = LoadImageFile("gra\\a.png", 0);
    ASSERT_GT(handle_number(first), 0);
    EXPECT_EQ(FreeImage(first, 0), 0);
    EXPECT_EQ(FreeImage(first, 0), -1);
    EXPECT_EQ(GetImageSize(first, nullptr, nullptr), -1);
    EXPECT_EQ(load("gra\\a.png"), first);
}

}  // namespace
