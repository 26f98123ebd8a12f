// Keyboard, mouse and joypad as the game sees them: read from SDL in the game,
// from the scripted events in the headless runner.
#include <algorithm>
#include <cstring>

#include "platform/diagnostics_log.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/window_sdl.h"

namespace {

void apply_input_event(PlatformState& p, const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::key:
            if (e.code >= 0 && e.code < 256) p.keys[e.code] = e.down ? 1 : 0;
            break;
        case InputEventKind::mouse_move:
            p.mouse_x = e.x;
            p.mouse_y = e.y;
            break;
        case InputEventKind::mouse_button:
            if (e.down)
                p.mouse_buttons |= e.code;
            else
                p.mouse_buttons &= ~e.code;
            break;
        case InputEventKind::pad:
            p.pad_bits = e.bits;
            break;
        case InputEventKind::close:
            p.window_closed = true;
            break;
    }
}

}  // namespace

void apply_headless_input() {
    PlatformState& p = platform_state();
    const std::vector<InputEvent>& events = p.headless_config.events;
    while (p.next_event < events.size() && events[p.next_event].frame <= p.frames_presented) {
        apply_input_event(p, events[p.next_event++]);
    }
    if (p.headless_config.frame_input && p.frame_input_asked != p.frames_presented) {
        p.frame_input_asked = p.frames_presented;
        p.frame_events.clear();
        p.headless_config.frame_input(p.frames_presented, p.frame_events);
        for (const InputEvent& e : p.frame_events) apply_input_event(p, e);
    }
}

int PollKeyboard(uint8_t* key_state_256) {
    PlatformState& p = platform_state();
    if (!key_state_256) return -1;
    // The first keyboard read starts frame 0: log lines from here on carry the frame.
    if (diagnostics_frame() < 0) set_diagnostics_frame(p.frames_presented);
    if (p.headless) {
        apply_headless_input();
    } else if (p.initialised) {
        sdl_read_keyboard(p.keys);
    }
    std::memcpy(key_state_256, p.keys, 256);
    return 0;
}

int IsKeyDown(int scan_code) {
    PlatformState& p = platform_state();
    if (scan_code < 0 || scan_code > 255) return 0;
    if (p.headless) {
        apply_headless_input();
    } else if (p.initialised) {
        sdl_read_keyboard(p.keys);
    }
    return p.keys[scan_code] ? 1 : 0;
}

int PollPadState(int pad) {
    PlatformState& p = platform_state();
    if (pad != 1) return 0;
    if (p.headless) {
        apply_headless_input();
        return p.pad_bits;
    }
    return p.initialised ? sdl_read_pad() : 0;
}

int GetMousePosition(int* x, int* y) {
    PlatformState& p = platform_state();
    if (p.headless) {
        apply_headless_input();
    } else if (p.initialised) {
        sdl_read_mouse(p.mouse_x, p.mouse_y, p.mouse_buttons);
    }
    if (x) *x = p.mouse_x;
    if (y) *y = p.mouse_y;
    return 0;
}

int GetMouseButtons() {
    PlatformState& p = platform_state();
    if (p.headless) {
        apply_headless_input();
    } else if (p.initialised) {
        sdl_read_mouse(p.mouse_x, p.mouse_y, p.mouse_buttons);
    }
    return p.mouse_buttons;
}
