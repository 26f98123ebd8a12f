/*
 * Draws the player each frame. advance_animation steps the shared frame counter, and
 * player_image_slot picks an image from state, facing and frame. draw_player draws that image,
 * mirrored for half the facings, starts the walk sound and draws the smoke puff over it.
 */
#include "stage/player_draw.h"

#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "stage/player.h"
#include "stage/stage_sounds.h"
#include "stage/stage_state.h"

namespace {

constexpr int32_t smoke_frames = 18;

constexpr int32_t walk_sequence[4] = {1, 3, 1, 4};

// The frame advances once every 5 calls and wraps from 11 to 0, except when defeated, where it
// stops at 13.
void advance_animation() {
    stage_state.player.anim_tick += 1;
    if (stage_state.player.anim_tick <= 4) return;
    stage_state.player.anim_tick = 0;
    stage_state.player.anim_frame += 1;
    if (stage_state.player.state == PlayerState::defeated) {
        if (stage_state.player.anim_frame > 13) stage_state.player.anim_frame = 13;
    } else if (stage_state.player.anim_frame > 11) {
        stage_state.player.anim_frame = 0;
    }
}

int32_t non_negative(int32_t v) { return v < 0 ? 0 : v; }

}  // namespace

int32_t player_image_slot() {
    // Facings 0 and 1 use the first image set, 2 and 3 the second; draw_player mirrors facings 0
    // and 2.
    const int32_t set = (stage_state.player.facing == 0 || stage_state.player.facing == 1) ? 0 : 1;
    const int32_t frame = non_negative(stage_state.player.anim_frame);
    switch (stage_state.player.state) {
        case PlayerState::idle:
            return slot_player_walk_first + set * 4 + frame % 2;
        case PlayerState::walked:
            // The sequence 1, 3, 1, 4 gives image offsets 0, 2, 0, 3 within the set of four.
            return slot_player_walk_first + set * 4 + walk_sequence[frame % 4] - 1;
        case PlayerState::missed:
            return slot_player_swing_first + set * 3 + frame % 3;
        case PlayerState::wading:
            return slot_player_wading_first + set;
        case PlayerState::defeated:
            return slot_player_defeated_first + set * 14 + (frame > 13 ? 13 : frame);
        case PlayerState::smoke:
            // During the smoke escape, the standing image appears once the puff reaches its tenth
            // frame.
            return stage_state.player.smoke.frame >= 10 ? slot_player_walk_first + set * 4 : -1;
        case PlayerState::done:
        case PlayerState::holding:
        case PlayerState::holding_stunned:
        case PlayerState::captured:
        case PlayerState::roulette:
        case PlayerState::finished:
            break;
    }
    return -1;
}

void draw_player() {
    advance_animation();
    const int32_t slot = player_image_slot();
    if (slot >= 0 && slot < image_table_size) {
        // The image's corner lies 51 pixels left of and 175 above the screen anchor; the puff uses
        // the same offset from its start point.
        const int x = stage_state.player.screen_x - 51;
        const int y = stage_state.player.screen_y - 175;
        if (stage_state.player.facing == 1 || stage_state.player.facing == 3) {
            DrawImage(x, y, assets.image_table[slot], Transparency::keyed);
        } else {
            DrawImageMirrored(x, y, assets.image_table[slot], Transparency::keyed);
        }
    }
    // The walk sound is started only when it is not playing, so it is not layered every frame.
    if (stage_state.player.state == PlayerState::walked && !stage_sound_playing(sound_player_walk)) {
        play_effect(sound_player_walk);
    }
    const SmokeEffect& smoke = stage_state.player.smoke;
    if (smoke.active && smoke.frame >= 0 && smoke.frame < smoke_frames) {
        DrawImage(smoke.x - 51, smoke.y - 175, assets.image_table[slot_smoke_first + smoke.frame], Transparency::keyed);
    }
}
