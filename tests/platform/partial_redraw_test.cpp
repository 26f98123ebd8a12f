// Redrawing only where a frame's draws differ from the frame before gives,
// frame after frame, exactly the pixels of drawing every frame whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/draw_list.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace {

// The same linear congruential step as the sound noise; next returns the top 24 bits of the state,
// and in(lo, hi) picks from lo to hi inclusive, so in(0, 3) is next() % 4.
struct Rng {
    uint32_t state;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int in(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }
};

// A picture with every kind of alpha: clear, opaque and soft pixels.
std::shared_ptr<const Picture> make_picture(int w, int h, uint32_t seed, bool with_alpha) {
    auto p = std::make_shared<Picture>();
    p->width = w;
    p->height = h;
    Rng rng{seed};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t alpha = 255;
            if (with_alpha) {
                // Diagonal bands of seven: band 0 is clear, bands 1 to 3 opaque and 4 to 6 take a
                // random alpha; without alpha every pixel is opaque.
                const int band = (x + y) % 7;
                alpha = band == 0 ? 0 : (band < 4 ? 255 : rng.next() & 255);
            }
            // Alpha goes in the top byte above 24 random colour bits; the seed fixes the colours,
            // so each run builds the same picture.
            p->pixels.push_back(alpha << 24 | (rng.next() & 0xFFFFFF));
        }
    }
    return p;
}

DrawParams random_params(Rng& rng) {
    DrawParams d;
    d.blend_mode = rng.in(0, 3);
    // One time in four the blend strength is a full 255; brightness is set one time in three, else
    // left at the DrawParams default.
    d.blend_param = rng.in(0, 3) == 0 ? 255 : rng.in(0, 255);
    if (rng.in(0, 2) == 0) {
        d.bright_r = rng.in(0, 255);
        d.bright_g = rng.in(0, 255);
        d.bright_b = rng.in(0, 255);
    }
    return d;
}

DrawParams blend_params(int mode, int param) {
    DrawParams d;
    d.blend_mode = mode;
    d.blend_param = param;
    return d;
}

// Both runs draw into a 200 by 150 test screen; SetUp saves the screen and draw settings it
// replaces, and TearDown restores them with partial redraw on and drawing not deferred.
class PartialRedraw : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = test_screen();
        saved_draw_ = test_draw_settings();
        set_test_screen(200, 150, 0x1234);
        // Picture 0 is an opaque background the size of the screen; 1 to 4 are smaller, three of
        // them with alpha.
        pictures_ = {make_picture(200, 150, 1, false), make_picture(40, 30, 2, true), make_picture(64, 48, 3, true),
                     make_picture(17, 23, 4, false), make_picture(90, 20, 5, true)};
    }
    void TearDown() override {
        set_drawing_deferred(false);
        set_partial_redraw(true);
        set_test_screen(saved_);
        set_test_draw_settings(saved_draw_);
    }

    // The back buffer after each frame; frame(i) records frame i's draws.
    std::vector<std::vector<uint16_t>> frames_drawn(bool partial, int count, const std::function<void(int)>& frame) {
        // Deferral is off while the screen is filled, so whole and partial runs start from the
        // same pixels before the mode is set and deferral turned back on.
        set_drawing_deferred(false);
        fill_test_screen(0x1234);
        set_partial_redraw(partial);
        set_drawing_deferred(true);
        std::vector<std::vector<uint16_t>> shots;
        for (int i = 0; i < count; ++i) {
            frame(i);
            // Each frame's draws are finished before the back buffer is copied, one shot per
            // frame.
            finish_drawing();
            shots.push_back(test_screen().pixels);
        }
        set_drawing_deferred(false);
        return shots;
    }

    // Runs the frames both ways; every frame must match, and some must have
    // been drawn only in part.
    void expect_same_frames(int count, const std::function<void(int)>& frame) {
        const std::vector<std::vector<uint16_t>> whole = frames_drawn(false, count, frame);
        // A run that redrew every frame whole would match trivially, so the partial run must raise
        // the count of partial redraws.
        const int64_t partial_before = partial_redraw_count();
        const std::vector<std::vector<uint16_t>> partial = frames_drawn(true, count, frame);
        EXPECT_GT(partial_redraw_count(), partial_before) << "no frame was drawn in part";
        ASSERT_EQ(whole.size(), partial.size());
        for (size_t i = 0; i < whole.size(); ++i) {
            // The first differing frame stops the comparison, named by its index.
            ASSERT_TRUE(whole[i] == partial[i]) << "frame " << i << " differs";
        }
    }

    DrawOp image(int picture, int x, int y, bool transparent, const DrawParams& params, bool mirror = false) {
        DrawOp op;
        op.kind = DrawOpKind::image;
        // Index into pictures_; flag carries the mirror choice for a plain image.
        op.picture = pictures_[static_cast<size_t>(picture)];
        op.x1 = x;
        op.y1 = y;
        op.transparent = transparent;
        op.flag = mirror;
        op.params = params;
        return op;
    }

    DrawOp random_draw(Rng& rng) {
        DrawOp op;
        op.params = random_params(rng);
        op.transparent = rng.in(0, 3) != 0;
        // Pictures 1 to 4, never the background; positions reach past every edge, so draws get
        // clipped.
        op.picture = pictures_[static_cast<size_t>(rng.in(1, 4))];
        op.x1 = rng.in(-40, 210);
        op.y1 = rng.in(-30, 160);
        switch (rng.in(0, 4)) {
            case 0:
                op.kind = DrawOpKind::image;
                op.flag = rng.in(0, 1) != 0;
                break;
            case 1:
                op.kind = DrawOpKind::stretched;
                op.x2 = op.x1 + rng.in(-80, 80);
                op.y2 = op.y1 + rng.in(-60, 60);
                break;
            case 2:
                op.kind = DrawOpKind::rotated;
                // Scale from 0.1 to 3.0 and angle from -7 to 7.
                op.scale = rng.in(1, 30) / 10.0;
                op.angle = rng.in(-700, 700) / 100.0;
                op.flag = rng.in(0, 1) != 0;
                break;
            case 3:
                op.kind = DrawOpKind::line;
                // Lines and boxes draw no picture, so it is dropped.
                op.picture.reset();
                op.x2 = rng.in(-20, 220);
                op.y2 = rng.in(-20, 170);
                op.thickness = rng.in(1, 6);
                op.colour = rng.next();
                break;
            default:
                op.kind = DrawOpKind::box;
                op.picture.reset();
                op.x2 = op.x1 + rng.in(-60, 60);
                op.y2 = op.y1 + rng.in(-50, 50);
                op.flag = rng.in(0, 1) != 0;
                op.colour = rng.next();
                break;
        }
        return op;
    }

    std::vector<std::shared_ptr<const Picture>> pictures_;

