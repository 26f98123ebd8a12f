// Falling stars: up to 30 at once, each flashing where it appears, then flying
// down to the left with a trail of 50 points that fades out.
#pragma once

#include <cstdint>

#include "story/engine/presentation_records.h"

// One tick of the stars: maybe a new star, then every star's flash, flight,
// fade and trail.
void draw_stars();
