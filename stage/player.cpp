/*
 * Resets the shared player record for a new stage and derives the player's screen anchor from the
 * world position.
 */
#include "stage/player.h"

#include "stage/field_geometry.h"
#include "stage/roulette.h"
#include "stage/stage_state.h"

void reset_player() {
    stage_state.player.x = 100;
    stage_state.player.y = 100;
    stage_state.player.state = PlayerState::idle;
    stage_state.player.facing = 1;
    // Clearing both key memories makes the first key set of the stage count as new in
    // take_direction.
    stage_state.player.chosen_key = 0;
    stage_state.player.last_keys = 0;
    stage_state.player.invulnerable = 0;
    stage_state.player.in_water = false;
    stage_state.player.wading_counter = 0;
    stage_state.player.anim_frame = 0;
    stage_state.player.anim_tick = 0;
    stage_state.player.smoke.active = false;
    discard_roulette();
}

void update_player_anchor() {
    // E.g. the reset position (100, 100) gives the anchor (400, -125).
    stage_state.player.screen_x = anchor_x(stage_state.player.x, stage_state.player.y);
    stage_state.player.screen_y = anchor_y(stage_state.player.x, stage_state.player.y);
}