private:
    Surface565 saved_;
    DrawParams saved_draw_;
};

TEST_F(PartialRedraw, AStoryScene_GlidingPictureAndTextRevealedACharacterAFrame) {
    const DrawParams plain;
    expect_same_frames(60, [&](int i) {
        ClearScreen();
        submit_draw(image(0, 0, 0, false, plain));
        // Picture 2 slides 7 pixels a frame, wrapping within 120, so both its old and new places
        // change.
        submit_draw(image(2, 20 + (i * 7) % 120, 60, true, plain));
        submit_draw(image(1, 150, 90, true, plain, true));
        SetDrawBrightness(255, 255, 255);
        SetBlendMode(BlendMode::alpha, 160);
        DrawBox(4, 110, 196, 146, MakeColour(0, 0, 64), BoxFill::filled);
        SetBlendMode(BlendMode::none, 0);
        const std::string line = "The quick brown fox jumps over the lazy dog";
        // i % 44 reveals 0 to 43 characters, the whole 43-letter line at frame 43, then starts
        // again.
        DrawText(8, 114, line.substr(0, static_cast<size_t>(i % 44)).c_str(), MakeColour(255, 255, 255),
                 MakeColour(0, 0, 1));
        // a page each 20 frames; the cursor blinks
        if (i % 4 < 2) DrawText(8, 130, "\x81\xA5", MakeColour(255, 255, 0), 0);
    });
}

TEST_F(PartialRedraw, BlendModesRotationLinesAndBrightnessChangingFrameByFrame) {
    expect_same_frames(48, [&](int i) {
        ClearScreen();
        DrawParams p;
        p.blend_mode = 2;
        p.blend_param = 200;
        submit_draw(image(2, 10, 10, true, p));
        p.blend_mode = 3;
        // The strength steps by 37 each frame, so this draw differs in every frame.
        p.blend_param = (i * 37) % 256;
        submit_draw(image(1, 40, 30, true, p));
        DrawOp turned = image(2, 0, 0, true, DrawParams{});
        turned.kind = DrawOpKind::rotated;
        turned.x1 = 120;
        turned.y1 = 70;
        turned.scale = 0.8 + (i % 5) * 0.1;
        // Angle, scale and mirroring change each frame.
        turned.angle = i * 0.13;
        turned.flag = i % 2 == 0;
        submit_draw(turned);
        DrawOp still = turned;
        still.x1 = 30;
        still.y1 = 120;
        still.angle = 0.5;
        still.scale = 1.0;
        submit_draw(still);
        SetBlendMode(static_cast<BlendMode>(i % 4), 128);
        // Green brightness falls by one each frame, from 255 to 208 over 48 frames, while the mode
        // cycles through all four.
        SetDrawBrightness(255, 255 - i, 200);
        DrawLine(i * 3, 10, 40 - i, 60 + i % 7, MakeColour(255, 128, 0), 1 + i % 5);
        DrawBox(150, 5 + i, 190, 40 + i, MakeColour(0, 200, 255), i % 3 == 0 ? BoxFill::filled : BoxFill::outline);
        // Restoring the defaults keeps this frame's brightness and blend from carrying into the
        // next frame.
        SetDrawBrightness(255, 255, 255);
        SetBlendMode(BlendMode::none, 0);
    });
}

