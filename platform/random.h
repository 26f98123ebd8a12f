#pragma once
#include <cstdint>

// Seeds the generator behind RandomUpTo.
void seed_random(uint64_t seed);
