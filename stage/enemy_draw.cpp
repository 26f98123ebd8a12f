/*
 * Draws enemies. enemy_image_slot maps an enemy's state, facing, animation frame and kind to an
 * image_table slot. For each enemy, draw_enemy silences the held-enemy loops when the player has
 * walked away and refreshes the screen anchor. It then advances the animation unless the player is
 * wading, draws the picture at an offset from the anchor, and adds a gauge for held enemies. The
 * second kind's pictures sit a fixed 300 slots above the first's.
 */
#include "stage/enemy_draw.h"

#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "stage/enemy.h"
#include "stage/player.h"
#include "stage/stage_sounds.h"
#include "stage/stage_state.h"

namespace {

// Slots of the first kind; every picture of the second kind sits 300 slots higher.
constexpr int32_t second_kind_offset = 300;
// These checks make the single +300 at the end of enemy_image_slot correct for every picture set.
static_assert(slot_em02_held_first == slot_held_first + second_kind_offset);
static_assert(slot_em02_held_stunned_first == slot_held_stunned_first + second_kind_offset);
static_assert(slot_em02_idle_first == slot_enemy_idle_first + second_kind_offset);
static_assert(slot_em02_walking_first == slot_enemy_walking_first + second_kind_offset);
static_assert(slot_em02_capture_first == slot_enemy_capture_first + second_kind_offset);
static_assert(slot_em02_finished_first == slot_enemy_finished_first + second_kind_offset);
static_assert(slot_em02_wind_up == slot_enemy_wind_up + second_kind_offset);
static_assert(slot_em02_held_still_first == slot_held_still_first + second_kind_offset);
static_assert(slot_em02_stunned_facing_back == slot_stunned_facing_back + second_kind_offset);
static_assert(slot_em02_stunned_facing_forward == slot_stunned_facing_forward + second_kind_offset);

// The frame within a set of `count` pictures.
int32_t frame_in(const Enemy& enemy, int32_t count) {
    // A negative frame is treated as 0. The modulo keeps a frame left over from another state
    // within the set. For example, walking frame 7 shown as idle gives 7 % 6 = 1.
    const int32_t frame = enemy.anim_frame < 0 ? 0 : enemy.anim_frame;
    return frame % count;
}

// The result is the last frame index of the loop: walking runs 0 to 7, capturing 0 to 3, and every
// other state 0 to 5.
int32_t animation_limit(EnemyState state) {
    switch (state) {
        case EnemyState::walking:
            return 7;
        case EnemyState::capturing:
            return 3;
        case EnemyState::gone:
        case EnemyState::idle:
        case EnemyState::wind_up:
        case EnemyState::stunned:
        case EnemyState::held:
        case EnemyState::held_stunned:
        case EnemyState::finished:
            break;
    }
    return 5;
}

void advance_animation(Enemy& enemy) {
    enemy.anim_tick += 1;
    // The frame advances every fifth call (tick 5 > 4), so a six-frame loop takes 30 calls.
    if (enemy.anim_tick > 4) {
        enemy.anim_frame += 1;
        if (enemy.anim_frame > animation_limit(enemy.state)) enemy.anim_frame = 0;
        enemy.anim_tick = 0;
    }
}

void draw_at(int x, int y, int32_t slot, bool mirrored) {
    // A slot outside the table draws nothing.
    if (slot < 0 || slot >= image_table_size) return;
    if (mirrored) {
        DrawImageMirrored(x, y, assets.image_table[slot], Transparency::keyed);
    } else {
        DrawImage(x, y, assets.image_table[slot], Transparency::keyed);
    }
}

}  // namespace

// The gauge is truncated and halved with integer division. For example, a gauge of 57 gives a bar
// 28 px tall.
int32_t gauge_bar_height(double gauge) { return truncate_to_int32(gauge) / 2; }

