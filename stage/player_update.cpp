#include "stage/player_update.h"

#include "shell/game_state.h"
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

constexpr int32_t defeated_frames = 116;
constexpr int32_t missed_frames = 12;
constexpr int32_t invulnerable_after_defeat = 90;

// The finished player after the stage's last grab counts down to the win.
void count_down_to_win() {
    player.timer -= 1;
    if (player.timer > 0) return;
    player.state = PlayerState::done;
    clear_active = 1;
    stop_stage_sound(sound_stage_bgm);
    play_effect(sound_clear);
    if (enemies_total == enemies_finished) add_all_finished_bonus();
}

// Holding: the held enemy's gauge grows by one each frame the player stands still.
void hold_still() {
    Enemy* held = enemy_in_slot(player.enemy_slot);
    if (held && add_to_gauge(*held, 1.0)) {
        player.state = PlayerState::finished;
        finish_enemy(*held, player.x, player.y, player.facing);
    }
}

// In water the player wades, and the enemies move in one frame out of three.
void wade() {
    int32_t code = 0;
    if (!cell_code_at(cell_of(player.x), cell_of(player.y), code)) return;
    if (code == cell_water) {
        if (!player.in_water) {
            player.in_water = true;
            play_effect(sound_dobon);
            player.wading_counter = 0;
        }
        player.wading_counter += 1;
        player.state = PlayerState::wading;
        if (player.wading_counter >= 3) player.wading_counter = 0;
    } else if ((code == cell_ground || code == cell_ground_2) && player.in_water) {
        player.in_water = false;
        player.wading_counter = 0;
    }
}

// The free player: walking, holding, wading and grabbing.
void update_free_player() {
    if (player.state == PlayerState::walked) player.state = PlayerState::idle;

    const int32_t direction = take_direction(held_direction_keys());
    if (direction >= 0) {
        player.state = PlayerState::walked;
        move_player(direction);
    }

    if (player.state == PlayerState::holding || player.state == PlayerState::holding_stunned) hold_still();

    wade();

    if (key_pressed(scan_z) && player.state == PlayerState::idle) {
        if (!try_grab()) {
            player.state = PlayerState::missed;
            player.timer = 0;
            restart_player_animation();
        }
        play_effect(sound_player_grab);
    }

    run_stage_clear_shortcut();

    if (player.state == PlayerState::idle || player.state == PlayerState::walked) {
        fill_rate = setting_value(setting_fill_while_free);
    }
    update_player_anchor();
}

}  // namespace

void update_player() {
    if (run_stage_hot_keys()) return;

    fill_rate = 0.0;
    step_smoke_effect(player.smoke);
    if (player.invulnerable > 0) player.invulnerable -= 1;

    switch (player.state) {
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
            player.timer += 1;
            if (player.timer > defeated_frames) {
                player.state = PlayerState::idle;
                restart_player_animation();
                player.invulnerable = invulnerable_after_defeat;
            }
            return;
        case PlayerState::missed:
            player.timer += 1;
            if (player.timer > missed_frames) {
                player.state = PlayerState::idle;
                restart_player_animation();
            }
            return;
        case PlayerState::finished:
            if (enemies_remaining <= 0) {
                count_down_to_win();
                return;
            }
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
