#pragma once
#include <cstdint>

// The generator behind RandomUpTo (xoshiro256**).
struct RandomState {
    uint64_t words[4] = {1, 2, 3, 4};
};

RandomState& random_state();

// Seeds the generator behind RandomUpTo.
void seed_random(uint64_t seed);