// A scene whose large pictures turn every frame, one in each blend mode, two of
// them larger than the screen, over a background and characters that stand
// still, with a turned picture that stands still too.
TEST_F(PartialRedraw, LargePicturesTurningEveryFrameInEachBlendMode) {
    expect_same_frames(40, [&](int i) {
        ClearScreen();
        submit_draw(image(0, 0, 0, false, DrawParams{}));
        submit_draw(image(1, 20, 40, true, DrawParams{}));
        submit_draw(image(2, 120, 60, true, DrawParams{}, true));
        DrawOp still = image(4, 0, 0, true, blend_params(1, 160));
        still.kind = DrawOpKind::rotated;
        still.x1 = 40;
        still.y1 = 120;
        still.scale = 1.5;
        still.angle = 0.6;
        submit_draw(still);
        // Turning only in some frames: a frame in which nothing turns is drawn in part.
        const double turn = (i / 2) * 0.11;
        const struct {
            int picture, mode, param, x, y;
            double scale;
        } turning[] = {
            {2, 2, 255, 100, 75, 1.5}, {4, 0, 255, 90, 70, 3.0}, {1, 1, 180, 150, 40, 2.0}, {2, 3, 128, 60, 100, 8.0}};
        for (size_t k = 0; k < 4; ++k) {
            DrawOp op = image(turning[k].picture, 0, 0, true, blend_params(turning[k].mode, turning[k].param));
            op.kind = DrawOpKind::rotated;
            op.x1 = turning[k].x;
            op.y1 = turning[k].y;
            op.scale = turning[k].scale;
            op.angle = turn * static_cast<double>(k + 1);
            op.flag = k % 2 == 1;
            // In the last four of every eight frames only the first turning draw is made, so the
            // list also shrinks and grows.
            if (i % 8 < 4 || k == 0) submit_draw(op);
        }
    });
}

// Frames with no clear, screen copies taken in the middle of a frame and drawn
// later, draws added, dropped, moved and reordered at random.
TEST_F(PartialRedraw, RandomChangesToTheListCopiesAndFramesWithoutAClear) {
    // The render target that mid-frame screen copies are taken into and later drawn from.
    ImageHandle copy = ImageHandle::none;
    std::vector<DrawOp> list;
    Rng rng{99};
    expect_same_frames(240, [&](int i) {
        // The frame function runs twice, whole then partial, so frame 0 resets the generator, the
        // list and the copy target, and both runs see the same draws.
        if (i == 0) {
            rng = Rng{99};
            list.clear();
            for (int k = 0; k < 8; ++k) list.push_back(random_draw(rng));
            if (handle_number(copy) > 0) FreeImage(copy, 0);
            copy = CreateRenderTarget(50, 40, 0);
        }
        const int changes = rng.in(0, 3);
        for (int c = 0; c < changes; ++c) {
            const int what = rng.in(0, 5);
            const size_t at = list.empty() ? 0 : static_cast<size_t>(rng.in(0, static_cast<int>(list.size()) - 1));
            // An empty list always gets an insert, at place 0.
            if (what == 0 || list.empty()) {
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), random_draw(rng));
            } else if (what == 1 && list.size() > 2) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
            } else if (what == 2) {
                list[at].x1 += rng.in(-9, 9);
                list[at].y1 += rng.in(-9, 9);
            } else if (what == 3) {
                list[at].params = random_params(rng);
            } else if (what == 4) {
                // Swaps with another random place, which may be the same one.
                std::swap(list[at], list[static_cast<size_t>(rng.in(0, static_cast<int>(list.size()) - 1))]);
            } else {
                list[at].angle += 0.05;
            }
        }
        // No clear on frames 5, 22, 39 and so on; a copy is taken on frames 11, 40, 69 and so on.
        const bool clear = i % 17 != 5;
        const bool take_copy = i % 29 == 11;
        if (clear) ClearScreen();
        for (size_t k = 0; k < list.size(); ++k) {
            submit_draw(list[k]);
            // The copy is grabbed after half the list is drawn, so it holds a frame still being
            // built.
            if (take_copy && k == list.size() / 2) GetDrawScreenGraph(20, 30, 70, 70, copy, 0);
        }
        // Frames 12 to 28 of each 29 draw the copy, only after one was taken in that cycle, at an
        // x that moves with i % 13.
        if (i % 29 > 11) DrawImage(100 + i % 13, 60, copy, Transparency::opaque);
    });
    // Freed once, after both runs.
    FreeImage(copy, 0);
}

}  // namespace
