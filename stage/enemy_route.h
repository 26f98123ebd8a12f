// How an enemy picks its way toward the goal cell.
#pragma once

#include <cstdint>

struct Enemy;

constexpr int32_t route_blocked = 9999;

// Marks the cells of codes 1, 3 and 5 as open to this enemy and every other
// cell as closed; then the enemy chooses its first direction, reversing allowed.
void build_route_memory(Enemy& enemy);

// The best direction from the enemy's cell by route_cost, candidates in an
// order drawn at random. With none below route_blocked the enemy's cell is
// closed in its route memory (a dead end) and the reverse of its direction
// is the answer.
int32_t choose_direction(Enemy& enemy, bool reversing_allowed);

// Distance to the goal of the neighbour cell in direction d, or route_blocked
// when that cell is outside the grid, closed in the route memory, or has an
// enemy in it.
int32_t route_cost(const Enemy& enemy, int32_t direction);
