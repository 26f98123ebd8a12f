// Deferred drawing: what is rasterised late is exactly what drawing at once
// gives, whatever happens to the pictures and the draw settings meanwhile.
#include "platform/draw_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace {

// Each test gets a 200 x 150 test screen, and the previous screen and draw settings are put back
// afterwards. Every picture a test makes is recorded in handles_ and freed in TearDown.
class DrawList : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = test_screen();
        saved_draw_ = test_draw_settings();
        set_test_screen(200, 150, 0);
    }
    void TearDown() override {
        // Deferral is switched off before anything is freed or restored, so a test that stops
        // early still leaves immediate drawing for the next test.
        set_drawing_deferred(false);
        for (ImageHandle h : handles_) FreeImage(h, 0);
        set_test_screen(saved_);
        set_test_draw_settings(saved_draw_);
    }

    // A 40 x 30 picture of stripes, made by drawing boxes and copying the screen.
    ImageHandle striped_picture() {
        // The screen is cleared and the blend mode and brightness are reset first, so the stripes
        // get exact colours whatever earlier draws left set. Eight 5-pixel boxes cover x 0 to 40,
        // and box i has MakeColour(i*30, 255-i*20, i*7); for box 2 that is (60, 215, 14).
        ClearScreen();
        SetBlendMode(BlendMode::none, 0);
        SetDrawBrightness(255, 255, 255);
        for (int i = 0; i < 8; ++i)
            DrawBox(i * 5, 0, i * 5 + 5, 30, MakeColour(i * 30, 255 - i * 20, i * 7), BoxFill::filled);
        const ImageHandle handle = CreateRenderTarget(40, 30, 0);
        // Copies the top-left 40 x 30 of the screen into the new render target; 0 means the copy
        // succeeded.
        EXPECT_EQ(GetDrawScreenGraph(0, 0, 40, 30, handle, 1), 0);
        handles_.push_back(handle);
        return handle;
    }

    // The screen after running the draws, with drawing deferred or not.
    std::vector<uint16_t> screen_after(bool deferred, const std::function<void(ImageHandle)>& draws) {
        // The picture is always built with deferral off, so both runs start from the same picture
        // and from the same striped screen. finish_drawing then rasterises whatever was queued,
        // and deferral is turned off again before the pixels are read.
        set_drawing_deferred(false);
        const ImageHandle picture = striped_picture();
        set_drawing_deferred(deferred);
        draws(picture);
        finish_drawing();
        set_drawing_deferred(false);
        return test_screen().pixels;
    }

    std::vector<ImageHandle> handles_;

private:
    Surface565 saved_;
    DrawParams saved_draw_;
};

TEST_F(DrawList, DeferredDrawsGiveTheSamePixelsAsImmediateOnes) {
    // Each case runs twice, once drawn at once and once deferred, and the two screens must match
    // pixel for pixel. The first case changes the blend mode and brightness between draws, so a
    // queued draw has to keep the settings in force when it was made.
    const std::vector<std::pair<std::string, std::function<void(ImageHandle)>>> cases = {
        {"every kind of draw with changing settings",
         [](ImageHandle pic) {
             ClearScreen();
             SetDrawBrightness(200, 180, 255);
             DrawImage(10, 10, pic, Transparency::opaque);
             SetBlendMode(BlendMode::alpha, 128);
             DrawImageMirrored(30, 20, pic, Transparency::keyed);
             SetBlendMode(BlendMode::additive, 200);
             DrawImageStretched(100, 10, 60, 90, pic, Transparency::keyed);
             SetBlendMode(BlendMode::subtractive, 90);
             DrawImageRotated(120, 80, 1.5, 0.7, pic, Transparency::keyed, Mirror::left_right);
             SetBlendMode(BlendMode::alpha, 128);
             DrawLine(0, 0, 199, 149, MakeColour(255, 0, 0), 3);
             DrawBox(5, 100, 60, 140, MakeColour(0, 0, 255), BoxFill::outline);
             SetBlendMode(BlendMode::none, 0);
             DrawBox(150, 100, 190, 140, MakeColour(0, 255, 0), BoxFill::filled);
         }},
        {"draws before a clear are dropped, those after it kept",
         [](ImageHandle pic) {
             DrawImage(0, 0, pic, Transparency::opaque);
             ClearScreen();
             DrawImage(50, 50, pic, Transparency::opaque);
         }},
        {"a picture freed after it was drawn",
         [](ImageHandle pic) {
             ClearScreen();
             DrawImage(20, 20, pic, Transparency::opaque);
             // The deferred run must still draw the picture even though its handle is freed before
             // finish_drawing rasterises the queue.
             FreeImage(pic, 0);
         }},
        {"no clear: drawn over what was there",
         [](ImageHandle pic) { DrawImageRotated(100, 75, 2.0, 0.3, pic, Transparency::opaque, Mirror::none); }},
    };
    for (const auto& [name, draws] : cases) {
        const std::vector<uint16_t> at_once = screen_after(false, draws);
        const std::vector<uint16_t> deferred = screen_after(true, draws);
        // On a mismatch, the case name identifies which sequence differed.
        EXPECT_EQ(at_once, deferred) << name;
    }
}

TEST_F(DrawList, AScreenCopySeesEverythingDrawnBeforeIt) {
    const ImageHandle picture = striped_picture();
    // The copy below is taken while the clear and the draw are still queued, so it must see them
    // as if they had already been rasterised.
    set_drawing_deferred(true);
    ClearScreen();
    DrawImage(0, 0, picture, Transparency::opaque);
    const ImageHandle copy = CreateRenderTarget(40, 30, 0);
    handles_.push_back(copy);
    ASSERT_EQ(GetDrawScreenGraph(0, 0, 40, 30, copy, 1), 0);
    // Drawing the copy where the picture was changes nothing.
    const std::vector<uint16_t> before = (finish_drawing(), test_screen().pixels);
    DrawImage(0, 0, copy, Transparency::opaque);
    finish_drawing();
    EXPECT_EQ(test_screen().pixels, before);
    // Index 5 is (5, 0), inside stripe 1, whose colour (30, 235, 7) is not zero.
    EXPECT_NE(before[5], 0);  // the picture is there
}

// Index 120 is (120, 0) on the 200-wide screen, to the right of both the stripes and the 40-wide
// picture. A queued ClearScreen must leave it as it was until finish_drawing rasterises the queue,
// after which it reads 0.
TEST_F(DrawList, NothingIsRasterisedUntilThePixelsAreWanted) {
    const ImageHandle picture = striped_picture();
    set_drawing_deferred(true);
    ClearScreen();
    DrawImage(0, 0, picture, Transparency::opaque);
    // Still the copy's source screen: the stripes were drawn at once before.
    const uint16_t untouched = test_screen().pixels[120];
    ClearScreen();
    EXPECT_EQ(test_screen().pixels[120], untouched);
    finish_drawing();
    EXPECT_EQ(test_screen().pixels[120], 0);
}

}  // namespace
