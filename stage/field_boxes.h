// Boxes on the field, as half-open intervals around a centre.
#pragma once

#include <cstdint>

struct FieldBox {
    int32_t left, top, right, bottom;  // [left, right) x [top, bottom)
};

// The 50 x 50 square of an enemy (or of the zone in front of it).
inline FieldBox square_around(int32_t x, int32_t y) { return {x - 25, y - 25, x + 25, y + 25}; }

// The player's 20 x 20 box.
inline FieldBox player_box_around(int32_t x, int32_t y) { return {x - 10, y - 10, x + 10, y + 10}; }

inline bool boxes_overlap(const FieldBox& a, const FieldBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
