/*
 * Applies a finished roulette's outcome. Escape returns the player to idle and knocks back the
 * captor. Smoke starts the escape, with a fresh puff at the player's screen position. Defeat
 * starts the defeat timer and releases the captor. A handled outcome then adds its score and
 * discards the roulette; any other value returns with nothing changed and the roulette kept.
 */
#include "stage/enemy.h"
#include "stage/enemy_operations.h"
#include "stage/player.h"
#include "stage/roulette.h"
#include "stage/scoring.h"
#include "stage/stage_state.h"

void apply_roulette_outcome(int32_t outcome) {
    Enemy* captor = enemy_in_slot(stage_state.player.enemy_slot);
    switch (outcome) {
        case outcome_escape:
            stage_state.player.state = PlayerState::idle;
            restart_player_animation();
            // A missing captor only skips the knock-back; the player still escapes.
            if (captor) knock_back_enemy(*captor);
            stage_state.fill_rate = setting_value(setting_fill_on_escape);
            break;
        case outcome_smoke:
            stage_state.player.state = PlayerState::smoke;
            stage_state.player.escape_phase = EscapePhase::start;
            restart_player_animation();
            stage_state.player.smoke =
                SmokeEffect{true, SmokePhase::start, stage_state.player.screen_x, stage_state.player.screen_y, 0, 0};
            stage_state.fill_rate = setting_value(setting_fill_on_smoke);
            break;
        case outcome_defeat:
            stage_state.player.state = PlayerState::defeated;
            stage_state.player.timer = 0;
            restart_player_animation();
            if (captor) release_enemy(*captor);
            break;
        default:
            return;
    }
    add_roulette_score(outcome);
    discard_roulette();
}
