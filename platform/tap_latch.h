// Quick taps. The window's input changes only when its messages are pumped,
// once a frame, so a key or mouse button that went down and up again between
// two pumps would never be seen down. The latch keeps such a tap down until
// the next pump: for the whole next frame, as if it had been held that long.
// Holding keys is unaffected.
#pragma once

#include <array>
#include <cstdint>

struct TapLatch {
    std::array<uint8_t, 256> pressed{};  // went down during the pump in progress
    std::array<uint8_t, 256> latched{};  // taps of the last pump: seen as down
};

// A key (or button) went down: its down event.
void tap_went_down(TapLatch& latch, int code);

// The pump's events are all handled; down[code] is 1 for what is down now
// (256 entries). The taps of the previous pump are dropped, and every code
// that went down during this pump and is up again is latched.
void tap_pump_done(TapLatch& latch, const uint8_t* down);

// What the game reads for a code: down now, or latched.
bool tap_down(const TapLatch& latch, int code, bool down);
