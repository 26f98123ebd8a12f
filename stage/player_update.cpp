/*
 * Advances the player once per frame. Hot keys come first; then the per-frame shared work runs
 * (fill rate reset, smoke animation, invulnerability countdown); then the code dispatches on the
 * player state. Roulette, captured, smoke, the timed defeated and missed states, and done all
 * return early. finished waits for the stage's last enemy and then counts down to the win. The
 * remaining states fall through to update_free_player, which walks, holds, wades and grabs in that
 * order.
 */
#include "stage/player_update.h"

#include "shell/shared/game_state.h"
#include "stage/enemy.h"
#include "stage/enemy_operations.h"
#include "stage/field_geometry.h"
#include "stage/player.h"
#include "stage/roulette.h"
#include "stage/scoring.h"
#include "stage/stage_hot_keys.h"
#include "stage/stage_sounds.h"
#include "stage/stage_state.h"

namespace {

// The timer counts up from 0 and recovery comes when it exceeds 116, on the 117th update in
// defeated.
constexpr int32_t defeated_frames = 116;
constexpr int32_t missed_frames = 12;
// Frames of invulnerability granted on recovering from defeat; update_player counts them down by
// one each frame.
constexpr int32_t invulnerable_after_defeat = 90;

// The finished player after the stage's last grab counts down to the win.
void count_down_to_win() {
    stage_state.player.timer -= 1;
    // The timer is set elsewhere. The win happens in the update that brings it to 0 or below.
    if (stage_state.player.timer > 0) return;
    stage_state.player.state = PlayerState::done;
    game.clear_active = 1;
    stop_stage_sound(sound_stage_bgm);
    play_effect(sound_clear);
    // The all-finished bonus is given only when every enemy of the stage was finished.
    if (stage_state.enemies_total == stage_state.enemies_finished) add_all_finished_bonus();
}

// Holding: the held enemy's gauge grows by one each frame the player stands still.
void hold_still() {
    Enemy* held = enemy_in_slot(stage_state.player.enemy_slot);
    // Only when add_to_gauge returns true does the player become finished. finish_enemy then
    // receives the player's own position and facing.
    if (held && add_to_gauge(*held, 1.0)) {
        stage_state.player.state = PlayerState::finished;
        finish_enemy(*held, stage_state.player.x, stage_state.player.y, stage_state.player.facing);
    }
}

// In water the player wades, and the enemies move in one frame out of three.
void wade() {
    int32_t code = 0;
    // Outside the grid (cell_code_at fails), the water state is left unchanged.
    if (!cell_code_at(cell_of(stage_state.player.x), cell_of(stage_state.player.y), code)) return;
    if (code == cell_water) {
        // Entering water plays the splash once and restarts the counter.
        if (!stage_state.player.in_water) {
            stage_state.player.in_water = true;
            play_effect(sound_dobon);
            stage_state.player.wading_counter = 0;
        }
        stage_state.player.wading_counter += 1;
        stage_state.player.state = PlayerState::wading;
        // While wading the counter cycles 1, 2, 0.
        if (stage_state.player.wading_counter >= 3) stage_state.player.wading_counter = 0;
    } else if ((code == cell_ground || code == cell_ground_2) && stage_state.player.in_water) {
        stage_state.player.in_water = false;
        stage_state.player.wading_counter = 0;
    }
}

// The free player: walking, holding, wading and grabbing.
void update_free_player() {
    // walked lasts one frame: it is cleared to idle before this frame's input, so it persists only
    // while a direction is taken.
    if (stage_state.player.state == PlayerState::walked) stage_state.player.state = PlayerState::idle;

    const int32_t direction = take_direction(held_direction_keys());
    if (direction >= 0) {
        stage_state.player.state = PlayerState::walked;
        move_player(direction);
    }

    // A direction this frame replaces holding with walked, so the gauge grows only in frames
    // without one.
    if (stage_state.player.state == PlayerState::holding || stage_state.player.state == PlayerState::holding_stunned)
        hold_still();

    wade();

    // A grab is tried only from idle, never in a frame in which the player walked, waded or held.
    if (key_pressed(scan_z) && stage_state.player.state == PlayerState::idle) {
        if (!try_grab()) {
            // A failed grab enters missed with timer 0, which update_player ends after 13 updates.
            // The grab sound plays whether or not the grab succeeded.
            stage_state.player.state = PlayerState::missed;
            stage_state.player.timer = 0;
            restart_player_animation();
        }
        play_effect(sound_player_grab);
    }

    run_stage_clear_shortcut();

    // update_player reset fill_rate to 0 this frame, so only an idle or walked player sets it
    // here.
    if (stage_state.player.state == PlayerState::idle || stage_state.player.state == PlayerState::walked) {
        stage_state.fill_rate = setting_value(setting_fill_while_free);
    }
    update_player_anchor();
}

}  // namespace

void update_player() {
    // When the hot keys report true, the rest of the frame is skipped, including the smoke
    // animation and the invulnerability countdown.
    if (run_stage_hot_keys()) return;

    stage_state.fill_rate = 0.0;
    step_smoke_effect(stage_state.player.smoke);
    if (stage_state.player.invulnerable > 0) stage_state.player.invulnerable -= 1;

    switch (stage_state.player.state) {
        case PlayerState::roulette: {
            const int32_t outcome = step_roulette();
            if (outcome != roulette_running) apply_roulette_outcome(outcome);
            return;
        }
        case PlayerState::captured:
            return;
        case PlayerState::smoke:
            step_smoke_escape();
            return;
        case PlayerState::defeated:
            stage_state.player.timer += 1;
            if (stage_state.player.timer > defeated_frames) {
                stage_state.player.state = PlayerState::idle;
                restart_player_animation();
                stage_state.player.invulnerable = invulnerable_after_defeat;
            }
            return;
        case PlayerState::missed:
            stage_state.player.timer += 1;
            if (stage_state.player.timer > missed_frames) {
                stage_state.player.state = PlayerState::idle;
                restart_player_animation();
            }
            return;
        case PlayerState::finished:
            if (stage_state.enemies_remaining <= 0) {
                count_down_to_win();
                return;
            }
            // A finished player with enemies still remaining falls through to the free update and
            // keeps playing.
            break;
        case PlayerState::done:
            return;
        case PlayerState::idle:
        case PlayerState::walked:
        case PlayerState::holding:
        case PlayerState::wading:
        case PlayerState::holding_stunned:
            break;
    }
    update_free_player();
}
