#include "stage/player_draw.h"

#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "stage/player.h"
#include "stage/stage_sounds.h"

namespace {

constexpr int32_t smoke_frames = 18;

constexpr int32_t walk_sequence[4] = {1, 3, 1, 4};

void advance_animation() {
    player.anim_tick += 1;
    if (player.anim_tick <= 4) return;
    player.anim_tick = 0;
    player.anim_frame += 1;
    if (player.state == PlayerState::defeated) {
        if (player.anim_frame > 13) player.anim_frame = 13;
    } else if (player.anim_frame > 11) {
        player.anim_frame = 0;
    }
}

int32_t non_negative(int32_t v) { return v < 0 ? 0 : v; }

}  // namespace

int32_t player_image_slot() {
    const int32_t set = (player.facing == 0 || player.facing == 1) ? 0 : 1;
    const int32_t frame = non_negative(player.anim_frame);
    switch (player.state) {
        case PlayerState::idle:
            return slot_player_walk_first + set * 4 + frame % 2;
        case PlayerState::walked:
            return slot_player_walk_first + set * 4 + walk_sequence[frame % 4] - 1;
        case PlayerState::missed:
            return slot_player_swing_first + set * 3 + frame % 3;
        case PlayerState::wading:
            return slot_player_wading_first + set;
        case PlayerState::defeated:
            return slot_player_defeated_first + set * 14 + (frame > 13 ? 13 : frame);
        case PlayerState::smoke:
            return player.smoke.frame >= 10 ? slot_player_walk_first + set * 4 : -1;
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
        const int x = player.screen_x - 51;
        const int y = player.screen_y - 175;
        if (player.facing == 1 || player.facing == 3) {
            DrawImage(x, y, image_table[slot], Transparency::keyed);
        } else {
            DrawImageMirrored(x, y, image_table[slot], Transparency::keyed);
        }
    }
    if (player.state == PlayerState::walked && !stage_sound_playing(sound_player_walk)) {
        play_effect(sound_player_walk);
    }
    const SmokeEffect& smoke = player.smoke;
    if (smoke.active && smoke.frame >= 0 && smoke.frame < smoke_frames) {
        DrawImage(smoke.x - 51, smoke.y - 175, image_table[slot_smoke_first + smoke.frame], Transparency::keyed);
    }
}
