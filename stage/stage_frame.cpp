#include "stage/stage_frame.h"

#include "screens/options.h"
#include "shell/game_state.h"
#include "shell/screen_records.h"
#include "stage/enemy.h"
#include "stage/enemy_operations.h"
#include "stage/enemy_update.h"
#include "stage/floor_draw.h"
#include "stage/player.h"
#include "stage/player_draw.h"
#include "stage/player_update.h"
#include "stage/roulette.h"
#include "stage/score_display.h"
#include "stage/scoring.h"
#include "stage/sprite_list.h"
#include "stage/stage_sequences.h"
#include "stage/stage_state.h"

void update_stage() {
    finished_this_frame = 0;
    update_player();
    if (options_open == 0 && player.wading_counter == 0) {
        for (int32_t slot = 0; slot < enemy_slot_count; ++slot) {
            if (enemy_in_slot(slot)) update_enemy(slot);
        }
        for (int32_t slot = 0; slot < enemy_slot_count; ++slot) {
            Enemy* enemy = enemy_in_slot(slot);
            if (!enemy) continue;
            if (add_to_gauge(*enemy, fill_rate)) {
                // A stunned enemy held from the front ends up facing the player.
                if (enemy->state == EnemyState::held_stunned) {
                    enemy->direction = opposite_direction(enemy->direction);
                }
                finish_enemy(*enemy, enemy->x, enemy->y, enemy->direction);
            }
            if (enemy->state == EnemyState::gone) enemy_slots[slot].reset();
        }
    }
    if (finished_this_frame > 0) add_finish_bonus(finished_this_frame);
}

void draw_stage() {
    draw_floor();
    fill_sprite_list();
    sort_sprite_list();
    draw_sprite_list();
    // In the smoke state the player and the puff are drawn over everything.
    if (player.state == PlayerState::smoke) draw_player();
    clear_sprite_list();
    if (roulette) draw_roulette();
    draw_score(score);
}

void stage_frame() {
    if (ready_active == 0) update_stage();
    draw_stage();
    frame_counter += 1;
    if (ready_active == 1) {
        step_ready_sequence(ready_sequence);
        draw_ready_sequence(ready_sequence);
    }
    if (clear_active == 1) {
        step_clear_sequence(clear_sequence);
        draw_clear_sequence(clear_sequence);
    }
    if (options_open == 1) {
        update_options(options_state);
        draw_options(options_state);
    }
}
