/*
 * Runs one frame of stage play: the update unless the ready sequence is on, the drawing, the frame
 * counter, then the ready and clear sequences, stepped and drawn over the field. update_stage
 * moves the player first. Unless the options panel is open or the player is wading, it then moves
 * every enemy before filling any gauge, so gauges are added only once all enemies have acted.
 * Enemies finished during the update are counted in finished_this_frame and paid out together at
 * the end.
 */
#include "stage/stage_frame.h"

#include "shell/shared/game_state.h"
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
    // The count is reset here so the bonus covers only finishes from this update.
    stage_state.finished_this_frame = 0;
    update_player();
    if (game.options_open == 0 && stage_state.player.wading_counter == 0) {
        for (int32_t slot = 0; slot < enemy_slot_count; ++slot) {
            if (enemy_in_slot(slot)) update_enemy(slot);
        }
        for (int32_t slot = 0; slot < enemy_slot_count; ++slot) {
            Enemy* enemy = enemy_in_slot(slot);
            if (!enemy) continue;
            if (add_to_gauge(*enemy, stage_state.fill_rate)) {
                // A stunned enemy held from the front ends up facing the player.
                if (enemy->state == EnemyState::held_stunned) {
                    enemy->direction = opposite_direction(enemy->direction);
                }
                finish_enemy(*enemy, enemy->x, enemy->y, enemy->direction);
            }
            // An enemy that is gone after its gauge step frees its slot in the same frame.
            if (enemy->state == EnemyState::gone) stage_state.enemy_slots[slot].reset();
        }
    }
    if (stage_state.finished_this_frame > 0) add_finish_bonus(stage_state.finished_this_frame);
}

void draw_stage() {
    draw_floor();
    fill_sprite_list();
    sort_sprite_list();
    draw_sprite_list();
    // In the smoke state the player and the puff are drawn over everything.
    if (stage_state.player.state == PlayerState::smoke) draw_player();
    clear_sprite_list();
    if (stage_state.roulette) draw_roulette();
    draw_score(game.score);
}

void stage_frame() {
    if (game.ready_active == 0) update_stage();
    draw_stage();
    // The counter advances every stage frame, whether or not the update ran; draw_debug_overlay
    // uses it to pick its ring entry.
    game.frame_counter += 1;
    if (game.ready_active == 1) {
        step_ready_sequence(stage_state.ready_sequence);
        draw_ready_sequence(stage_state.ready_sequence);
    }
    // Both sequences are stepped after the field is drawn, so their drawing lands on top of it.
    if (game.clear_active == 1) {
        step_clear_sequence(stage_state.clear_sequence);
        draw_clear_sequence(stage_state.clear_sequence);
    }
}
