#include "shell/shared/game_state.h"
#include "stage/enemy.h"
#include "stage/enemy_operations.h"
#include "stage/field_geometry.h"
#include "stage/player.h"
#include "stage/player_update.h"
#include "stage/scoring.h"
#include "stage/stage_state.h"

namespace {

constexpr int32_t grab_reach = 50;

bool grabbable(const Enemy& enemy, int32_t probe_x, int32_t probe_y) {
    if (enemy.state != EnemyState::idle && enemy.state != EnemyState::walking && enemy.state != EnemyState::stunned) {
        return false;
    }
    // A free enemy is grabbed from behind, a stunned one from the front.
    const int32_t facing = enemy.state == EnemyState::stunned ? opposite_direction(enemy.direction) : enemy.direction;
    if (facing != stage_state.player.facing) return false;
    const int32_t off_x = enemy.x - probe_x;
    const int32_t off_y = enemy.y - probe_y;
    return off_x >= -25 && off_x <= 26 && off_y >= -25 && off_y <= 26;
}

}  // namespace

bool try_grab() {
    const int32_t probe_x = stage_state.player.x + grab_reach * direction_step_x(stage_state.player.facing);
    const int32_t probe_y = stage_state.player.y + grab_reach * direction_step_y(stage_state.player.facing);
    int32_t slot = 0;
    Enemy* enemy = nullptr;
    for (; slot < enemy_slot_count; ++slot) {
        enemy = enemy_in_slot(slot);
        if (enemy && grabbable(*enemy, probe_x, probe_y)) break;
        enemy = nullptr;
    }
    if (!enemy) return false;

    const bool stunned = enemy->state == EnemyState::stunned;
    stage_state.player.state = stunned ? PlayerState::holding_stunned : PlayerState::holding;
    stage_state.player.enemy_slot = slot;
    // The pair stands at the centre of the enemy's cell, or of the player's own
    // cell when the enemy's cell is the goal.
    int32_t column = cell_of(enemy->x), row = cell_of(enemy->y);
    if (column == stage_state.goal_col && row == stage_state.goal_row) {
        column = cell_of(stage_state.player.x);
        row = cell_of(stage_state.player.y);
    }
    const int32_t grab_x = cell_centre(column), grab_y = cell_centre(row);
    stage_state.player.x = grab_x;
    stage_state.player.y = grab_y;

    stage_state.enemies_remaining -= 1;
    if (stage_state.enemies_remaining <= 0) {
        // The stage's last enemy: finished at once, the stage is won 30 frames later.
        stage_state.player.state = PlayerState::finished;
        finish_enemy(*enemy, grab_x, grab_y, stage_state.player.facing);
        add_last_grab_score();
        stage_state.player.timer = 30;
    } else {
        hold_enemy(*enemy, grab_x, grab_y, stunned);
    }

    add_grab_score(stunned);
    stage_state.fill_rate = setting_value(stunned ? setting_fill_on_grab_stunned : setting_fill_on_grab);
    game.score_chain += 1;
    return true;
}
