// The enemies (imps) of a stage: their record and the 20 slots that own them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "stage/field_geometry.h"

enum EnemyKind : int32_t { kind_em01 = 0, kind_em02 = 1 };

// The numbers are fixed: the headless runner's state log prints them.
enum class EnemyState : int32_t {
    gone = -1,
    idle = 0,
    walking = 1,
    capturing = 2,
    wind_up = 6,
    stunned = 8,
    held = 10,
    held_stunned = 11,
    finished = 13,
};

constexpr int enemy_slot_count = 20;

struct Enemy {
    EnemyState state = EnemyState::idle;
    int32_t x = 0, y = 0;
    int32_t screen_x = 0, screen_y = 0;
    int32_t kind = kind_em01;
    int32_t direction = 1;
    int32_t think_delay = 0;
    double gauge = 0.0;
    int32_t home_x = 0, home_y = 0;
    int32_t anim_frame = 0, anim_tick = 0;
    int32_t timer = 0;
    int32_t capture_set = 1;  // which of the eight four-frame capture animations, 1..8
    // Per cell: 0 = this enemy never steps there, non-zero = it may.
    int32_t route_memory[grid_size][grid_size] = {};
};

// The enemy of a slot, or nullptr for an empty slot or a slot number out of range.
Enemy* enemy_in_slot(int32_t slot);

// A new enemy standing at the centre of a cell, as the set-up creates it.
Enemy make_enemy(int32_t kind, int32_t column, int32_t row);

// Recomputes the screen anchor from the world position.
void update_enemy_anchor(Enemy& enemy);

inline void restart_enemy_animation(Enemy& enemy) {
    enemy.anim_frame = 0;
    enemy.anim_tick = 0;
}

// Empties all slots, discarding their enemies.
void clear_enemy_slots();
