// An enemy's update, once per frame for each occupied slot in slot order.
#pragma once

#include <cstdint>

void update_enemy(int32_t slot);

// The capture animation (1..8) for a player facing and an enemy direction.
int32_t capture_set_number(int32_t player_facing, int32_t enemy_direction);
