/*
 * Runs the smoke escape: the puff's own animation and the player's flight away from its captor.
 * step_smoke_effect walks a SmokeEffect through start, opening, holding and closing.
 * step_smoke_escape walks the player's escape_phase: a sound, a wait on the puff, a knock-back of
 * the captor, a flight off the top of the screen, a relocation and a drop back down. On landing it
 * sets the puff to closing so it can finish. The landing cell is the ground cell behind the
 * farthest enemy that has one, else a random ground cell.
 */
#include <cstdlib>

#include "platform/platform.h"
#include "stage/enemy.h"
#include "stage/enemy_operations.h"
#include "stage/field_geometry.h"
#include "stage/player.h"
#include "stage/player_update.h"
#include "stage/stage_sounds.h"
#include "stage/stage_state.h"

namespace {

constexpr int32_t flight_speed = 16;
// Screen y above which the rising player counts as gone and is relocated.
constexpr int32_t flight_top = -300;
// Bound on the random search for a landing cell before it falls back to a scan.
constexpr int random_landing_tries = 100000;

// One frame of the puff's opening or closing: every fifth update shows the next picture.
void advance_smoke_frame(SmokeEffect& smoke) {
    smoke.tick += 1;
    if (smoke.tick > 4) {
        smoke.tick = 0;
        smoke.frame += 1;
    }
}

bool find_landing_behind_enemy(int32_t& column, int32_t& row) {
    // best starts at 0, so an enemy at Manhattan distance 0 is never chosen. A false return means
    // no enemy farther away had ground behind it, and among equal distances the first slot wins.
    int32_t best = 0;
    for (const auto& slot : stage_state.enemy_slots) {
        if (!slot) continue;
        const int32_t distance = std::abs(stage_state.player.x - slot->x) + std::abs(stage_state.player.y - slot->y);
        if (distance <= best) continue;
        // The cell one step against the enemy's facing, that is, directly behind it.
        const int32_t back = opposite_direction(slot->direction);
        const int32_t c = cell_of(slot->x) + direction_step_x(back);
        const int32_t r = cell_of(slot->y) + direction_step_y(back);
        if (cell_has_code(c, r, cell_ground)) {
            column = c;
            row = r;
            best = distance;
        }
    }
    return best != 0;
}

// Any ground cell, drawn at random; a field without ground keeps the player's cell.
void find_random_landing(int32_t& column, int32_t& row) {
    // The full scan runs first, so the random draws are tried only when some ground cell exists.
    bool any_ground = false;
    for (int32_t c = 0; c < grid_size && !any_ground; ++c) {
        for (int32_t r = 0; r < grid_size && !any_ground; ++r) {
            any_ground = stage_state.stage_grid[c][r].code == cell_ground;
        }
    }
    column = cell_of(stage_state.player.x);
    row = cell_of(stage_state.player.y);
    if (!any_ground) return;
    for (int tries = 0; tries < random_landing_tries; ++tries) {
        const int32_t c = RandomUpTo(grid_size - 1);
        const int32_t r = RandomUpTo(grid_size - 1);
        if (cell_has_code(c, r, cell_ground)) {
            column = c;
            row = r;
            return;
        }
    }
    // If all random draws miss, the first ground cell scanning row by row is taken, so a field
    // with ground always yields a ground cell.
    for (int32_t r = 0; r < grid_size; ++r) {
        for (int32_t c = 0; c < grid_size; ++c) {
            if (stage_state.stage_grid[c][r].code == cell_ground) {
                column = c;
                row = r;
                return;
            }
        }
    }
}

}  // namespace

void step_smoke_effect(SmokeEffect& smoke) {
    if (!smoke.active) return;
    switch (smoke.phase) {
        case SmokePhase::start:
            // start only resets the frame; the opening advances from the next update.
            smoke.frame = 0;
            smoke.phase = SmokePhase::opening;
            break;
        case SmokePhase::opening:
            advance_smoke_frame(smoke);
            // At five updates per frame, frames 0 to 11 take 60 updates to reach 12. The puff then
            // rests on frame 11 until something sets closing.
            if (smoke.frame >= 12) {
                smoke.frame = 11;
                smoke.phase = SmokePhase::holding;
            }
            break;
        case SmokePhase::holding:
            break;
        case SmokePhase::closing:
            advance_smoke_frame(smoke);
            // From frame 11, closing reaches 18 after 35 updates and then switches the puff off.
            if (smoke.frame >= 18) smoke.active = false;
            break;
    }
}

void step_smoke_escape() {
    switch (stage_state.player.escape_phase) {
        case EscapePhase::start:
            play_effect(sound_smoke);
            stage_state.player.escape_phase = EscapePhase::puff;
            break;
        case EscapePhase::puff:
            // The captor is knocked back and the flight begins once the puff reaches frame 10 of
            // its opening, or at once if the puff is already gone.
            if (stage_state.player.smoke.frame >= 10 || !stage_state.player.smoke.active) {
                if (Enemy* captor = enemy_in_slot(stage_state.player.enemy_slot)) knock_back_enemy(*captor);
                restart_player_animation();
                play_effect(sound_fenri_k);
                stage_state.player.escape_phase = EscapePhase::flying_up;
            }
            break;
        case EscapePhase::flying_up:
            // Example: at 16 pixels per frame, a player at screen y 200 passes -300 after 32
            // frames (200 - 512 = -312).
            stage_state.player.screen_y -= flight_speed;
            if (stage_state.player.screen_y < flight_top) {
                int32_t column = 0, row = 0;
                if (!find_landing_behind_enemy(column, row)) find_random_landing(column, row);
                stage_state.player.x = cell_centre(column);
                stage_state.player.y = cell_centre(row);
                // screen_x jumps straight to the landing cell's anchor, while screen_y keeps its
                // off-screen value and falls toward landing_target_y.
                stage_state.player.screen_x = anchor_x(stage_state.player.x, stage_state.player.y);
                stage_state.player.landing_target_y = anchor_y(stage_state.player.x, stage_state.player.y);
                stage_state.player.escape_phase = EscapePhase::falling;
            }
            break;
        case EscapePhase::falling:
            stage_state.player.screen_y += flight_speed;
            if (stage_state.player.screen_y >= stage_state.player.landing_target_y) {
                // Clamped so the drop ends exactly on the anchor, even though the steps are 16
                // pixels.
                stage_state.player.screen_y = stage_state.player.landing_target_y;
                play_effect(sound_player_land);
                stage_state.player.escape_phase = EscapePhase::landed;
            }
            break;
        case EscapePhase::landed:
            // Setting idle ends the escape, because update_player calls step_smoke_escape only in
            // the smoke state.
            stage_state.player.state = PlayerState::idle;
            if (stage_state.player.smoke.active) stage_state.player.smoke.phase = SmokePhase::closing;
            break;
    }
}
