// The score column at the right edge of the stage.
#pragma once

#include <array>
#include <cstdint>

// The eight digits shown for a score, most significant first. A negative score
// shows as 00000000; one above 99,999,999 shows its last eight digits.
std::array<int32_t, 8> score_digits(int32_t value);

// Eight digit pictures, opaque, at x = 758 from y = 10 down in steps of 32.
void draw_score(int32_t value);
