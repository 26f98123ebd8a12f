/*
 * Tests the software compositor that draws 32-bit ARGB pictures, boxes, lines and coverage masks
 * onto 16-bit 5-6-5 surfaces, along with its packing, copy and fill helpers. Most tests check
 * every pixel of a drawn surface against an independent reference: a closed-form blend rule, a
 * reference Bresenham walk, a per-pixel rotation formula, or a second drawing call that must agree
 * exactly. Random inputs come from fixed-seed linear congruential generators, so a failure repeats
 * on every run. set_wide_spans takes no surface, so it switches state shared by every later draw;
 * each test that turns it off sets it back to true right after the draw.
 */
#include "platform/compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The pixel count is computed in size_t, so the product of the two sizes is not formed in int. The
// clip fields keep Surface565's defaults; the whole-surface tests expect those defaults to allow
// drawing anywhere.
Surface565 make_surface(int w, int h, uint16_t fill = 0) {
    Surface565 s;
    s.width = w;
    s.height = h;
    s.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), fill);
    return s;
}

// Does not check that pixels holds width times height values; the malformed-picture test relies on
// that to build pictures whose sizes disagree with their data.
Picture make_picture(int w, int h, std::vector<uint32_t> pixels) {
    Picture p;
    p.width = w;
    p.height = h;
    p.pixels = std::move(pixels);
    return p;
}

// A picture whose every pixel is different and opaque.
Picture numbered_picture(int w, int h) {
    std::vector<uint32_t> px;
    // Each channel steps by its own multiplier modulo 256, and alpha is forced to 255. For i = 1
    // this gives r = 48, g = 60, b = 35.
    for (int i = 0; i < w * h; ++i) {
        const uint32_t r = (i * 37 + 11) & 255, g = (i * 53 + 7) & 255, b = (i * 91 + 200) & 255;
        px.push_back(0xFF000000u | r << 16 | g << 8 | b);
    }
    return make_picture(w, h, px);
}

// The surface value an opaque plain copy of this pixel is expected to give; alpha is dropped.
uint16_t to565(uint32_t argb) { return pack_565((argb >> 16) & 255, (argb >> 8) & 255, argb & 255); }

// Row-major lookup: index y * width + x.
uint16_t at(const Surface565& s, int x, int y) { return s.pixels[static_cast<size_t>(y) * s.width + x]; }

// Only the mode and parameter are set. Every other field keeps its default, and the plain draws in
// this file expect those defaults to give the picture's own colours.
DrawParams blend(int mode, int param) {
    DrawParams p;
    p.blend_mode = mode;
    p.blend_param = param;
    return p;
}

// Checks every pixel of the surface against the expected value at that position.
void expect_surface(const Surface565& s, const std::function<uint16_t(int, int)>& expected, const std::string& what) {
    // ASSERT_EQ inside this void helper returns from the helper at the first mismatch. Each call
    // therefore reports one bad pixel, and the calling test goes on to its next case.
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            ASSERT_EQ(at(s, x, y), expected(x, y)) << what << " at (" << x << "," << y << ")";
}

// Fill for pixels that must come through a draw unchanged.
constexpr uint16_t kBackground = 0x1234;

}  // namespace

// ---- 5-6-5 packing ------------------------------------------------------------

TEST(CompositorPacking, RoundTripsEverySurfaceValue) {
    // Unpacking and repacking must return each of the 65536 values unchanged, so the widening to 8
    // bits must keep each field's bits on top.
    for (int v = 0; v < 65536; ++v) {
        int r, g, b;
        unpack_565(static_cast<uint16_t>(v), r, g, b);
        ASSERT_EQ(pack_565(r, g, b), v);
    }
}

TEST(CompositorPacking, TruncatesAndExpandsByBitReplication) {
    struct Case {
        int r, g, b;
        uint16_t packed;
        int ur, ug, ub;
    };
    const Case cases[] = {
        {0, 0, 0, 0x0000, 0, 0, 0},
        {255, 255, 255, 0xFFFF, 255, 255, 255},
        {7, 3, 7, 0x0000, 0, 0, 0},            // below one step: truncated away
        {8, 4, 8, 0x0821, 8, 4, 8},            // one step each
        {132, 130, 66, 0x8408, 132, 130, 66},  // 16, 32, 8 -> 128|4, 128|2, 64|2
        {0x12, 0x34, 0x56, 0x11AA, 0x10, 0x34, 0x52},
    };
    // pack_565 keeps the top 5, 6 and 5 bits of red, green and blue; unpack_565 widens each field
    // by copying its top bits below it. For (0x12, 0x34, 0x56) the fields are 2, 13 and 10,
    // packing to 0x1000 + 0x1A0 + 0xA = 0x11AA. Unpacking gives red 2<<3 | 2>>2 = 0x10, green
    // 13<<2 | 13>>4 = 0x34, and blue 10<<3 | 10>>2 = 82 = 0x52.
    for (const Case& c : cases) {
        EXPECT_EQ(pack_565(c.r, c.g, c.b), c.packed) << c.r << "," << c.g << "," << c.b;
        int r, g, b;
        unpack_565(c.packed, r, g, b);
        EXPECT_EQ(r, c.ur);
        EXPECT_EQ(g, c.ug);
        EXPECT_EQ(b, c.ub);
    }
}

// ---- blend modes, brightness, coverage -------------------------------------------

