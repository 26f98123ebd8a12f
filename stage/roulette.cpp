/*
 * Runs the capture roulette. start_roulette snaps a captured player to its cell centre and creates
 * or reuses the Roulette held in stage_state. step_roulette advances it one frame at a time
 * through start, spinning, slowing and showing_result; at done it returns the outcome.
 * draw_roulette renders the board at the anchor stored at start, and discard_roulette resets the
 * optional. The highlighted slot decides by slot mod 3: slots 0 and 3 escape, 1 and 4 smoke, 2 and
 * 5 defeat.
 */
#include "stage/roulette.h"

#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "shell/shared/game_state.h"
#include "stage/enemy.h"
#include "stage/field_geometry.h"
#include "stage/player.h"
#include "stage/stage_sounds.h"
#include "stage/stage_state.h"

namespace {

// Slot positions relative to the board's top-left corner, slots 0 to 5.
constexpr int32_t slot_offset_x[roulette_slot_count] = {35, 67, 67, 35, 3, 3};
constexpr int32_t slot_offset_y[roulette_slot_count] = {3, 19, 51, 67, 51, 19};

constexpr int32_t spin_frames = 4;     // the highlight moves every 4 frames
constexpr int32_t first_interval = 4;  // slowing: steps after 5, 7, 9, 11 frames
constexpr int32_t last_interval = 10;
constexpr int32_t result_frames = 30;

// The em02 kind has its own sounds; every other kind uses the em01 ones.
int kind_sound(int32_t kind, int em01_sound, int em02_sound) { return kind == kind_em02 ? em02_sound : em01_sound; }

int32_t next_slot(int32_t slot) {
    const int32_t k = (slot + 1) % roulette_slot_count;
    // A slot at 0 or above always gives 0..5; the guard only sends a negative successor to 0.
    return k < 0 ? 0 : k;
}

}  // namespace

bool start_roulette(int32_t captor_slot) {
    const Enemy* captor = enemy_in_slot(captor_slot);
    // A player who is not captured, or an empty captor slot, fails with nothing changed.
    if (stage_state.player.state != PlayerState::captured || !captor) return false;
    stage_state.player.x = cell_centre(cell_of(stage_state.player.x));
    stage_state.player.y = cell_centre(cell_of(stage_state.player.y));
    update_player_anchor();
    stage_state.player.enemy_slot = captor_slot;
    stage_state.player.state = PlayerState::roulette;
    // An existing roulette is reused; interval and visible keep their old values until the spin
    // resets them.
    if (!stage_state.roulette) stage_state.roulette.emplace();
    stage_state.roulette->kind = captor->kind;
    stage_state.roulette->phase = RoulettePhase::start;
    stage_state.roulette->tick = 0;
    stage_state.roulette->slot = 0;
    stage_state.roulette->x = stage_state.player.screen_x;
    stage_state.roulette->y = stage_state.player.screen_y;
    return true;
}

int32_t step_roulette() {
    // A player in the roulette state always has one; should it be missing, the
    // player simply escapes.
    if (!stage_state.roulette) return outcome_escape;
    Roulette& r = *stage_state.roulette;
    switch (r.phase) {
        case RoulettePhase::start:
            r.visible = true;
            r.phase = RoulettePhase::spinning;
            return roulette_running;
        case RoulettePhase::spinning:  // spinning until the action key is pressed
            // The spin sound is restarted whenever neither spin sound is playing, so it repeats
            // for as long as the roulette spins.
            if (!stage_sound_playing(sound_roulette_a01) && !stage_sound_playing(sound_roulette_a02)) {
                play_effect(kind_sound(r.kind, sound_roulette_a01, sound_roulette_a02));
            }
            r.tick += 1;
            if (r.tick >= spin_frames) {
                r.slot = next_slot(r.slot);
                r.tick = 0;
            }
            // The key is read after this frame's step, so the slowing begins from the slot just
            // reached.
            if (key_pressed(scan_z) || key_pressed(scan_space)) {
                r.phase = RoulettePhase::slowing;
                r.interval = first_interval;
            }
            return roulette_running;
        case RoulettePhase::slowing:  // slowing: four more steps, each two frames longer
            r.tick += 1;
            // Example: interval 4 steps when tick reaches 5, then the interval becomes 6, 8 and
            // 10. The fourth step raises it to 12, past last_interval, which ends the slowing.
            if (r.tick > r.interval) {
                r.slot = next_slot(r.slot);
                r.interval += 2;
                r.tick = 0;
                if (r.interval > last_interval) r.phase = RoulettePhase::showing_result;
            }
            return roulette_running;
        case RoulettePhase::showing_result:  // the result blinks
            // The last slowing step reset tick to 0, so this sound plays in the second result
            // frame.
            if (r.tick == 1) play_effect(sound_roulette_up);
            r.tick += 1;
            // The highlight is hidden on ticks 4, 8 and so on up to 28, and the phase ends when
            // tick exceeds 30.
            r.visible = r.tick % 4 != 0;
            if (r.tick > result_frames) r.phase = RoulettePhase::done;
            return roulette_running;
        case RoulettePhase::done:
            break;
    }
    // Done: the outcome.
    const int32_t outcome = r.slot % 3 < 0 ? outcome_escape : r.slot % 3;
    if (outcome == outcome_escape) {
        // Escape plays the captor kind's voice, defeat plays a sound, and smoke plays nothing
        // here.
        play_voice_once(kind_sound(r.kind, sound_roulette_voice_1, sound_roulette_voice_2));
    } else if (outcome == outcome_defeat) {
        play_effect(sound_player_s);
    }
    return outcome;
}

void discard_roulette() { stage_state.roulette.reset(); }

int32_t roulette_board_y(int32_t anchor_y) {
    // Below the player on the upper half of the screen, above it on the lower half.
    return anchor_y > 300 ? anchor_y - 225 : anchor_y + 25;
}

int32_t roulette_slot_image(int32_t slot) {
    if (slot < 0 || slot >= roulette_slot_count) return -1;
    // slot mod 3 follows the outcome order, so the marks repeat escape, smoke, defeat around the
    // board.
    return slot_roulette_mark_first + slot % 3;
}

void draw_roulette() {
    if (!stage_state.roulette) return;
    const Roulette& r = *stage_state.roulette;
    // The board's left edge is 51 pixels left of the stored anchor.
    const int32_t left = r.x - 51;
    const int32_t top = roulette_board_y(r.y);
    DrawImage(left, top, assets.image_table[slot_roulette_board], Transparency::keyed);
    for (int32_t slot = 0; slot < roulette_slot_count; ++slot) {
        DrawImage(left + slot_offset_x[slot], top + slot_offset_y[slot], assets.image_table[roulette_slot_image(slot)],
                  Transparency::keyed);
    }
    if (r.visible && r.slot >= 0 && r.slot < roulette_slot_count) {
        DrawImage(left + slot_offset_x[r.slot], top + slot_offset_y[r.slot],
                  assets.image_table[slot_roulette_highlight], Transparency::keyed);
    }
}
