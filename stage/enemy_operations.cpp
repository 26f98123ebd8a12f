/*
 * Applies what happens to an enemy from outside its own update: gauge changes while held, being
 * held, finished, knocked back or let go. Each operation sets state, position and timer directly
 * and restarts the animation. Hold, knock-back and release also refresh the screen anchor, and
 * holding and finishing start a voice loop chosen by the enemy's kind.
 */
#include "stage/enemy_operations.h"

#include "shell/shared/game_state.h"
#include "stage/enemy.h"
#include "stage/stage_sounds.h"
#include "stage/stage_state.h"

namespace {

// Kind em02 takes the second sound; any other kind takes the first.
int kind_sound(const Enemy& enemy, int em01_sound, int em02_sound) {
    return enemy.kind == kind_em02 ? em02_sound : em01_sound;
}

}  // namespace

bool add_to_gauge(Enemy& enemy, double amount) {
    if (enemy.state != EnemyState::held && enemy.state != EnemyState::held_stunned) return false;
    enemy.gauge += amount;
    // Full is tested first, so one call never both fills and empties the gauge; e.g. 95 + 10
    // clamps to 100 and returns true.
    if (enemy.gauge >= 100.0) {
        enemy.gauge = 100.0;
        return true;
    }
    // E.g. 3 - 5 gives -2: the gauge becomes 0, the enemy is gone, and a chain already at 0 or
    // below is set to 0.
    if (enemy.gauge < 0.0) {
        enemy.gauge = 0.0;
        enemy.state = EnemyState::gone;
        restart_enemy_animation(enemy);
        if (game.score_chain > 0)
            game.score_chain -= 1;
        else
            game.score_chain = 0;
    }
    return false;
}

void hold_enemy(Enemy& enemy, int32_t x, int32_t y, bool stunned) {
    enemy.state = stunned ? EnemyState::held_stunned : EnemyState::held;
    // A held loop starts only when neither held loop is already playing, so a grab during one does
    // not stack another.
    if (!stage_sound_playing(sound_held_loop_1) && !stage_sound_playing(sound_held_loop_2)) {
        play_voice_loop(stunned ? kind_sound(enemy, sound_held_stunned_loop_1, sound_held_stunned_loop_2)
                                : kind_sound(enemy, sound_held_loop_1, sound_held_loop_2));
    }
    enemy.x = x;
    enemy.y = y;
    update_enemy_anchor(enemy);
    restart_enemy_animation(enemy);
    enemy.timer = 0;
}

void finish_enemy(Enemy& enemy, int32_t x, int32_t y, int32_t direction) {
    stop_held_loops();
    play_voice_loop(kind_sound(enemy, sound_finished_loop_1, sound_finished_loop_2));
    stage_state.enemies_finished += 1;
    stage_state.finished_this_frame += 1;
    enemy.state = EnemyState::finished;
    enemy.x = x;
    enemy.y = y;
    enemy.direction = direction;
    restart_enemy_animation(enemy);
    enemy.timer = 0;
}

void knock_back_enemy(Enemy& enemy) {
    enemy.state = EnemyState::stunned;
    const int32_t back = opposite_direction(enemy.direction);
    // E.g. facing +x (0) at x = 125, which is cell 2: back is -x, so column 1 is checked, and on
    // ground the enemy moves to x = 75.
    const int32_t column = cell_of(enemy.x) + direction_step_x(back);
    const int32_t row = cell_of(enemy.y) + direction_step_y(back);
    if (cell_has_code(column, row, cell_ground) || cell_has_code(column, row, cell_ground_2)) {
        enemy.x = cell_centre(column);
        enemy.y = cell_centre(row);
    } else {
        enemy.x = cell_centre(cell_of(enemy.home_x));
        enemy.y = cell_centre(cell_of(enemy.home_y));
    }
    // Home follows the new spot, so the release at the end of the stun brings the enemy back here.
    enemy.home_x = enemy.x;
    enemy.home_y = enemy.y;
    update_enemy_anchor(enemy);
    restart_enemy_animation(enemy);
    enemy.timer = 180;
}

void release_enemy(Enemy& enemy) {
    enemy.state = EnemyState::walking;
    enemy.direction = opposite_direction(enemy.direction);
    enemy.x = enemy.home_x;
    enemy.y = enemy.home_y;
    update_enemy_anchor(enemy);
    // Only a home at a cell centre makes the enemy idle at once; otherwise it keeps walking,
    // turned around, until it reaches a centre.
    if (at_cell_centre(enemy.home_x, enemy.home_y)) {
        enemy.state = EnemyState::idle;
        enemy.think_delay = 50;
    }
    restart_enemy_animation(enemy);
    enemy.timer = 0;
}
