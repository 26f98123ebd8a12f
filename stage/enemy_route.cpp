/*
 * Finds each enemy's next step toward the goal. build_route_memory records which cells the enemy
 * may enter, and route_cost scores a neighbour cell by its distance to the goal. choose_direction
 * takes the cheapest neighbour and closes dead ends in that memory, so they are avoided later.
 */
#include "stage/enemy_route.h"

#include <cstdlib>

#include "platform/platform.h"
#include "stage/enemy.h"
#include "stage/stage_state.h"

namespace {

bool enemy_stands_in(int32_t column, int32_t row) {
    for (const auto& slot : stage_state.enemy_slots) {
        if (slot && cell_of(slot->x) == column && cell_of(slot->y) == row) return true;
    }
    return false;
}

}  // namespace

void build_route_memory(Enemy& enemy) {
    for (int32_t column = 0; column < grid_size; ++column) {
        for (int32_t row = 0; row < grid_size; ++row) {
            const int32_t code = stage_state.stage_grid[column][row].code;
            enemy.route_memory[column][row] =
                (code == cell_ground || code == cell_ground_2 || code == cell_goal) ? 1 : 0;
        }
    }
    enemy.direction = choose_direction(enemy, true);
}

int32_t route_cost(const Enemy& enemy, int32_t direction) {
    const int32_t column = cell_of(enemy.x) + direction_step_x(direction);
    const int32_t row = cell_of(enemy.y) + direction_step_y(direction);
    if (!in_grid(column, row)) return route_blocked;
    if (enemy.route_memory[column][row] == 0) return route_blocked;
    if (enemy_stands_in(column, row)) return route_blocked;
    // Manhattan distance: e.g. neighbour (4, 6) with the goal at (10, 10) costs 6 + 4 = 10, which
    // is always below route_blocked inside a 21 x 21 grid.
    return std::abs(column - stage_state.goal_col) + std::abs(row - stage_state.goal_row);
}

int32_t choose_direction(Enemy& enemy, bool reversing_allowed) {
    const int32_t current = enemy.direction & 3;
    const int32_t r = RandomUpTo(3) & 3;
    int32_t best_cost = route_blocked;
    int32_t best = -1;
    for (int32_t i = 0; i < 4; ++i) {
        // XOR with a fixed value permutes 0..3, so each direction is tried once. E.g. current 1
        // and r 2 give the order 3, 2, 1, 0, and the strict < below keeps the first of equal
        // costs, so r breaks ties.
        const int32_t d = r ^ i ^ current;
        if (!reversing_allowed && d == opposite_direction(current)) continue;
        const int32_t cost = route_cost(enemy, d);
        if (cost < best_cost) {
            best_cost = cost;
            best = d;
        }
    }
    if (best >= 0) return best;
    const int32_t column = cell_of(enemy.x);
    const int32_t row = cell_of(enemy.y);
    if (in_grid(column, row)) enemy.route_memory[column][row] = 0;
    // The reverse is returned even when reversing_allowed is false.
    return opposite_direction(current);
}
