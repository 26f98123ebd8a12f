// SplitMix64: a tiny generator whose sequence is the same on every machine for
// the same seed. It seeds the game's random numbers and drives the tools'
// and tests' reproducible inputs.
#pragma once

#include <cstdint>

struct SplitMix64 {
    uint64_t state = 0;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1 (0 when n is 0).
    uint64_t below(uint64_t n) { return n == 0 ? 0 : next() % n; }
};
