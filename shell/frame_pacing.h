#pragma once

#include <cstdint>

// A frame lasts at least 32 ms, measured from the end of the previous frame's
// wait; a slower frame is not made up for.
constexpr int32_t frame_ms = 32;

// How long to sleep at the end of a frame, given the 31-bit millisecond
// counter now and at the end of the previous frame's wait. The difference is
// taken modulo 2^31, so the counter's wrap-around costs nothing.
int32_t frame_wait_ms(int32_t now, int32_t last_frame_end);

// Sleeps out the frame and sets last_frame_time.
void pace_frame();
