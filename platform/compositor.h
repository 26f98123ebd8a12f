// Our software compositor: draws 32-bit pictures, lines and boxes into a 16-bit
// (5-6-5) surface with the draw brightness and the blend mode in force. Pure
// computation: no SDL, no files.
#pragma once

#include <cstdint>
#include <vector>

// A decoded picture: straight (not premultiplied) alpha, pixels 0xAARRGGBB, row-major.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// A 5-6-5 surface (the back buffer), row-major, no padding.
struct Surface565 {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    // Draws change only the pixels of columns clip_x0 .. clip_x1 - 1 and rows
    // clip_y0 .. clip_y1 - 1 (by default the whole surface); every pixel in
    // there comes out exactly as an unclipped draw makes it.
    int clip_x0 = 0, clip_y0 = 0;
    int clip_x1 = INT32_MAX, clip_y1 = INT32_MAX;
};

// The columns x0 .. x1 - 1 and rows y0 .. y1 - 1 a draw can change.
struct DrawBounds {
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// What every draw call takes from the draw state.
struct DrawParams {
    int bright_r = 255, bright_g = 255, bright_b = 255;  // 0..255 multipliers
    int blend_mode = 0;                                  // 0 none, 1 alpha, 2 add, 3 subtract
    int blend_param = 255;                               // 0..255
};

// The blend spans use AVX2 where the processor has it (the default), else
// SSE2; both give the same pixels. Off, SSE2 alone (for comparing the two).
// Returns whether AVX2 is now in use.
bool set_wide_spans(bool on);

uint16_t pack_565(int r, int g, int b);
// Expands by bit replication: 5-bit 31 -> 255, 6-bit 63 -> 255.
void unpack_565(uint16_t v, int& r, int& g, int& b);

// Fills the whole surface (the clip is not looked at).
void fill_surface(Surface565& surface, uint16_t value);
// Fills the pixels inside the clip.
void fill_clip(Surface565& surface, uint16_t value);

// transparent: honour the picture's alpha (colour-keyed pixels have alpha 0);
// otherwise every pixel counts as opaque.
void composite_image(Surface565& dst, const Picture& src, int x, int y, bool transparent, bool mirror,
                     const DrawParams& params);
void composite_stretched(Surface565& dst, const Picture& src, int x1, int y1, int x2, int y2, bool transparent,
                         const DrawParams& params);
void composite_rotated(Surface565& dst, const Picture& src, double cx, double cy, double scale, double angle,
                       bool transparent, bool mirror, const DrawParams& params);
// The pixels composite_rotated can change (within the surface, clip aside);
// empty when it draws nothing.
DrawBounds rotated_bounds(const Surface565& dst, const Picture& src, double cx, double cy, double scale, double angle);
void composite_box(Surface565& dst, int x1, int y1, int x2, int y2, uint32_t rgb, bool fill, const DrawParams& params);
void composite_line(Surface565& dst, int x1, int y1, int x2, int y2, uint32_t rgb, int thickness,
                    const DrawParams& params);
// Lays one colour over the surface through an 8-bit coverage mask (width x
// height values, row-major) with its top-left at x, y: exactly what
// composite_image draws, transparency honoured, for a picture of that colour
// whose alpha is the mask. A mask shorter than width x height draws nothing.
void composite_mask(Surface565& dst, const std::vector<uint8_t>& coverage, int width, int height, int x, int y,
                    uint32_t rgb, const DrawParams& params);
// Copies a rectangle of the surface into a picture (alpha 255).
void copy_surface_rect(const Surface565& src, int x, int y, Picture& dst);
