// Keyboard, mouse and joypad as the game sees them, brought up to date by the
// backend (from the devices in the game, from the scripted events in the
// headless runner) whenever the game reads them.
#include <cstring>

#include "platform/backend.h"
#include "platform/diagnostics_log.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/player_settings.h"

int PollKeyboard(uint8_t* key_state_256) {
    PlatformState& p = platform_state();
    if (!key_state_256) return -1;
    // The first keyboard read starts frame 0: log lines from here on carry the frame.
    if (diagnostics_frame() < 0) set_diagnostics_frame(p.frames_presented);
    platform_backend().read_keyboard(p);
    translate_keys(p.keys, key_state_256);
    return 0;
}

int PollPhysicalKeyboard(uint8_t* key_state_256) {
    PlatformState& p = platform_state();
    if (!key_state_256) return -1;
    platform_backend().read_keyboard(p);
    std::memcpy(key_state_256, p.keys, 256);
    return 0;
}

int IsKeyDown(int scan_code) {
    PlatformState& p = platform_state();
    if (scan_code < 0 || scan_code > 255) return 0;
    platform_backend().read_keyboard(p);
    uint8_t keys[256];
    translate_keys(p.keys, keys);
    return keys[scan_code] ? 1 : 0;
}

int PollPadState(int pad) {
    if (pad != 1) return 0;
    return platform_backend().read_pad(platform_state());
}

int GetMousePosition(int* x, int* y) {
    PlatformState& p = platform_state();
    platform_backend().read_mouse(p);
    if (x) *x = p.mouse_x;
    if (y) *y = p.mouse_y;
    return 0;
}

int TakeMouseWheel() {
    PlatformState& p = platform_state();
    platform_backend().read_mouse(p);
    const int notches = p.mouse_wheel;
    p.mouse_wheel = 0;
    return notches;
}

int GetMouseButtons() {
    PlatformState& p = platform_state();
    platform_backend().read_mouse(p);
    return p.mouse_buttons;
}
