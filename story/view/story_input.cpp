#include "story/view/story_input.h"

#include <limits>

#include "platform/platform.h"
#include "shell/shared/game_state.h"
#include "story/engine/script_state.h"
#include "story/engine/story_state.h"

namespace {

constexpr int pad_down = 0x1;
constexpr int pad_up = 0x8;

bool move_choice_highlight();

}  // namespace

bool story_key_pressed(int code) { return story_state.story_key_hold[code] == 1; }

void consume_story_keys() {
    for (int32_t& hold : story_state.story_key_hold) {
        if (hold == 1) hold = 2;
    }
}

bool any_story_key_pressed_but(int code) {
    for (int k = 0; k < 256; ++k) {
        if (k != code && story_state.story_key_hold[k] == 1) return true;
    }
    return false;
}

void spend_story_input() {
    StoryInput& in = story_state.story_input;
    in.left_click = 0;
    in.pad_click = 0;
    in.right_click = 0;
    in.double_click = 0;
    in.wheel = 0;
    in.pad_pressed = 0;
    consume_story_keys();
}

void apply_story_input(int mouse_x, int mouse_y, int mouse_buttons, int pad_bits, int32_t now_ms) {
    StoryInput& in = story_state.story_input;
    in.mouse_moved = mouse_x != in.story_mouse_x || mouse_y != in.story_mouse_y;
    in.pad_pressed = pad_bits & ~in.pad_bits;
    in.pad_bits = pad_bits;
    in.story_mouse_x = mouse_x;
    in.story_mouse_y = mouse_y;
    in.left_down = mouse_buttons & 1;
    in.right_down = mouse_buttons & 2;
    in.pad_button_down = pad_bits & 0x10;

    if ((in.left_was_down && !in.left_down) || (in.pad_button_was_down && !in.pad_button_down)) {
        in.left_click = in.left_was_down;
        in.pad_click = in.pad_button_was_down;
        if (story_state.bar_mode == 2) {
            // A release while the window is hidden only shows it again.
            story_state.bar_mode = 0;
            in.left_click = 0;
            in.pad_click = 0;
            in.left_down = 0;
            in.pad_button_down = 0;
        }
    } else {
        in.left_click = 0;
        in.pad_click = 0;
    }

    in.right_click = in.right_was_down && !in.right_down;
    if (in.right_click) story_state.bar_mode = story_state.bar_mode == 2 ? 0 : 2;

    in.pad_button_was_down = in.pad_button_down;
    in.left_was_down = in.left_down;
    in.right_was_down = in.right_down;

    in.double_click = 0;
    if (in.left_click) {
        // Compared as a difference so that the test holds across the counter's wrap.
        if (in.last_click_ms != 0 && static_cast<int64_t>(now_ms) - in.last_click_ms < in.double_click_ms) {
            in.double_click = in.left_click;
            in.last_click_ms = 0;
        } else {
            in.last_click_ms = now_ms;
        }
    }
}

void poll_story_input() {
    if (story_state.timed_wait_active) return;
    int x = 0;
    int y = 0;
    GetMousePosition(&x, &y);
    const int buttons = GetMouseButtons();
    const int pad = PollPadState(1);
    apply_story_input(x, y, buttons, pad, GetTickMs());
    story_state.story_input.wheel = TakeMouseWheel();
    // Moving the mouse hands a menu's highlight back to it.
    if (story_state.story_input.mouse_moved) story_state.reader.choice = -1;
}

void count_story_keys(const uint8_t (&keys)[256]) {
    for (int code = 0; code < 256; ++code) {
        if (keys[code]) {
            if (story_state.story_key_hold[code] < std::numeric_limits<int32_t>::max())
                ++story_state.story_key_hold[code];
        } else {
            story_state.story_key_hold[code] = 0;
        }
    }
}

void poll_story_keys() {
    uint8_t keys[256] = {};
    PollKeyboard(keys);
    count_story_keys(keys);
}

namespace {

// At a choice menu Up and Down (and the pad's) move the key highlight, the
// first of them onto the first line; true when Z or Space is to take it.
bool move_choice_highlight() {
    ReaderState& r = story_state.reader;
    if (!story_state.menu_open || r.menu_lines <= 0) return false;
    const int pressed = story_state.story_input.pad_pressed;
    const bool up = story_key_pressed(scan_up) || (pressed & pad_up);
    const bool down = story_key_pressed(scan_down) || (pressed & pad_down);
    if (up || down) {
        if (r.choice < 0) {
            r.choice = 0;
        } else if (up && r.choice > 0) {
            --r.choice;
        } else if (down && !up && r.choice < r.menu_lines - 1) {
            ++r.choice;
        }
    }
    return r.choice >= 0;
}

}  // namespace

void act_on_story_keys() {
    const bool highlight = move_choice_highlight();
    if (highlight && (story_key_pressed(scan_z) || story_key_pressed(scan_space))) {
        story_state.reader.take_choice = true;  // the highlighted line, not a click where the mouse is
    } else if (story_key_pressed(scan_z) || story_key_pressed(scan_space)) {
        // A key press acts as a left click at the next input step.
        story_state.story_input.left_down = 1;
        story_state.story_input.left_was_down = 1;
    }
    if (story_key_pressed(scan_left_ctrl) || story_key_pressed(scan_right_ctrl)) {
        if (story_state.bar_mode == 0) {
            story_state.bar_mode = 2;
        } else if (story_state.bar_mode == 2) {
            story_state.bar_mode = 0;
        }
    }
    if (story_key_pressed(scan_enter)) {
        // The scene is abandoned; sounds of the one-slot sound player play on.
        StopMusic();
        finish_scene();
    }
}

void handle_story_keys() {
    if (story_state.timed_wait_active) return;
    poll_story_keys();
    act_on_story_keys();
}
