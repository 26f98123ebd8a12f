// The test-support operations over the platform's state.
#include "platform/test_hooks.h"

#include <cstring>

#include "platform/platform_state.h"

// Returns a reference to the live back buffer, so later changes to it show through.
const Surface565& test_screen() { return platform_state().back_buffer; }

void set_test_screen(const Surface565& screen) { platform_state().back_buffer = screen; }

// Sets the size and fills every pixel with `pixel`; any earlier contents are discarded.
void set_test_screen(int width, int height, uint16_t pixel) {
    Surface565& s = platform_state().back_buffer;
    s.width = width;
    s.height = height;
    s.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), pixel);
}

void fill_test_screen(uint16_t pixel) { fill_surface(platform_state().back_buffer, pixel); }

// Keeps width and height but adds or drops the pixel storage. Re-enabling keeps any existing
// pixels, and new pixels are zero.
void set_test_screen_drawable(bool drawable) {
    Surface565& s = platform_state().back_buffer;
    if (drawable) {
        s.pixels.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
    } else {
        s.pixels.clear();
    }
}

DrawParams test_draw_settings() { return platform_state().draw; }

void set_test_draw_settings(const DrawParams& settings) { platform_state().draw = settings; }

int32_t test_colour_key() { return platform_state().colour_key; }

void set_test_colour_key(int32_t colour_key) { platform_state().colour_key = colour_key; }

void release_all_test_keys() {
    PlatformState& p = platform_state();
    // Clears every key state at once.
    std::memset(p.keys, 0, sizeof p.keys);
}

// Codes outside 0..255 are ignored.
void hold_test_key(int scan_code) {
    if (scan_code >= 0 && scan_code < 256) platform_state().keys[scan_code] = 1;
}

void set_test_mouse(int x, int y, int buttons) {
    PlatformState& p = platform_state();
    p.mouse_x = x;
    p.mouse_y = y;
    p.mouse_buttons = buttons;
}

// Overwrites all pad bits at once; nothing is combined with the previous value.
void set_test_pad(int bits) { platform_state().pad_bits = bits; }

int64_t test_frames_presented() { return platform_state().frames_presented; }
