// The picture layers of a story scene: the background, the free pictures and
// the character slots, each drawn from its record.
#pragma once

#include <cstdint>

// The background at the shake offsets, opaque, while a background is present.
void draw_background();

// Free pictures first..last in turn, each with its blend mode (a mode other
// than 0..3 leaves the previous draw's mode in force): rotated and scaled about
// its centre, or plainly at its top-left; loaded and empty ones draw nothing.
void draw_free_pictures(int32_t first, int32_t last);

// The six slots in order, each only while its alpha is not 0, the picture
// being cross-faded in over it.
void draw_character_slots();

// A slot position as a screen pixel, truncated toward zero; positions far
// off the screen (or not a number) come out far off the screen.
int32_t slot_pixel(float v);
