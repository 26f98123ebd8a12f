// The platform's own state: one record for the whole run, shared by the
// platform's source files (never seen by game code).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/headless.h"

struct PlatformState {
    // configuration given before InitPlatform
    int screen_width = 800;
    int screen_height = 600;
    int colour_depth = 16;
    std::string caption = "Quillondra";
    int icon_resource = 0;
    bool windowed = true;
    bool initialised = false;

    // picture loading
    int32_t colour_key = -1;  // 0xRRGGBB, -1 none

    // drawing
    Surface565 back_buffer;
    DrawParams draw;

    // input: the state seen by the game
    uint8_t keys[256] = {};
    int mouse_x = 0, mouse_y = 0;
    int mouse_buttons = 0;
    int pad_bits = 0;
    bool window_closed = false;

    // headless running
    bool headless = false;
    HeadlessConfig headless_config;
    size_t next_event = 0;      // first input event not yet applied
    int64_t frame_input_asked = -1;         // the frame whose frame_input events were applied
    std::vector<InputEvent> frame_events;   // those events (kept to reuse their memory)
    int64_t frames_presented = 0;
    int64_t frames_ended = 0;
    int64_t virtual_ms = 10000;  // the virtual clock
};

PlatformState& platform_state();

// Headless input: applies every scripted event due by the current frame.
void apply_headless_input();
