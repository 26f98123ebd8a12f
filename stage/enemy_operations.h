// What the player, the roulette and the stage frame do to an enemy.
#pragma once

#include <cstdint>

struct Enemy;

// Adds to the gauge of a held or held-stunned enemy (any other is left alone
// and is not full). Full at 100; below 0 the enemy is gone and the chain
// drops by one. Returns whether the gauge is full.
bool add_to_gauge(Enemy& enemy, double amount);

// The player grabs the enemy: it is held (or held stunned) at (x, y).
void hold_enemy(Enemy& enemy, int32_t x, int32_t y, bool stunned);

// The enemy's gauge is full: it stays on the field, finished, at (x, y).
void finish_enemy(Enemy& enemy, int32_t x, int32_t y, int32_t direction);

// Stunned for 181 frames, one cell back (or home when that cell is no ground).
void knock_back_enemy(Enemy& enemy);

// Let go: turned around and back at its home position.
void release_enemy(Enemy& enemy);