TEST(CompositorBlend, EachModeOnAKnownDestination) {
    // Destination 0x8408 unpacks to (132, 130, 66); the source colour is (240, 64, 128).
    const uint16_t dest = 0x8408;
    struct Case {
        const char* what;
        int mode, param;
        int br, bg, bb;
        bool transparent;
        uint32_t alpha;
        int r, g, b;  // expected channels before packing
    };
    // Without the transparent flag, alpha counts as 255. Coverage is alpha in mode 0 and alpha
    // times the parameter in the other modes, and a parameter of 300 acts as 255. For the
    // half-alpha row, red = (240*128 + 132*127)/255 = 186.2, giving 186. In "additive 100", red =
    // 132 + 240*100/255 = 132 + 94 = 226, and subtractive gives 132 - 94 = 38. Brightness is
    // clamped, so 999 keeps red at 240 and -5 zeroes green.
    const Case cases[] = {
        {"none opaque", 0, 0, 255, 255, 255, false, 255, 240, 64, 128},
        {"none ignores alpha when not transparent", 0, 0, 255, 255, 255, false, 128, 240, 64, 128},
        {"none opaque alpha 0 not transparent", 0, 0, 255, 255, 255, false, 0, 240, 64, 128},
        {"none half alpha", 0, 0, 255, 255, 255, true, 128, 186, 97, 97},
        {"none alpha 0 transparent", 0, 0, 255, 255, 255, true, 0, 132, 130, 66},
        {"alpha 128 opaque", 1, 128, 255, 255, 255, false, 255, 186, 97, 97},
        {"alpha 128 on half alpha", 1, 128, 255, 255, 255, true, 128, 159, 113, 82},
        {"alpha 0", 1, 0, 255, 255, 255, false, 255, 132, 130, 66},
        {"alpha 1 on alpha 1 rounds to nothing", 1, 1, 255, 255, 255, true, 1, 132, 130, 66},
        {"alpha parameter above range", 1, 300, 255, 255, 255, false, 255, 240, 64, 128},
        {"additive 100", 2, 100, 255, 255, 255, false, 255, 226, 155, 116},
        {"additive 255 saturates", 2, 255, 255, 255, 255, false, 255, 255, 194, 194},
        {"additive 200 on alpha 64", 2, 200, 255, 255, 255, true, 64, 179, 143, 91},
        {"additive alpha 0 transparent", 2, 255, 255, 255, 255, true, 0, 132, 130, 66},
        {"additive 0", 2, 0, 255, 255, 255, false, 255, 132, 130, 66},
        {"subtractive 100", 3, 100, 255, 255, 255, false, 255, 38, 105, 16},
        {"subtractive 255 floors", 3, 255, 255, 255, 255, false, 255, 0, 66, 0},
        {"brightness", 0, 0, 128, 255, 0, false, 255, 120, 64, 0},
        {"brightness then additive", 2, 255, 128, 64, 200, false, 255, 252, 146, 166},
        {"brightness above range", 0, 0, 999, -5, 255, false, 255, 240, 0, 128},
    };
    // A 2x1 picture is drawn at (1, 1) on a 4x2 surface, so only (1, 1) and (2, 1) may change and
    // every other pixel must keep dest.
    for (const Case& c : cases) {
        Surface565 s = make_surface(4, 2, dest);
        const Picture pic = make_picture(2, 1, {c.alpha << 24 | 0xF04080u, c.alpha << 24 | 0xF04080u});
        DrawParams p = blend(c.mode, c.param);
        p.bright_r = c.br;
        p.bright_g = c.bg;
        p.bright_b = c.bb;
        composite_image(s, pic, 1, 1, c.transparent, false, p);
        // The expected channels are packed here, so a row only has to be right in the bits that
        // packing keeps.
        const uint16_t want = pack_565(c.r, c.g, c.b);
        expect_surface(
            s, [&](int x, int y) { return (y == 1 && (x == 1 || x == 2)) ? want : dest; }, c.what);
    }
}

TEST(CompositorBlend, RoundsEveryScalingToNearest) {
    // A grey source on black: the result is the scaled grey itself. The values sit
    // just above a rounding boundary that survives packing, so truncating any of the
    // "/ 255" steps shows.
    struct Case {
        const char* what;
        int grey, bright, mode, param;
        bool transparent;
        uint32_t alpha;
        int want;
    };
    // Each expected value lies where rounding and truncation pack differently. For 127*128/255 =
    // 63.75, rounding gives 64, whose red and blue field is 8 and green field is 16. Truncation
    // would give 63, whose fields are 7 and 15.
    const Case cases[] = {
        {"additive coverage 255*128/255", 255, 255, 2, 128, true, 255, 128},
        {"additive coverage 128*255/255", 255, 255, 2, 255, true, 128, 128},
        {"additive coverage 127*128/255 = 63.75", 255, 255, 2, 128, true, 127, 64},
        {"alpha coverage 127*128/255 = 63.75", 255, 255, 1, 128, true, 127, 64},
        {"lerp 200*163/255 = 127.84", 200, 255, 0, 0, true, 163, 128},
        {"brightness 251*130/255 = 127.96", 251, 130, 0, 0, false, 255, 128},
        {"brightness then opaque additive", 251, 130, 2, 255, false, 255, 128},
        {"opaque additive parameter 255*127/255", 255, 255, 2, 127, false, 255, 127},
    };
    for (const Case& c : cases) {
        Surface565 s = make_surface(1, 1, 0);
        const uint32_t g = static_cast<uint32_t>(c.grey);
        const Picture pic = make_picture(1, 1, {c.alpha << 24 | g << 16 | g << 8 | g});
        DrawParams p = blend(c.mode, c.param);
        // The same brightness goes on all three channels, so a grey source stays grey.
        p.bright_r = p.bright_g = p.bright_b = c.bright;
        composite_image(s, pic, 0, 0, c.transparent, false, p);
        EXPECT_EQ(at(s, 0, 0), pack_565(c.want, c.want, c.want)) << c.what;
    }
}

