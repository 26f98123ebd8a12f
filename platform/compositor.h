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
};

// What every draw call takes from the draw state.
struct DrawParams {
    int bright_r = 255, bright_g = 255, bright_b = 255;  // 0..255 multipliers
    int blend_mode = 0;                                  // 0 none, 1 alpha, 2 add, 3 subtract
    int blend_param = 255;                               // 0..255
};

uint16_t pack_565(int r, int g, int b);
// Expands by bit replication: 5-bit 31 -> 255, 6-bit 63 -> 255.
void unpack_565(uint16_t v, int& r, int& g, int& b);

void fill_surface(Surface565& surface, uint16_t value);

// transparent: honour the picture's alpha (colour-keyed pixels have alpha 0);
// otherwise every pixel counts as opaque.
void composite_image(Surface565& dst, const Picture& src, int x, int y, bool transparent,
                     bool mirror, const DrawParams& params);
void composite_stretched(Surface565& dst, const Picture& src, int x1, int y1, int x2, int y2,
                         bool transparent, const DrawParams& params);
void composite_rotated(Surface565& dst, const Picture& src, double cx, double cy, double scale,
                       double angle, bool transparent, bool mirror, const DrawParams& params);
void composite_box(Surface565& dst, int x1, int y1, int x2, int y2, uint32_t rgb, bool fill,
                   const DrawParams& params);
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
