/*
 * Steps and draws the ready-go intro of a stage. Two wipes close over the screen capture, and the
 * ready picture drops in, waits and drops out. The wipes then open over the go picture, and the
 * sequence clears game.ready_active. step_ready_sequence advances one frame per call, and
 * draw_ready_sequence only reads the same fields.
 */
#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "shell/shared/game_state.h"
#include "stage/stage_sequences.h"
#include "stage/stage_sounds.h"

namespace {

constexpr int32_t wipe_speed = 20;
constexpr int32_t drop_speed = 60;
constexpr int32_t ready_wait = 30;

}  // namespace

void step_ready_sequence(ReadySequence& s) {
    switch (s.phase) {
        case ReadyPhase::start:
            // The left wipe starts 400 pixels off the left edge and the right one at x 800. At 20
            // pixels per frame, the left one reaches 0 after 20 frames.
            s.wipe_left_x = -400;
            s.wipe_right_x = 800;
            s.ready_y = -600;
            play_effect(sound_ready);
            s.phase = ReadyPhase::wipes_close;
            break;
        case ReadyPhase::wipes_close:  // the wipes close over the story's last picture (20 frames)
            s.wipe_left_x += wipe_speed;
            s.wipe_right_x -= wipe_speed;
            if (s.wipe_left_x >= 0) s.phase = ReadyPhase::ready_drops_in;
            break;
        case ReadyPhase::ready_drops_in:  // "ready" drops in (10 frames)
            s.ready_y += drop_speed;
            // From -600 at 60 per frame, ready_y reaches exactly 0 after 10 frames.
            if (s.ready_y >= 0) {
                s.phase = ReadyPhase::ready_waits;
                s.wait = ready_wait;
            }
            break;
        case ReadyPhase::ready_waits:  // and stays (30 frames)
            s.wait -= 1;
            if (s.wait <= 0) s.phase = ReadyPhase::ready_drops_out;
            break;
        case ReadyPhase::ready_drops_out:  // and drops out (10 frames)
            s.ready_y += drop_speed;
            // Ten more frames reach 600, carrying the picture off the bottom.
            if (s.ready_y >= 600) s.phase = ReadyPhase::wipes_open;
            break;
        case ReadyPhase::wipes_open:  // the wipes open over "go" (20 frames)
            s.wipe_left_x -= wipe_speed;
            s.wipe_right_x += wipe_speed;
            if (s.wipe_left_x <= -400) s.phase = ReadyPhase::done;
            break;
        case ReadyPhase::done:  // the stage starts moving in the next frame
            // done keeps its phase, so each further call clears ready_active again and plays the
            // start sound again.
            game.ready_active = 0;
            play_effect(sound_start);
            break;
    }
}

void draw_ready_sequence(const ReadySequence& s) {
    // The capture is drawn only while the wipes close and go only while they open. The ready
    // picture is drawn in every phase, off screen outside its drop.
    if (s.phase == ReadyPhase::wipes_close) DrawImage(0, 0, screen_capture_image(), Transparency::opaque);
    if (s.phase == ReadyPhase::wipes_open) DrawImage(272, 0, assets.image_table[slot_go], Transparency::keyed);
    DrawImage(s.wipe_left_x, 0, assets.image_table[slot_wipe_left], Transparency::opaque);
    DrawImage(s.wipe_right_x, 0, assets.image_table[slot_wipe_right], Transparency::opaque);
    DrawImage(272, s.ready_y, assets.image_table[slot_ready], Transparency::keyed);
}