TEST(CompositorBlend, WideSpansFollowThePerPixelRule) {
    // Long rows go through the compositor's many-pixels-at-once path and end in a
    // short tail; every pixel must still equal the rule applied to that pixel alone.
    auto div = [](int x) {  // x / 255 rounded to nearest
        // Adds 128, then (x + (x >> 8)) >> 8 divides by 255 rounding to nearest. For 127*128 =
        // 16256: 16384, then (16384 + 64) >> 8 = 64.
        x += 128;
        return (x + (x >> 8)) >> 8;
    };
    auto mul = [&](int a, int b) { return div(a * b); };
    // The reference rule for one pixel. Coverage is alpha (or 255 when not transparent), scaled by
    // the parameter except in mode 0, and zero coverage returns the destination unchanged.
    // Brightness scales each source channel. Modes 0 and 1 mix source and destination by coverage,
    // mode 2 adds and caps at 255, and mode 3 subtracts and floors at 0.
    auto rule = [&](uint16_t dest, uint32_t p, int mode, int param, bool transparent, const int bright[3]) -> uint16_t {
        const int a = transparent ? static_cast<int>(p >> 24) : 255;
        const int cov = mode == 0 ? a : mul(a, param);
        if (cov == 0) return dest;
        int d[3];
        unpack_565(dest, d[0], d[1], d[2]);
        int out[3];
        for (int ch = 0; ch < 3; ++ch) {
            // ch 0 reads bits 16 to 23 (red), ch 1 bits 8 to 15, ch 2 bits 0 to 7.
            const int s = mul(static_cast<int>((p >> (16 - 8 * ch)) & 255), bright[ch]);
            if (mode <= 1)
                out[ch] = div(s * cov + d[ch] * (255 - cov));
            else if (mode == 2)
                out[ch] = std::min(255, d[ch] + mul(s, cov));
            else
                out[ch] = std::max(0, d[ch] - mul(s, cov));
        }
        return pack_565(out[0], out[1], out[2]);
    };

    // A fixed seed makes every run build the same picture and surfaces; the low 8 bits of the
    // state are dropped.
    uint32_t seed = 777;
    auto rnd = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const int w = 37, h = 3;
    Picture pic = make_picture(w, h, {});
    // Groups of eight pixels share one kind, counted along the whole pixel list, so a group can
    // run across the end of a row.
    for (int i = 0; i < w * h; i += 8) {
        const uint32_t kind = rnd() % 3;  // a group of clear, opaque or mixed pixels
        for (int k = i; k < std::min(i + 8, w * h); ++k) {
            const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : rnd() & 255;
            pic.pixels.push_back(alpha << 24 | (rnd() & 0xFFFFFFu));
        }
    }
    const int brights[][3] = {{255, 255, 255}, {0, 128, 201}};
    // Every combination of mode, parameter, transparency and brightness is drawn once with the
    // wide path on and once with it off.
    for (bool wide : {true, false})
        for (int mode = 0; mode < 4; ++mode)
            for (int param : {1, 77, 128, 254, 255})
                for (bool transparent : {false, true})
                    for (const auto& bright : brights) {
                        // The picture is drawn at (2, 1), so its 37 columns end at column 38 and
                        // its three rows end at row 3; nothing is clipped. The destination starts
                        // random so that every blend shows.
                        Surface565 s = make_surface(40, 4, 0);
                        for (uint16_t& v : s.pixels) v = static_cast<uint16_t>(rnd());
                        const Surface565 before = s;
                        DrawParams p = blend(mode, param);
                        p.bright_r = bright[0];
                        p.bright_g = bright[1];
                        p.bright_b = bright[2];
                        set_wide_spans(wide);
                        composite_image(s, pic, 2, 1, transparent, false, p);
                        // Restored before the check, so a failed assertion cannot leave the narrow
                        // path on for later tests.
                        set_wide_spans(true);
                        expect_surface(
                            s,
                            [&](int x, int y) -> uint16_t {
                                const uint16_t old = at(before, x, y);
                                // Pixels outside the picture's rectangle must keep their old
                                // value.
                                if (x < 2 || x >= 2 + w || y < 1) return old;
                                return rule(old, pic.pixels[static_cast<size_t>((y - 1) * w + x - 2)], mode, param,
                                            transparent, bright);
                            },
                            "mode " + std::to_string(mode) + " param " + std::to_string(param) +
                                (transparent ? " transparent" : "") + " bright " + std::to_string(bright[0]) +
                                (wide ? " wide" : " narrow"));
                    }
}

TEST(CompositorBlend, ZeroCoveragePixelsAreLeftExactlyAsTheyWere) {
    // A mixed picture: only the opaque pixel may change anything, in every mode.
    const Picture pic = make_picture(3, 1, {0x00FFFFFFu, 0xFF808080u, 0x00000000u});
    for (int mode = 0; mode < 4; ++mode) {
        Surface565 s = make_surface(3, 1, 0x8408);
        composite_image(s, pic, 0, 0, true, false, blend(mode, 255));
        EXPECT_EQ(at(s, 0, 0), 0x8408) << "mode " << mode;
        EXPECT_EQ(at(s, 2, 0), 0x8408) << "mode " << mode;
        // The opaque grey (128, 128, 128) differs from (132, 130, 66), so in every mode the middle
        // pixel must move.
        EXPECT_NE(at(s, 1, 0), 0x8408) << "mode " << mode;
    }
}

// ---- pictures -------------------------------------------------------------------

TEST(CompositorImage, MirrorFlipsLeftToRight) {
    const Picture pic = make_picture(3, 1, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu});
    for (bool mirror : {false, true}) {
        for (bool transparent : {false, true}) {  // the straight copy and the blending path
            Surface565 s = make_surface(6, 1, kBackground);
            composite_image(s, pic, 2, 0, transparent, mirror, DrawParams{});
            EXPECT_EQ(at(s, 1, 0), kBackground);
            EXPECT_EQ(at(s, 5, 0), kBackground);
            // Full red, green and blue pack to 0xF800, 0x07E0 and 0x001F. The picture covers
            // columns 2 to 4, and mirroring swaps the two outer ones.
            EXPECT_EQ(at(s, 2, 0), mirror ? 0x001F : 0xF800);
            EXPECT_EQ(at(s, 3, 0), 0x07E0);
            EXPECT_EQ(at(s, 4, 0), mirror ? 0xF800 : 0x001F);
        }
    }
}

TEST(CompositorImage, ClipsAtEveryEdgeAndFarAway) {
    const Picture pic = numbered_picture(3, 3);
    // The extreme positions make the picture's far edge, x + 3, pass the int range. The draw must
    // clip them without wrapping onto the surface.
    const std::pair<int, int> positions[] = {
        {0, 0},
        {-1, -2},
        {6, 7},
        {-2, 6},
        {7, -2},
        {-3, 0},
        {8, 0},
        {0, -3},
        {0, 8},
        {INT_MIN, INT_MIN},
        {INT_MAX, INT_MAX},
        {INT_MIN, 0},
        {0, INT_MAX},
        {INT_MAX - 1, 2},
    };
    for (const std::pair<int, int>& position : positions) {
        // Plain names, not structured bindings: the lambda below captures them.
        const int x = position.first, y = position.second;
        for (bool mirror : {false, true}) {
            Surface565 s = make_surface(8, 8, kBackground);
            composite_image(s, pic, x, y, false, mirror, DrawParams{});
            expect_surface(
                s,
                [&](int px, int py) -> uint16_t {
                    // Computed in int64_t so the reference itself cannot overflow at INT_MIN or
                    // INT_MAX.
                    const int64_t sx = static_cast<int64_t>(px) - x, sy = static_cast<int64_t>(py) - y;
                    if (sx < 0 || sx >= 3 || sy < 0 || sy >= 3) return kBackground;
                    // Mirroring reads the source row from its last column back.
                    const int64_t col = mirror ? 2 - sx : sx;
                    return to565(pic.pixels[static_cast<size_t>(sy * 3 + col)]);
                },
                "at " + std::to_string(x) + "," + std::to_string(y) + (mirror ? " mirrored" : ""));
        }
    }
}

