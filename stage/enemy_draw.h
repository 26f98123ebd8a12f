// An enemy's picture, and the gauge bar of a held one.
#pragma once

#include <cstdint>

struct Enemy;

// Advances the animation (paused while the player wades) and draws the enemy.
void draw_enemy(Enemy& enemy);

// The image_table slot of the enemy's picture in its state, kind, direction
// and animation frame; -1 when it draws nothing.
int32_t enemy_image_slot(const Enemy& enemy);

// Height in pixels of the gauge bar: the gauge's whole part, halved.
int32_t gauge_bar_height(double gauge);
