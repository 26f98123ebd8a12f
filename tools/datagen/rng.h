// A tiny deterministic random sequence for scattering details (grass blades,
// pebbles, stars): the same seed always gives the same picture.
#pragma once

#include <cstdint>

struct Rng {
    uint32_t state;
};

// Next value in 0..1.
inline double rng_next(Rng& rng) {
    rng.state = rng.state * 1664525u + 1013904223u;
    return static_cast<double>(rng.state >> 8) / 16777216.0;
}

// Next value in lo..hi.
inline double rng_range(Rng& rng, double lo, double hi) { return lo + (hi - lo) * rng_next(rng); }