TEST(CompositorImage, MalformedPicturesAndSurfacesDrawNothing) {
    const Picture empty;
    // Three values for a 2x2 picture, and then a negative width; every draw call must leave the
    // surface untouched for these and for the empty picture.
    const Picture short_pixels = make_picture(2, 2, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu});
    const Picture negative = make_picture(-2, 2, {0xFFFFFFFFu, 0xFFFFFFFFu});
    for (const Picture* pic : {&empty, &short_pixels, &negative}) {
        Surface565 s = make_surface(4, 4, kBackground);
        composite_image(s, *pic, 0, 0, false, false, DrawParams{});
        composite_stretched(s, *pic, 0, 0, 4, 4, false, DrawParams{});
        composite_rotated(s, *pic, 2, 2, 1.0, 0.3, false, false, DrawParams{});
        expect_surface(
            s, [](int, int) { return kBackground; }, "malformed picture");
    }
    Surface565 broken = make_surface(4, 4, kBackground);
    // A surface whose pixel vector is shorter than width times height; every kind of draw must
    // leave it as it is.
    broken.pixels.resize(5);
    const Picture ok = numbered_picture(2, 2);
    composite_image(broken, ok, 0, 0, false, false, DrawParams{});
    composite_stretched(broken, ok, 0, 0, 4, 4, false, DrawParams{});
    composite_rotated(broken, ok, 2, 2, 1.0, 0.0, false, false, DrawParams{});
    composite_box(broken, 0, 0, 4, 4, 0xFFFFFF, true, DrawParams{});
    composite_line(broken, 0, 0, 4, 4, 0xFFFFFF, 3, DrawParams{});
    for (uint16_t v : broken.pixels) EXPECT_EQ(v, kBackground);
}

// ---- stretched pictures -----------------------------------------------------------

TEST(CompositorStretched, EnlargesShrinksMirrorsAndClips) {
    const uint32_t A = 0xFFFF0000u, B = 0xFF00FF00u, C = 0xFF0000FFu, D = 0xFFFFFFFFu;
    const Picture quad = make_picture(2, 2, {A, B, C, D});
    const Picture strip4 = numbered_picture(4, 1);
    const Picture strip3 = numbered_picture(3, 1);
    struct Case {
        const char* what;
        const Picture* pic;
        int x1, y1, x2, y2;
        // Source pixel index expected at (x, y), or -1 for untouched.
        std::function<int(int, int)> source;
    };
    // The rectangle's right and bottom edges are exclusive, and giving x2 < x1 or y2 < y1 mirrors
    // or flips the picture. Each destination pixel samples the source at its centre: 3 to 5 maps
    // centres 0.5 to 4.5 to source 0.3, 0.9, 1.5, 2.1 and 2.7, hence {0, 0, 1, 2, 2}. Across the
    // whole int range the midpoint is -0.5, so the 8x8 screen shows the source pixel just right of
    // and below it: index 3, or index 0 when reversed.
    const Case cases[] = {
        {"enlarged 2x", &quad, 1, 1, 5, 5,
         [](int x, int y) { return (x >= 1 && x < 5 && y >= 1 && y < 5) ? (y - 1) / 2 * 2 + (x - 1) / 2 : -1; }},
        {"mirrored by x2 < x1", &quad, 5, 1, 1, 5,
         [](int x, int y) { return (x >= 1 && x < 5 && y >= 1 && y < 5) ? (y - 1) / 2 * 2 + 1 - (x - 1) / 2 : -1; }},
        {"flipped by y2 < y1", &quad, 1, 5, 5, 1,
         [](int x, int y) { return (x >= 1 && x < 5 && y >= 1 && y < 5) ? (1 - (y - 1) / 2) * 2 + (x - 1) / 2 : -1; }},
        {"shrunk to half samples pixel centres", &strip4, 0, 0, 2, 1,
         [](int x, int y) { return (y == 0 && x < 2) ? 2 * x + 1 : -1; }},
        {"shrunk and mirrored", &strip4, 2, 0, 0, 1, [](int x, int y) { return (y == 0 && x < 2) ? 3 - 2 * x : -1; }},
        {"3 to 5", &strip3, 2, 3, 7, 4,
         [](int x, int y) {
             const int m[] = {0, 0, 1, 2, 2};
             return (y == 3 && x >= 2 && x < 7) ? m[x - 2] : -1;
         }},
        {"clipped top-left", &quad, -2, -2, 2, 2, [](int x, int y) { return (x < 2 && y < 2) ? 3 : -1; }},
        {"clipped bottom-right", &quad, 6, 6, 10, 10, [](int x, int y) { return (x >= 6 && y >= 6) ? 0 : -1; }},
        {"whole integer range", &quad, INT_MIN, INT_MIN, INT_MAX, INT_MAX, [](int, int) { return 3; }},
        {"whole integer range reversed", &quad, INT_MAX, INT_MAX, INT_MIN, INT_MIN, [](int, int) { return 0; }},
        {"far off screen", &quad, INT_MAX - 1, 0, INT_MAX, 8, [](int, int) { return -1; }},
        {"empty width", &quad, 3, 0, 3, 8, [](int, int) { return -1; }},
        {"empty height", &quad, 0, 4, 8, 4, [](int, int) { return -1; }},
    };
    for (const Case& c : cases) {
        Surface565 s = make_surface(8, 8, kBackground);
        composite_stretched(s, *c.pic, c.x1, c.y1, c.x2, c.y2, false, DrawParams{});
        expect_surface(
            s,
            [&](int x, int y) -> uint16_t {
                const int i = c.source(x, y);
                return i < 0 ? kBackground : to565(c.pic->pixels[static_cast<size_t>(i)]);
            },
            c.what);
    }
}

// ---- rotated pictures -------------------------------------------------------------

TEST(CompositorRotated, QuarterTurnIsClockwiseOnScreen) {
    // Top row red, bottom row blue, turned 90 degrees and doubled around (8, 8):
    // a 4x4 block whose right half is red.
    const Picture pic = make_picture(2, 2, {0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu});
    Surface565 s = make_surface(16, 16, kBackground);
    composite_rotated(s, pic, 8, 8, 2.0, kPi / 2, false, false, DrawParams{});
    expect_surface(
        s,
        [](int x, int y) -> uint16_t {
            // At scale 2 the 2x2 picture covers columns and rows 6 to 9 around (8, 8).
            if (x < 6 || x > 9 || y < 6 || y > 9) return kBackground;
            return x >= 8 ? 0xF800 : 0x001F;
        },
        "90 degrees, scale 2");
}

