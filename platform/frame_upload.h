// What the window needs from a presented frame: which parts changed since the
// frame shown before, and those parts turned from 5-6-5 into the window's own
// 32-bit pixels (8 bits a channel), enlarged by a whole number where the
// picture is shown larger. Pure computation: no SDL.
#pragma once

#include <cstdint>
#include <vector>

// A rectangle of frame pixels: columns x0 .. x1 - 1, rows y0 .. y1 - 1.
struct FrameRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Where red, green and blue sit in a 32-bit window pixel (bit shifts 0, 8, 16
// or 24, all different); the fourth byte is written as 255.
struct PixelLayout {
    int red_shift = 16, green_shift = 8, blue_shift = 0;
};

// The parts of a width x height frame whose pixels differ between before and
// after, as at most max_rects rectangles that never overlap (rows that changed
// are grouped into bands; bands close together are joined). Empty when the
// frames are the same.
std::vector<FrameRect> changed_frame_rects(const uint16_t* before, const uint16_t* after, int width, int height,
                                           int max_rects);

// Turns count 5-6-5 pixels into 32-bit ones (channels expanded by repeating
// their high bits, as unpack_565 does), each repeated scale times across.
void convert_565_row(const uint16_t* src, int count, uint32_t* dst, int scale, const PixelLayout& layout);
