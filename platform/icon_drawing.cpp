#include "platform/icon_drawing.h"

#include <cmath>

namespace {

constexpr uint32_t kBadge = 0xFF1E6B3A;  // dark green
constexpr uint32_t kRim = 0xFF134A27;    // its edge
constexpr uint32_t kLeaf = 0xFFF2E6B0;   // parchment
constexpr uint32_t kShaft = 0xFF7A5A2A;  // the quill's shaft

// The colour at a point of the design, which spans -32..32 in both directions
// (0 is the centre, y grows downwards); 0 outside the badge.
uint32_t design_colour(double dx, double dy) {
    const double r2 = dx * dx + dy * dy;
    if (r2 > 31.0 * 31.0) return 0;
    uint32_t c = r2 > 28.5 * 28.5 ? kRim : kBadge;
    // the leaf lies along the diagonal from the lower left to the upper right:
    // u across it, v along it
    const double u = dx + dy, v = dx - dy;
    if (v > -24 && v < 24 && u * u * 24 < (24 * 24 - v * v) * 10) c = kLeaf;
    if (std::fabs(u) <= 1.25 && v > -27 && v < 24) c = kShaft;
    return c;
}

}  // namespace

std::vector<uint32_t> draw_program_icon(int size) {
    if (size < 1 || size > 1024) return {};
    constexpr int kSamples = 4;  // per side
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    const double unit = 64.0 / size;  // design units per pixel
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Colours are averaged weighted by their coverage (alpha).
            uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = (x + (sx + 0.5) / kSamples) * unit - 32.0;
                    const double py = (y + (sy + 0.5) / kSamples) * unit - 32.0;
                    const uint32_t c = design_colour(px, py);
                    if (c == 0) continue;
                    a += 255;
                    r += (c >> 16) & 255;
                    g += (c >> 8) & 255;
                    b += c & 255;
                }
            }
            const uint32_t covered = a / 255;
            uint32_t out = 0;
            if (covered > 0) {
                out =
                    ((a / (kSamples * kSamples)) << 24) | ((r / covered) << 16) | ((g / covered) << 8) | (b / covered);
            }
            pixels[static_cast<size_t>(y) * size + x] = out;
        }
    }
    return pixels;
}