TEST(CompositorRotated, MapsEverySourcePixelForEachTurnAndMirror) {
    // A 4x2 picture centred on (8, 8); (i, j) is the source column and row.
    const Picture pic = numbered_picture(4, 2);
    struct Case {
        const char* what;
        double angle;
        bool mirror;
        std::function<std::pair<int, int>(int, int)> place;
    };
    // At scale 1 the 4x2 picture centred on (8, 8) spans columns 6 to 9 and rows 7 to 8 unturned.
    // A quarter turn makes it two columns (7 and 8) by four rows (6 to 9).
    const Case cases[] = {
        {"0", 0.0, false,
         [](int i, int j) {
             return std::pair{6 + i, 7 + j};
         }},
        {"90", kPi / 2, false,
         [](int i, int j) {
             return std::pair{8 - j, 6 + i};
         }},
        {"180", kPi, false,
         [](int i, int j) {
             return std::pair{9 - i, 8 - j};
         }},
        {"-90", -kPi / 2, false,
         [](int i, int j) {
             return std::pair{7 + j, 9 - i};
         }},
        {"0 mirrored", 0.0, true,
         [](int i, int j) {
             return std::pair{9 - i, 7 + j};
         }},
        {"90 mirrored", kPi / 2, true,
         [](int i, int j) {
             return std::pair{8 - j, 9 - i};
         }},
    };
    for (const Case& c : cases) {
        Surface565 s = make_surface(16, 16, kBackground);
        composite_rotated(s, pic, 8, 8, 1.0, c.angle, false, c.mirror, DrawParams{});
        // Starting from the background makes any pixel drawn outside the mapped places fail.
        std::vector<uint16_t> want(s.pixels.size(), kBackground);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 4; ++i) {
                const auto [x, y] = c.place(i, j);
                want[static_cast<size_t>(y * 16 + x)] = to565(pic.pixels[static_cast<size_t>(j * 4 + i)]);
            }
        expect_surface(
            s, [&](int x, int y) { return want[static_cast<size_t>(y * 16 + x)]; }, c.what);
    }
}

TEST(CompositorRotated, AgreesWithThePlainDrawAtAnOffsetCentre) {
    // Unturned at scale 1 the picture lands where the plain draw puts it, also when clipped.
    const Picture pic = numbered_picture(4, 6);
    // A 4x6 picture centred on (cx, cy) has its top-left at (cx - 2, cy - 3). The centres (1, 0)
    // and (7, 8) push it past the edges, so both paths must clip alike.
    for (const auto& [cx, cy] : {std::pair{5, 5}, std::pair{1, 0}, std::pair{7, 8}}) {
        for (bool mirror : {false, true}) {
            Surface565 turned = make_surface(8, 8, kBackground);
            Surface565 plain = make_surface(8, 8, kBackground);
            composite_rotated(turned, pic, cx, cy, 1.0, 0.0, false, mirror, DrawParams{});
            composite_image(plain, pic, cx - 2, cy - 3, false, mirror, DrawParams{});
            EXPECT_EQ(turned.pixels, plain.pixels) << cx << "," << cy << (mirror ? " mirrored" : "");
        }
    }
}

TEST(CompositorRotated, DegenerateTransformsDrawNothing) {
    const Picture pic = numbered_picture(3, 3);
    struct Case {
        double cx, cy, scale, angle;
    };
    // Zero, negative, NaN and infinite scales, a NaN angle, NaN or enormous centres, and a scale
    // so small that the picture shrinks far below one pixel. None of them may draw anything.
    const Case cases[] = {
        {4, 4, 0.0, 0.0},     {4, 4, -1.0, 0.0},          {4, 4, NAN, 0.0},
        {4, 4, 1.0, NAN},     {4, 4, INFINITY, 0.0},      {NAN, 4, 1.0, 0.0},
        {1e300, 4, 1.0, 0.0}, {-1e300, -1e300, 1.0, 1.0}, {4, 4, 1e-300, 0.5},
    };
    for (const Case& c : cases) {
        Surface565 s = make_surface(8, 8, kBackground);
        composite_rotated(s, pic, c.cx, c.cy, c.scale, c.angle, false, false, DrawParams{});
        expect_surface(
            s, [](int, int) { return kBackground; }, "degenerate");
    }
    // A huge scale covers the whole surface with one source pixel (the centre one).
    Surface565 s = make_surface(8, 8, kBackground);
    // Index 4 is column 1, row 1 of the 3x3 picture.
    composite_rotated(s, pic, 4, 4, 1e9, 0.25, false, false, DrawParams{});
    expect_surface(
        s, [&](int, int) { return to565(pic.pixels[4]); }, "huge scale");
}

// ---- boxes ------------------------------------------------------------------------

TEST(CompositorBox, FilledAndOutlineWithExclusiveEdges) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // The corners may come in any order, and right and bottom are exclusive. {3, 3, 3, 6} and {1,
    // 5, 6, 5} have no area and draw nothing. The huge rows check that the extent is found without
    // overflow.
    const Case cases[] = {
        {2, 2, 5, 4},
        {5, 4, 2, 2},
        {2, 4, 5, 2},
        {0, 0, 8, 8},
        {-1, -1, 3, 3},
        {6, 5, 12, 20},
        {3, 3, 4, 4},
        {1, 3, 7, 4},
        {4, 1, 5, 7},
        {3, 3, 3, 6},
        {1, 5, 6, 5},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MIN, 2, 3, INT_MAX},
        {INT_MAX - 3, 0, INT_MAX, 8},
    };
    // Additive, so a pixel drawn twice would show.
    const DrawParams add = blend(2, 255);
    // Adding 0x404040 to black at full parameter gives 64 per channel; a pixel drawn twice would
    // reach 128.
    const uint16_t once = pack_565(64, 64, 64);
    for (const Case& c : cases) {
        for (bool fill : {true, false}) {
            Surface565 s = make_surface(8, 8, 0);
            composite_box(s, c.x1, c.y1, c.x2, c.y2, 0x404040, fill, add);
            // Held in int64_t so that r - 1 and b - 1 below cannot overflow.
            const int64_t l = std::min(c.x1, c.x2), r = std::max(c.x1, c.x2);
            const int64_t t = std::min(c.y1, c.y2), b = std::max(c.y1, c.y2);
            expect_surface(
                s,
                [&](int x, int y) -> uint16_t {
                    const bool inside = x >= l && x < r && y >= t && y < b;
                    // The outline is the one-pixel ring just inside the exclusive edges.
                    const bool border = x == l || x == r - 1 || y == t || y == b - 1;
                    return inside && (fill || border) ? once : 0;
                },
                "box " + std::to_string(c.x1) + "," + std::to_string(c.y1) + "," + std::to_string(c.x2) + "," +
                    std::to_string(c.y2) + (fill ? " filled" : " outline"));
        }
    }
}

TEST(CompositorBox, AppliesBrightnessAndAlpha) {
    Surface565 s = make_surface(2, 1, 0x8408);  // (132, 130, 66)
    DrawParams p = blend(1, 128);
    p.bright_r = 128;  // 240 -> 120
    composite_box(s, 0, 0, 1, 1, 0xF04080, true, p);
    // (120*128 + 132*127)/255 = 126.0; (64*128 + 130*127)/255 = 96.9; (128*128 + 66*127)/255 = 97.1
    EXPECT_EQ(at(s, 0, 0), pack_565(126, 97, 97));
    // x2 = 1 is exclusive, so the second pixel keeps its value.
    EXPECT_EQ(at(s, 1, 0), 0x8408);
}

