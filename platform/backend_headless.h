// The headless backend's own state: the runner's configuration, the virtual
// clock, how far the scripted input has been applied and the frames ended.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/headless.h"

struct HeadlessState {
    HeadlessConfig config;
    size_t next_event = 0;                 // first input event not yet applied
    int64_t frame_input_asked = -1;        // the frame whose frame_input events were applied
    std::vector<InputEvent> frame_events;  // those events (kept to reuse their memory)
    int64_t frames_ended = 0;              // frames whose end was answered
    int64_t virtual_ms = 10000;            // the virtual clock
    // With the real clock: when the clock was first read (it reads 10000 ms then).
    std::optional<std::chrono::steady_clock::time_point> real_start;
};

HeadlessState& headless_state();
