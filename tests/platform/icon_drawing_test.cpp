// The program's icon, drawn in code at any size.
#include "platform/icon_drawing.h"

#include <gtest/gtest.h>

namespace {

TEST(IconDrawing, RoundBadgeOnTransparentCorners) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::vector<uint32_t> icon = draw_program_icon(size);
        ASSERT_EQ(icon.size(), static_cast<size_t>(size) * size);
        const auto at = [&](int x, int y) { return icon[static_cast<size_t>(y) * size + x]; };
        EXPECT_EQ(at(0, 0) >> 24, 0u);
        EXPECT_EQ(at(size - 1, size - 1) >> 24, 0u);
        // the centre is the quill's shaft, fully covered; the badge's green left of it
        EXPECT_EQ(at(size / 2, size / 2) >> 24, 255u);
        EXPECT_EQ(at(size / 10 + 1, size / 2), 0xFF1E6B3Au);
    }
    EXPECT_TRUE(draw_program_icon(0).empty());
    EXPECT_TRUE(draw_program_icon(2000).empty());
}

TEST(IconDrawing, SameDrawingAtEverySize) {
    // the 256 picture's centre colours agree with the 64 one's at the same places
    const std::vector<uint32_t> small = draw_program_icon(64), large = draw_program_icon(256);
    int agree = 0, compared = 0;
    for (int y = 2; y < 64; y += 6) {
        for (int x = 2; x < 64; x += 6) {
            const uint32_t a = small[static_cast<size_t>(y) * 64 + x];
            const uint32_t b = large[static_cast<size_t>(y * 4 + 2) * 256 + x * 4 + 2];
            ++compared;
            if ((a >> 24) == 255 && (b >> 24) == 255 && a == b) ++agree;
            if ((a >> 24) == 0 && (b >> 24) == 0) ++agree;
        }
    }
    EXPECT_GT(agree * 10, compared * 8);
}

}  // namespace