// ---- lines ------------------------------------------------------------------------

namespace {

// The classic integer Bresenham walk, end point excluded.
std::vector<std::pair<int, int>> bresenham(int x1, int y1, int x2, int y2) {
    // Takes one step per unit of the longer axis, so the end point is never emitted and equal ends
    // give nothing; d decides when the shorter axis steps. From (0, 0) to (4, 2): d starts at 0
    // and emits (0, 0) and (1, 0). d > 0 then moves y to 1, giving (2, 1) and (3, 1).
    std::vector<std::pair<int, int>> points;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
    int x = x1, y = y1;
    if (dx >= dy) {
        int d = 2 * dy - dx;
        for (int k = 0; k < dx; ++k, x += sx) {
            points.emplace_back(x, y);
            if (d > 0) {
                y += sy;
                d -= 2 * dx;
            }
            d += 2 * dy;
        }
    } else {
        int d = 2 * dx - dy;
        for (int k = 0; k < dy; ++k, y += sy) {
            points.emplace_back(x, y);
            if (d > 0) {
                x += sx;
                d -= 2 * dy;
            }
            d += 2 * dx;
        }
    }
    return points;
}

}  // namespace

TEST(CompositorLine, ThinLinesOmitTheirEndPoint) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> pixels;
    };
    // {3, 3, 3, 3} draws nothing, and a one-pixel step draws only its start.
    const Case cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}}},
        {1, 1, 1, 4, {{1, 1}, {1, 2}, {1, 3}}},
        {5, 5, 2, 2, {{5, 5}, {4, 4}, {3, 3}}},
        {0, 7, 2, 1, {{0, 7}, {0, 6}, {1, 5}, {1, 4}, {1, 3}, {2, 2}}},
        {3, 3, 3, 3, {}},
        {3, 3, 4, 3, {{3, 3}}},
    };
    for (const Case& c : cases) {
        Surface565 s = make_surface(8, 8, 0);
        composite_line(s, c.x1, c.y1, c.x2, c.y2, 0xFFFFFF, 1, DrawParams{});
        std::vector<uint16_t> want(64, 0);
        for (const auto& [x, y] : c.pixels) want[static_cast<size_t>(y * 8 + x)] = 0xFFFF;
        expect_surface(
            s, [&](int x, int y) { return want[static_cast<size_t>(y * 8 + x)]; },
            "line " + std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " + std::to_string(c.x2) + "," +
                std::to_string(c.y2));
    }
}

TEST(CompositorLine, ThickLinesCoverTheBrushUnionOnceEach) {
    // Many lines, partly off the surface, against the union of brush squares laid
    // on the classic walk; additive drawing on black shows any pixel drawn twice.
    const uint16_t once = pack_565(64, 64, 64);
    uint32_t seed = 12345;
    auto next = [&](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
    };
    for (int n = 0; n < 600; ++n) {
        // Ends range over -12 to 27 on a 16x16 surface, so many lines start, end or run entirely
        // off it.
        const int x1 = next(-12, 27), y1 = next(-12, 27), x2 = next(-12, 27), y2 = next(-12, 27);
        const int t = next(-1, 6);
        Surface565 s = make_surface(16, 16, 0);
        composite_line(s, x1, y1, x2, y2, 0x404040, t, blend(2, 255));
        std::vector<uint16_t> want(256, 0);
        // Thickness -1 or 0 is expected to draw like 1.
        const int tt = std::max(t, 1);
        for (const auto& [px, py] : bresenham(x1, y1, x2, y2))
            for (int oy = -(tt - 1) / 2; oy <= tt / 2; ++oy)
                for (int ox = -(tt - 1) / 2; ox <= tt / 2; ++ox) {
                    const int x = px + ox, y = py + oy;
                    if (x >= 0 && x < 16 && y >= 0 && y < 16) want[static_cast<size_t>(y * 16 + x)] = once;
                }
        expect_surface(
            s, [&](int x, int y) { return want[static_cast<size_t>(y * 16 + x)]; },
            "line " + std::to_string(x1) + "," + std::to_string(y1) + " to " + std::to_string(x2) + "," +
                std::to_string(y2) + " thickness " + std::to_string(t));
    }
}

TEST(CompositorLine, HugeCoordinatesAndThickness) {
    struct Case {
        const char* what;
        int x1, y1, x2, y2, thickness;
        std::function<bool(int, int)> drawn;
    };
    // Lines span nearly the whole int range, so any coordinate arithmetic done in int would
    // overflow. The end point stays excluded ("ending on screen" stops before x = 4). A brush of
    // INT_MAX must cover the screen, while a brush of 1000 near INT_MAX must not reach it.
    const Case cases[] = {
        {"diagonal across the integer range", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1,
         [](int x, int y) { return x == y; }},
        {"horizontal across the integer range", INT_MIN, 3, INT_MAX, 3, 1, [](int, int y) { return y == 3; }},
        {"vertical upward from far below", 5, INT_MAX, 5, INT_MIN, 1, [](int x, int) { return x == 5; }},
        {"ending on screen", INT_MIN, 2, 4, 2, 1, [](int x, int y) { return y == 2 && x < 4; }},
        {"thick diagonal far away", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3,
         [](int x, int y) { return std::abs(x - y) <= 2; }},
        {"huge brush", 0, 0, 1, 0, INT_MAX, [](int, int) { return true; }},
        {"huge brush far off", INT_MAX, INT_MAX, INT_MAX - 1, INT_MAX, 1000, [](int, int) { return false; }},
        {"far off screen", INT_MAX, INT_MIN, INT_MIN, INT_MIN, 5, [](int, int) { return false; }},
    };
    for (const Case& c : cases) {
        Surface565 s = make_surface(8, 8, 0);
        composite_line(s, c.x1, c.y1, c.x2, c.y2, 0x404040, c.thickness, blend(2, 255));
        const uint16_t once = pack_565(64, 64, 64);
        expect_surface(
            s, [&](int x, int y) -> uint16_t { return c.drawn(x, y) ? once : 0; }, c.what);
    }
}

// ---- surface copies -------------------------------------------------------------------

