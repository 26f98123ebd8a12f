// What the window is sent of a frame: the changed parts, and their pixels in the
// window's own format.
#include "platform/frame_upload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/compositor.h"

namespace {

// A fixed multiply-add step keeps the state, and the upper 16 bits become each pixel, so the same
// seed always gives the same pixels.
std::vector<uint16_t> noise(size_t n, uint32_t seed) {
    std::vector<uint16_t> v(n);
    for (uint16_t& p : v) {
        seed = seed * 1664525u + 1013904223u;
        p = static_cast<uint16_t>(seed >> 16);
    }
    return v;
}

// Every pixel is what unpack_565 gives, in each byte order, at scales 1 to 3,
// for row lengths that do and do not fill whole steps of eight.
TEST(FrameUpload, ConvertsEveryPixelAsUnpackDoesInEachLayout) {
    const std::vector<uint16_t> src = noise(37, 7);
    // Each layout gives the shifts of red, green and blue in a 32-bit output pixel. Together they
    // put red at either end and leave the spare byte either at the top or at the bottom.
    const PixelLayout layouts[] = {{16, 8, 0}, {0, 8, 16}, {24, 16, 8}, {8, 16, 24}};
    for (const PixelLayout& layout : layouts) {
        for (int scale = 1; scale <= 3; ++scale) {
            // Counts of 0, 1, exactly eight, fifteen and the whole 37-pixel row test both full and
            // partial steps of eight.
            for (int count : {0, 1, 8, 15, 37}) {
                // One extra word holds a marker value, which must still be there afterwards to
                // show nothing was written past count*scale.
                std::vector<uint32_t> out(static_cast<size_t>(count) * scale + 1, 0x12345678u);
                convert_565_row(src.data(), count, out.data(), scale, layout);
                for (int k = 0; k < count * scale; ++k) {
                    int r, g, b;
                    // Each source pixel fills scale output pixels in a row: with scale 3, output 7
                    // comes from source 7/3 = 2.
                    unpack_565(src[static_cast<size_t>(k / scale)], r, g, b);
                    const uint32_t used =
                        0xFFu << layout.red_shift | 0xFFu << layout.green_shift | 0xFFu << layout.blue_shift;
                    // Bits used by no channel must be all ones. With layout {16, 8, 0}, used is
                    // 0x00FFFFFF, so ~used is 0xFF000000, an opaque top byte.
                    const uint32_t expected = ~used | static_cast<uint32_t>(r) << layout.red_shift |
                                              static_cast<uint32_t>(g) << layout.green_shift |
                                              static_cast<uint32_t>(b) << layout.blue_shift;
                    ASSERT_EQ(out[static_cast<size_t>(k)], expected)
                        << "pixel " << k << " scale " << scale << " red at " << layout.red_shift;
                }
                EXPECT_EQ(out.back(), 0x12345678u) << "wrote past the row";
            }
        }
    }
}

// The rectangles cover every changed pixel, never overlap, stay within the
// limit, and nothing at all is sent for an unchanged frame.
TEST(FrameUpload, ChangedRectsCoverEveryChangeWithoutOverlap) {
    const int w = 64, h = 48;
    // A fixed noise frame is the previous frame; each case changes only the pixels it lists.
    const std::vector<uint16_t> before = noise(w * h, 3);
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> changed;  // x, y
        int max_rects;
        size_t expected_rects;
    };
    // The cases cover no change, which must send nothing, far-apart corners, which stay as two
    // rectangles, rows 10 and 13, which are close enough to merge into one, and bands that must be
    // merged down to a limit of two or one.
    const Case cases[] = {
        {"nothing", {}, 8, 0},
        {"one pixel", {{5, 7}}, 8, 1},
        {"first and last pixel", {{0, 0}, {63, 47}}, 8, 2},
        {"close rows join", {{10, 10}, {40, 13}}, 8, 1},
        {"many bands under a limit of two", {{1, 0}, {2, 10}, {3, 20}, {4, 30}, {5, 40}}, 2, 2},
        {"many bands under a limit of one", {{1, 0}, {2, 10}, {3, 20}, {60, 47}}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint16_t> after = before;
        // XOR with a non-zero constant always changes the pixel, so each listed position really
        // differs.
        for (auto [x, y] : c.changed) after[static_cast<size_t>(y) * w + x] ^= 0x0801;
        const std::vector<FrameRect> rects = changed_frame_rects(before.data(), after.data(), w, h, c.max_rects);
        EXPECT_EQ(rects.size(), c.expected_rects);
        for (auto [x, y] : c.changed) {
            int covering = 0;
            // The rectangles are half-open, and each changed pixel must fall in exactly one of
            // them.
            for (const FrameRect& r : rects) covering += x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
            EXPECT_EQ(covering, 1) << x << "," << y;
        }
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(rects[i].x0 >= 0 && rects[i].x0 < rects[i].x1 && rects[i].x1 <= w);
            EXPECT_TRUE(rects[i].y0 >= 0 && rects[i].y0 < rects[i].y1 && rects[i].y1 <= h);
            for (size_t j = i + 1; j < rects.size(); ++j) {
                // Two rectangles are apart when they are separated on either axis, and touching
                // edges count as apart.
                const bool apart = rects[i].y1 <= rects[j].y0 || rects[j].y1 <= rects[i].y0 ||
                                   rects[i].x1 <= rects[j].x0 || rects[j].x1 <= rects[i].x0;
                EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " overlap";
            }
        }
    }
}

}  // namespace