int32_t enemy_image_slot(const Enemy& enemy) {
    // Directions 0 and 1 use the first picture set, and any other value the second.
    const int32_t set = (enemy.direction == 0 || enemy.direction == 1) ? 0 : 1;
    int32_t slot = -1;
    switch (enemy.state) {
        case EnemyState::idle:
            // For example, idle facing 2 on anim_frame 3 uses slot_enemy_idle_first + 6 + 3.
            slot = slot_enemy_idle_first + set * 6 + frame_in(enemy, 6);
            break;
        case EnemyState::walking:
            slot = slot_enemy_walking_first + set * 8 + frame_in(enemy, 8);
            break;
        case EnemyState::capturing: {
            // A capture_set outside 1 to 8 falls back to 1. Set k starts (k-1)*4 slots in, so set
            // 3, frame 2 is first + 10.
            const int32_t capture_set = enemy.capture_set >= 1 && enemy.capture_set <= 8 ? enemy.capture_set : 1;
            slot = slot_enemy_capture_first + (capture_set - 1) * 4 + frame_in(enemy, 4);
            break;
        }
        case EnemyState::wind_up:
            slot = slot_enemy_wind_up;
            break;
        case EnemyState::stunned:
            slot = set == 0 ? slot_stunned_facing_forward : slot_stunned_facing_back;
            break;
        case EnemyState::held:
            slot = slot_held_first + set * 6 + frame_in(enemy, 6);
            break;
        case EnemyState::held_stunned:
            // Facing 0 or 1 shows the second set (er_cat02), 2 or 3 the first.
            slot = slot_held_stunned_first + (1 - set) * 6 + frame_in(enemy, 6);
            break;
        case EnemyState::finished:
            slot = slot_enemy_finished_first + set * 6 + frame_in(enemy, 6);
            break;
        case EnemyState::gone:
            // Gone returns before the kind offset is added, so draw_enemy draws nothing for it.
            return -1;
    }
    return enemy.kind == kind_em02 ? slot + second_kind_offset : slot;
}

void draw_enemy(Enemy& enemy) {
    // All four held loops are stopped once PlayerState::walked is seen, whichever enemy is being
    // drawn.
    if (stage_state.player.state == PlayerState::walked) {
        // Walking away from a held enemy silences it.
        const int held_loops[4] = {sound_held_loop_1, sound_held_loop_2, sound_held_stunned_loop_1,
                                   sound_held_stunned_loop_2};
        for (int id : held_loops) {
            if (stage_sound_playing(id)) stop_stage_sound(id);
        }
    }
    update_enemy_anchor(enemy);
    // While wading_counter is non-zero the animation freezes, but the enemy is still drawn.
    if (stage_state.player.wading_counter == 0) advance_animation(enemy);

    const int32_t slot = enemy_image_slot(enemy);
    if (slot < 0) return;
    if (enemy.state == EnemyState::wind_up) {
        draw_at(enemy.screen_x - 102, enemy.screen_y - 175, slot, false);
    } else if (enemy.state == EnemyState::capturing) {
        // A capturing enemy is drawn at the player's anchor and mirrored by the player's facing.
        // Facing 1 or 3 is unmirrored.
        draw_at(stage_state.player.screen_x - 51, stage_state.player.screen_y - 175, slot,
                !(stage_state.player.facing == 1 || stage_state.player.facing == 3));
    } else {
        // The mirror test uses 1 or 3 against 0 or 2, while the picture set uses 0/1 against 2/3.
        // Together they give four looks from two sets.
        draw_at(enemy.screen_x - 51, enemy.screen_y - 175, slot, !(enemy.direction == 1 || enemy.direction == 3));
    }

    if (enemy.state == EnemyState::held || enemy.state == EnemyState::held_stunned) {
        // The gauge frame is drawn first. The bar is then stretched 8 px wide, from y-115 upward
        // by the gauge height.
        DrawImage(enemy.screen_x + 32, enemy.screen_y - 166, assets.image_table[slot_gauge_frame], Transparency::keyed);
        const int32_t h = gauge_bar_height(enemy.gauge);
        DrawImageStretched(enemy.screen_x + 33, enemy.screen_y - 115 - h, enemy.screen_x + 41, enemy.screen_y - 115,
                           assets.image_table[slot_gauge_bar], Transparency::keyed);
    }
}