TEST(CompositorCopy, CopiesUnpackedPixelsAndBlackOutside) {
    Surface565 s = make_surface(4, 4, 0);
    for (int i = 0; i < 16; ++i) s.pixels[static_cast<size_t>(i)] = static_cast<uint16_t>(i * 4099);
    struct Case {
        int x, y, w, h;
    };
    // Rectangles inside, partly outside and entirely outside the 4x4 surface, including positions
    // at the int limits.
    const Case cases[] = {{0, 0, 4, 4}, {2, -1, 3, 3}, {-2, 3, 4, 2}, {INT_MIN, INT_MAX, 2, 2}, {INT_MAX, 0, 3, 1}};
    for (const Case& c : cases) {
        Picture out;
        out.width = c.w;
        out.height = c.h;
        // The size is read from out.width and out.height, and pixels is filled to match. Pixels
        // outside the surface come back opaque black.
        copy_surface_rect(s, c.x, c.y, out);
        ASSERT_EQ(out.pixels.size(), static_cast<size_t>(c.w * c.h));
        for (int j = 0; j < c.h; ++j)
            for (int i = 0; i < c.w; ++i) {
                const int64_t sx = static_cast<int64_t>(c.x) + i, sy = static_cast<int64_t>(c.y) + j;
                uint32_t want = 0xFF000000u;
                if (sx >= 0 && sx < 4 && sy >= 0 && sy < 4) {
                    int r, g, b;
                    unpack_565(s.pixels[static_cast<size_t>(sy * 4 + sx)], r, g, b);
                    // Inside pixels are the unpacked surface colour with alpha forced to 255.
                    want |= static_cast<uint32_t>(r << 16 | g << 8 | b);
                }
                EXPECT_EQ(out.pixels[static_cast<size_t>(j * c.w + i)], want)
                    << c.x << "," << c.y << " " << i << "," << j;
            }
    }
    fill_surface(s, 0xBEEF);
    for (uint16_t v : s.pixels) EXPECT_EQ(v, 0xBEEF);
}

// ---- coverage masks -------------------------------------------------------------

TEST(CompositorMask, DrawsExactlyAsThePictureOfItsCoverage) {
    // The mask in a colour must give the very pixels of a picture of that colour
    // whose alpha is the mask, in every mode, with brightness, across the
    // many-pixels-at-once path and clipped at every edge.
    uint32_t seed = 4242;
    auto rnd = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const int w = 75, h = 6;  // wider than the mask's pieces of a row
    std::vector<uint8_t> mask;
    for (int i = 0; i < w * h; i += 8) {
        const uint32_t kind = rnd() % 3;  // runs of clear, full and mixed coverage
        for (int k = i; k < std::min(i + 8, w * h); ++k)
            mask.push_back(static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : rnd() & 255));
    }
    const uint32_t rgb = 0x3FC871;
    Picture pic = make_picture(w, h, {});
    // The same coverage as a picture: mask value as alpha over one colour.
    for (uint8_t m : mask) pic.pixels.push_back(static_cast<uint32_t>(m) << 24 | rgb);

    struct Place {
        int x, y;
    };
    // INT_MIN and INT_MAX place the mask entirely off the surface, where both draws must do
    // nothing.
    const Place places[] = {{3, 2}, {-9, -2}, {40, 7}, {INT_MIN, 0}, {INT_MAX, INT_MAX}};
    const int brights[][3] = {{255, 255, 255}, {30, 255, 140}};
    for (int mode = 0; mode < 4; ++mode)
        for (int param : {90, 255})
            for (const auto& bright : brights)
                for (const Place& at_place : places) {
                    Surface565 a = make_surface(90, 10, 0);
                    for (uint16_t& v : a.pixels) v = static_cast<uint16_t>(rnd());
                    Surface565 b = a;
                    DrawParams p = blend(mode, param);
                    p.bright_r = bright[0];
                    p.bright_g = bright[1];
                    p.bright_b = bright[2];
                    // The colour carries alpha 0xAB, which must be ignored: only the mask gives
                    // coverage, since the result has to match the picture drawn with transparency.
                    composite_mask(a, mask, w, h, at_place.x, at_place.y, rgb | 0xAB000000u, p);
                    composite_image(b, pic, at_place.x, at_place.y, true, false, p);
                    ASSERT_EQ(a.pixels, b.pixels) << "mode " << mode << " param " << param << " bright " << bright[0]
                                                  << " at " << at_place.x << "," << at_place.y;
                }

    // A mask shorter than its size says, or of no size, draws nothing.
    Surface565 s = make_surface(8, 8, kBackground);
    composite_mask(s, std::vector<uint8_t>(15, 255), 4, 4, 0, 0, 0xFFFFFF, DrawParams{});
    composite_mask(s, std::vector<uint8_t>(16, 255), 0, 4, 0, 0, 0xFFFFFF, DrawParams{});
    // Negative sizes also draw nothing.
    composite_mask(s, std::vector<uint8_t>(16, 255), -4, -4, 0, 0, 0xFFFFFF, DrawParams{});
    for (uint16_t v : s.pixels) EXPECT_EQ(v, kBackground);
}

namespace {

// The rotated draw as its formula states it, pixel by pixel: centre of the
// destination pixel turned back into the picture, two divisions a pixel.
void rotated_by_formula(Surface565& dst, const Picture& src, double cx, double cy, double scale, double angle,
                        bool mirror, const DrawParams& params) {
    // Each destination pixel centre is turned back by the angle and divided by the scale, then
    // offset by half the picture size.
    const double c = std::cos(angle), s = std::sin(angle);
    const double w = src.width, h = src.height, hw = w / 2.0, hh = h / 2.0;
    for (int py = 0; py < dst.height; ++py) {
        for (int px = 0; px < dst.width; ++px) {
            const double rx = (px + 0.5) - cx, ry = (py + 0.5) - cy;
            const double u = hw + (rx * c + ry * s) / scale;
            const double v = hh + (-rx * s + ry * c) / scale;
            // Written as a negated test so that NaN coordinates are skipped too.
            if (!(u >= 0.0 && u < w && v >= 0.0 && v < h)) continue;
            int iu = static_cast<int>(u);
            // Mirroring flips the sampled column after the inverse turn, not the screen position.
            if (mirror) iu = src.width - 1 - iu;
            const uint32_t p = src.pixels[static_cast<size_t>(static_cast<int>(v)) * src.width + iu];
            Picture one = make_picture(1, 1, {p});
            // A 1x1 transparent draw gives each hit the same blend as the fast path, with alpha as
            // its coverage.
            composite_image(dst, one, px, py, true, false, params);
        }
    }
}

}  // namespace

