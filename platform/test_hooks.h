// Operations for tests, fuzz targets and benchmarks that set up a case in the
// platform directly (a screen of a given size, a held key, a mouse position)
// and look at what it drew, without knowing how the platform keeps its state.
// The game never calls them.
#pragma once

#include <cstdint>

#include "platform/compositor.h"

// ---- the screen (the back buffer) ----
// The back buffer as it stands: recorded draws are not rasterised by this
// (finish_drawing does that).
const Surface565& test_screen();
// Replaces the back buffer (a screen kept earlier goes back this way).
void set_test_screen(const Surface565& screen);
// A back buffer of width x height, every pixel `pixel`.
void set_test_screen(int width, int height, uint16_t pixel);
// Every pixel of the back buffer set to `pixel`, its size kept.
void fill_test_screen(uint16_t pixel);
// Gives the back buffer its pixels (drawing then works) or takes them away
// (every draw then fails), keeping its size.
void set_test_screen_drawable(bool drawable);

// ---- the draw settings and the colour key ----
// The brightness and blend mode in force (SetDrawBrightness, SetBlendMode).
DrawParams test_draw_settings();
void set_test_draw_settings(const DrawParams& settings);
// The colour key of pictures loaded from now on, 0xRRGGBB (-1: none).
int32_t test_colour_key();
void set_test_colour_key(int32_t colour_key);

// ---- input, as the next reads of the keyboard, mouse and pad see it ----
void release_all_test_keys();
void hold_test_key(int scan_code);  // 0..255
void set_test_mouse(int x, int y, int buttons);
void set_test_pad(int bits);

// ---- frames ----
// Frames presented since the start (or since use_headless_platform).
int64_t test_frames_presented();
