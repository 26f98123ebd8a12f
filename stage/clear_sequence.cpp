/*
 * Plays the stage-clear ending as a state machine. Each call to step_clear_sequence advances the
 * phase and its positions by one frame. draw_clear_sequence draws from the same record, so the two
 * run together once per frame. From start, the banner drops by 60 from -600 to 0, waits, and then
 * two wipes slide in by 20 from -400 and 800 until the left one reaches 0. The wipes then fade to
 * black. Finally done clears clear_active and hands control to mode_stage_advance.
 */
#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "shell/modes/mode_change.h"
#include "shell/shared/game_state.h"
#include "stage/stage_sequences.h"
#include "stage/stage_sounds.h"

namespace {

constexpr int32_t wipe_speed = 20;
constexpr int32_t drop_speed = 60;
constexpr int32_t clear_wait = 60;
constexpr int32_t fade_speed = 20;

}  // namespace

void step_clear_sequence(ClearSequence& s) {
    switch (s.phase) {
        case ClearPhase::start:
            stop_stage_loops();
            s.wipe_left_x = -400;
            s.wipe_right_x = 800;
            s.clear_y = -600;
            s.alpha = 255;
            s.phase = ClearPhase::clear_drops_in;
            break;
        case ClearPhase::clear_drops_in:  // "clear" drops in (10 frames)
            s.clear_y += drop_speed;
            // The drop that reaches 0 switches phase in the same call: 600/60 = 10 frames.
            if (s.clear_y >= 0) {
                s.phase = ClearPhase::clear_waits;
                s.wait = clear_wait;
            }
            break;
        case ClearPhase::clear_waits:  // and stays (60 frames)
            // The count is decremented before it is tested, so the wait lasts exactly clear_wait
            // calls.
            s.wait -= 1;
            if (s.wait <= 0) s.phase = ClearPhase::wipes_close;
            break;
        case ClearPhase::wipes_close:  // the wipes close (20 frames)
            s.wipe_left_x += wipe_speed;
            s.wipe_right_x -= wipe_speed;
            if (s.wipe_left_x >= 0) {
                s.phase = ClearPhase::wipes_fade;
                // Moves the banner back off-screen so it is gone during the fade.
                s.clear_y = -600;
            }
            break;
        case ClearPhase::wipes_fade:  // the closed wipes fade to black (13 frames)
            s.alpha -= fade_speed;
            if (s.alpha <= 0) {
                // 255 - 13*20 = -5, so alpha is clamped to 0 before it is used as a blend value.
                s.alpha = 0;
                s.phase = ClearPhase::done;
            }
            break;
        case ClearPhase::done:  // on to the stage advance
            game.clear_active = 0;
            change_mode(mode_stage_advance);
            break;
    }
}

void draw_clear_sequence(const ClearSequence& s) {
    const bool fading = s.phase == ClearPhase::wipes_fade || s.phase == ClearPhase::done;
    // From the fade on, the field is cleared and the images are drawn at the sequence's alpha.
    if (fading) {
        // The field disappears; only the closing wipes remain, fading out.
        ClearScreen();
        SetBlendMode(BlendMode::alpha, s.alpha);
    }
    DrawImage(272, s.clear_y, assets.image_table[slot_clear], Transparency::keyed);
    DrawImage(s.wipe_left_x, 0, assets.image_table[slot_wipe_left], Transparency::opaque);
    DrawImage(s.wipe_right_x, 0, assets.image_table[slot_wipe_right], Transparency::opaque);
    // Drawing always ends with the blend mode set back to none.
    SetBlendMode(BlendMode::none, 0);
}
