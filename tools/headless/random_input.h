// --random-input SEED: a player who presses keys, moves and clicks the mouse
// and sets pad bits at random, for soaks. The same seed gives the same input
// (it depends only on the seed and on the game's state, which is itself
// deterministic). It never presses Escape and never closes the window, and
// on the title screen it never chooses the quit item, so the game keeps
// playing until --frames ends it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/headless.h"

// The frame_input hook of the headless platform for this seed.
std::function<void(int64_t frame, std::vector<InputEvent>& events)> make_random_input(uint64_t seed);
