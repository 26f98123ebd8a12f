// The records the story presentation draws from and the engine reads: the
// falling stars, the story's own input and the presentation's pictures and
// fonts. They are fields of StoryState (story/engine/story_state.h).
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Falling stars: up to 30 at once, each flashing where it appears, then flying
// down to the left with a trail of 50 points that fades out.
struct TrailPoint {
    int32_t x = 0;  // top-left of the drawn picture
    int32_t y = 0;
    int32_t dx = 0;  // head velocity (point 0 only)
    int32_t dy = 0;
    int32_t alpha = 0;  // 0..255; may fall below 0 along the tail, which is then not drawn
    int32_t spare = 0;
};

constexpr int32_t trail_length = 50;

struct Star {
    int32_t life = 0;                     // 0 free; 255 when it appears, then counts down
    TrailPoint trail[trail_length] = {};  // point 0 is the head
};

constexpr int32_t star_count = 30;

struct StarEffect {
    Star stars[star_count] = {};                  // used as a ring
    int32_t star_next = 0;                        // ring index of the next star to appear
    int32_t star_spawn_countdown = 0;             // ticks until the next star may appear
    ImageHandle star_small = ImageHandle::unset;  // the flash pictures and the trail picture
    ImageHandle star_medium = ImageHandle::unset;
    ImageHandle star_large = ImageHandle::unset;
    ImageHandle star_trail = ImageHandle::unset;
};

// The story's own mouse, pad and keyboard input, read once per story tick.
struct StoryInput {
    int story_mouse_x = 0;
    int story_mouse_y = 0;
    int left_down = 0;  // 0/1
    int left_was_down = 0;
    int right_down = 0;  // 0/2
    int right_was_down = 0;
    int pad_button_down = 0;  // 0/16
    int pad_button_was_down = 0;
    int left_click = 0;     // nonzero for one tick after the left button was released
    int pad_click = 0;      // nonzero for one tick after pad button 1 was released
    int right_click = 0;    // nonzero for one tick after the right button was released
    int double_click = 0;   // a left click less than double_click_ms after the previous one
    int last_click_ms = 0;  // tick of the last left click that did not complete a pair; 0 = none
    int double_click_ms = 500;
    int pad_bits = 0;          // joypad 1's bits at this tick
    int pad_pressed = 0;       // bits that went down at this tick
    int wheel = 0;             // wheel notches turned since the last tick, up positive
    bool mouse_moved = false;  // the mouse moved since the last tick
};

// The story presentation's own pictures, fonts and tick counter.
struct StoryPresentation {
    ImageHandle wait_icon_a = ImageHandle::unset;  // the blinking click-wait icon, two pictures
    ImageHandle wait_icon_b = ImageHandle::unset;
    ImageHandle choice_plate = ImageHandle::unset;   // backdrop of one choice line
    FontHandle text_font = FontHandle::unset;        // size 16 text (and the font of record for the window)
    FontHandle small_text_font = FontHandle::unset;  // size 12 text
    FontHandle large_text_font = FontHandle::unset;  // size 28 text
    int32_t story_tick = 0;                          // grows by 1 at each scene drawing; times the blink
};