// The stepped rotation must pick exactly the texel of the formula for every
// pixel, at awkward angles and scales, exact quarter turns and half-pixel
// centres included, clipped at every edge.
TEST(CompositorRotated, StepsToExactlyThePixelsOfTheFormula) {
    struct Case {
        int w, h;
        double cx, cy, scale, angle;
        bool mirror;
    } cases[] = {
        {13, 7, 40, 30, 1.0, 0.0, false},
        {13, 7, 40, 30, 1.0, kPi / 2, false},
        {16, 16, 32, 32, 2.0, kPi, true},
        {9, 11, 0, 0, 1.7, 0.5235987756, false},
        {40, 25, 60, 10, 0.8, 1.0471975512, true},
        {33, 17, 79, 59, 1.25, -2.3, false},
        {5, 5, 40.5, 30.5, 3.0, kPi / 4, false},
        {64, 3, 40, 30, 1.0, 0.01745329238 * 45, true},
        {20, 20, 40, 30, 0.5, 0.01745329238 * 30, false},
        {7, 31, 10, 50, 1.1, 0.01745329238 * 75, false},
        {100, 100, 40, 30, 1.0, 0.01745329238 * 1, false},
        {12, 12, 40, 30, 0.01, 0.3, false},
    };
    for (const Case& c : cases) {
        Picture pic = numbered_picture(c.w, c.h);
        // Clears the top alpha bit, so 255 becomes 127 on every third pixel.
        for (size_t i = 0; i < pic.pixels.size(); i += 3) pic.pixels[i] &= 0x7FFFFFFFu;  // some half-covered
        DrawParams params;
        params.blend_mode = 1;
        params.blend_param = 200;
        Surface565 fast = make_surface(80, 60, 0x1234);
        Surface565 formula = make_surface(80, 60, 0x1234);
        composite_rotated(fast, pic, c.cx, c.cy, c.scale, c.angle, true, c.mirror, params);
        rotated_by_formula(formula, pic, c.cx, c.cy, c.scale, c.angle, c.mirror, params);
        EXPECT_EQ(fast.pixels, formula.pixels)
            << c.w << "x" << c.h << " at " << c.cx << "," << c.cy << " scale " << c.scale << " angle " << c.angle;
    }
}

// The rotated path against the formula over a table: quarter turns and
// angles a hair off them, scales from 1/8 to 8, every blend mode, mirrored or
// not, the centre at and past every edge of the screen, pictures larger than
// the screen, with the AVX2 spans and with SSE2 alone, and under a clip.
TEST(CompositorRotated, EveryPixelAsTheFormulaOverATableOfTurnsScalesAndModes) {
    const double quarter = kPi / 2;
    const double angles[] = {0.0,
                             quarter,
                             kPi,
                             3 * quarter,
                             1e-12,
                             -1e-12,
                             quarter + 1e-9,
                             kPi - 1e-9,
                             3 * quarter + 1e-7,
                             2 * kPi,
                             -quarter,
                             0.01745329238 * 90,
                             0.01745329238 * 180,
                             0.01745329238 * 270,
                             0.01745329238 * 359,
                             0.7};
    const double scales[] = {0.125, 0.5, 1.0, 1.5, 3.0, 8.0};
    // Centres: inside, on and past each edge of the 80 x 60 screen.
    const double centres[][2] = {{40, 30}, {0, 30}, {80, 30}, {40, 0}, {40, 60}, {-7.5, -3}, {85, 64}, {79.5, 0.5}};
    const Picture small = numbered_picture(13, 9);
    Picture large = numbered_picture(120, 90);  // larger than the screen at any scale from 1
    // Every fifth pixel of the large picture gets alpha 0.
    for (size_t i = 0; i < large.pixels.size(); i += 5) large.pixels[i] &= 0x00FFFFFFu;
    // index chooses the other settings: every third case uses the large picture, the mode cycles 0
    // to 3, mirroring alternates every four cases, and every fifth case is opaque. Even cases run
    // without wide spans, and every seventh dims green.
    int index = 0;
    for (double angle : angles) {
        for (double scale : scales) {
            for (const auto& centre : centres) {
                ++index;
                const Picture& pic = index % 3 == 0 ? large : small;
                const int mode = index % 4;
                const bool mirror = (index / 4) % 2 == 1;
                const bool transparent = index % 5 != 0;
                DrawParams params = blend(mode, mode == 0 ? 255 : 40 + index % 200);
                if (index % 7 == 0) params.bright_g = 100;
                Surface565 formula = make_surface(80, 60, 0x1234);
                // A varied destination makes every blend mode change pixels visibly.
                for (size_t k = 0; k < formula.pixels.size(); ++k)
                    formula.pixels[k] = static_cast<uint16_t>(k * 2654435761u >> 7);
                Surface565 fast = formula;
                const bool wide = index % 2 == 0;
                set_wide_spans(wide);
                composite_rotated(fast, pic, centre[0], centre[1], scale, angle, transparent, mirror, params);
                set_wide_spans(true);
                // The formula always draws with transparency, so for opaque draws its reference
                // picture first forces every alpha to 255.
                if (transparent) {
                    rotated_by_formula(formula, pic, centre[0], centre[1], scale, angle, mirror, params);
                } else {
                    Picture opaque = pic;
                    for (uint32_t& px : opaque.pixels) px |= 0xFF000000u;
                    rotated_by_formula(formula, opaque, centre[0], centre[1], scale, angle, mirror, params);
                }
                ASSERT_EQ(fast.pixels, formula.pixels)
                    << pic.width << "x" << pic.height << " at " << centre[0] << "," << centre[1] << " scale " << scale
                    << " angle " << angle << " mode " << mode << (mirror ? " mirrored" : "")
                    << (transparent ? " transparent" : " opaque") << (wide ? " wide" : " narrow");
                // Under a clip the pixels inside it come out the same, the rest untouched.
                if (index % 4 == 1) {
                    Surface565 clipped = make_surface(80, 60, 0x1234);
                    clipped.clip_x0 = 11;
                    clipped.clip_y0 = 7;
                    clipped.clip_x1 = 53;
                    clipped.clip_y1 = 41;
                    Surface565 whole = make_surface(80, 60, 0x1234);
                    composite_rotated(clipped, pic, centre[0], centre[1], scale, angle, transparent, mirror, params);
                    composite_rotated(whole, pic, centre[0], centre[1], scale, angle, transparent, mirror, params);
                    expect_surface(
                        clipped,
                        [&](int x, int y) -> uint16_t {
                            return x >= 11 && x < 53 && y >= 7 && y < 41 ? at(whole, x, y) : uint16_t{0x1234};
                        },
                        "clipped, angle " + std::to_string(angle) + " scale " + std::to_string(scale));
                }
            }
        }
    }
}

TEST(CompositorFill, FillsEveryPixelWithTheValue) {
    for (uint16_t value : {0x0000, 0xFFFF, 0x1234, 0x841F}) {
        // 803 * 3 = 2409 pixels, so any many-at-once fill must finish with a tail.
        Surface565 s = make_surface(803, 3, 0x5555);  // a count not a multiple of four
        fill_surface(s, value);
        EXPECT_TRUE(std::all_of(s.pixels.begin(), s.pixels.end(), [&](uint16_t p) { return p == value; })) << value;
    }
}
