// The field: 21 x 21 cells of 50 x 50 world pixels on a [column][row] grid,
// the four directions, and the isometric screen anchor of a world point.
#pragma once

#include <cstdint>

constexpr int32_t grid_size = 21;
constexpr int32_t cell_size = 50;

// Directions: 0 = +x, 1 = +y, 2 = -x, 3 = -y.
constexpr int32_t step_x[4] = {1, 0, -1, 0};
constexpr int32_t step_y[4] = {0, 1, 0, -1};

inline int32_t direction_step_x(int32_t direction) { return step_x[direction & 3]; }
inline int32_t direction_step_y(int32_t direction) { return step_y[direction & 3]; }
inline int32_t opposite_direction(int32_t direction) { return direction ^ 2; }

// The cell that covers a world coordinate: cell c covers [50c, 50c + 50).
// A negative coordinate lies in a cell below 0, outside the grid.
inline int32_t cell_of(int32_t v) { return v >= 0 ? v / cell_size : -((cell_size - 1 - v) / cell_size); }

inline int32_t cell_centre(int32_t c) { return cell_size * c + cell_size / 2; }

inline bool at_cell_centre(int32_t x, int32_t y) {
    return (x - cell_size / 2) % cell_size == 0 && (y - cell_size / 2) % cell_size == 0;
}

inline bool in_grid(int32_t column, int32_t row) {
    return column >= 0 && column < grid_size && row >= 0 && row < grid_size;
}

// Screen anchor of a world point; the halving truncates toward zero.
inline int32_t anchor_x(int32_t x, int32_t y) { return x - y + 400; }
inline int32_t anchor_y(int32_t x, int32_t y) { return (x + y - 450) / 2; }

// Top-left corner of a cell's floor tile on the screen.
inline int32_t tile_left(int32_t column, int32_t row) { return 349 + 50 * column - 50 * row; }
inline int32_t tile_top(int32_t column, int32_t row) { return -228 + 25 * column + 25 * row; }
