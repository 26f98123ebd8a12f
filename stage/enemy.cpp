/*
 * Looks after enemies, which stage_state.enemy_slots holds as optionals. enemy_in_slot
 * bounds-checks a slot and returns a pointer into it, valid until that slot is reset. make_enemy
 * places a new enemy at cell centres and computes its anchor. clear_enemy_slots empties every
 * slot.
 */
#include "stage/enemy.h"
#include "stage/stage_state.h"

Enemy* enemy_in_slot(int32_t slot) {
    if (slot < 0 || slot >= enemy_slot_count || !stage_state.enemy_slots[slot]) return nullptr;
    return &*stage_state.enemy_slots[slot];
}

Enemy make_enemy(int32_t kind, int32_t column, int32_t row) {
    Enemy e;
    e.kind = kind;
    e.x = e.home_x = cell_centre(column);
    e.y = e.home_y = cell_centre(row);
    e.state = EnemyState::idle;
    e.direction = 1;
    e.think_delay = 50;
    e.gauge = 0.0;
    e.anim_frame = e.anim_tick = 0;
    e.timer = 0;
    update_enemy_anchor(e);
    return e;
}

void update_enemy_anchor(Enemy& enemy) {
    enemy.screen_x = anchor_x(enemy.x, enemy.y);
    enemy.screen_y = anchor_y(enemy.x, enemy.y);
}

void clear_enemy_slots() {
    for (auto& slot : stage_state.enemy_slots) slot.reset();
}
