// The story's own mouse, pad and keyboard input, read once per story tick.
#pragma once

#include <cstdint>

#include "story/engine/presentation_records.h"

// First step of a story tick: reads the mouse and the pad and makes the click
// events. Does nothing while a timed wait of the script runs.
void poll_story_input();

// The same from given readings (mouse position, button bits 1 left 2 right,
// pad bits with 0x10 = button 1) at the millisecond tick now_ms.
void apply_story_input(int mouse_x, int mouse_y, int mouse_buttons, int pad_bits, int32_t now_ms);

// Counts the story's hold counters from a keyboard state (1 = down, by scan
// code): up by 1 for a key that is down, 0 for one that is up.
void count_story_keys(const uint8_t (&keys)[256]);

// True in the tick a key (by scan code) went down.
bool story_key_pressed(int code);

// Keys that went down in this tick act no further in it.
void consume_story_keys();

// True when a key other than `code` went down in this tick.
bool any_story_key_pressed_but(int code);

// The clicks, wheel notches, pad presses and keys of this tick are spent: a
// further tick run before the next input step sees none of them.
void spend_story_input();

// Polls the keyboard and counts the hold counters.
void poll_story_keys();

// What the keys pressed in this tick do: Z or Space click, either Ctrl shows
// or hides the window, Enter abandons the scene.
void act_on_story_keys();

// The story keys of a tick: polls and acts, unless a timed wait runs.
void handle_story_keys();
