// The platform's own random generator: xoshiro256** seeded through splitmix64,
// with rejection sampling so every value of 0..max is equally likely and the
// sequence is the same on every machine for the same seed.
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/split_mix.h"

namespace {

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t next_u64() {
    uint64_t* state = random_state().words;
    const uint64_t result = rotl(state[1] * 5, 7) * 9;
    const uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = rotl(state[3], 45);
    return result;
}

}  // namespace

RandomState& random_state() {
    static RandomState state;
    return state;
}

void seed_random(uint64_t seed) {
    SplitMix64 mix{seed};
    for (uint64_t& word : random_state().words) word = mix.next();
}

int RandomUpTo(int max) {
    if (max <= 0) return 0;
    const uint64_t range = static_cast<uint64_t>(max) + 1;
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    uint64_t value;
    do {
        value = next_u64();
    } while (value >= limit);
    return static_cast<int>(value % range);
}
