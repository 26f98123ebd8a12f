/*
 * Drives the game-over choice screen, the step to the next stage with its save, and the frame-time
 * overlay. The result-screen record in stage_state is shared by both modes. The game over reads
 * its scene to retry, and advance_stage writes the next scene there before starting it. The cursor
 * and selection live in the same record and survive between visits.
 */
#include "stage/stage_sequences.h"

#include <cstdint>
#include <limits>

#include "data/asset_catalogue.h"
#include "data/save_files.h"
#include "platform/platform.h"
#include "shell/modes/mode_change.h"
#include "shell/shared/game_state.h"
#include "stage/field_geometry.h"
#include "stage/player.h"
#include "stage/stage_sounds.h"
#include "story/engine/story_start.h"
#include "stage/stage_state.h"

namespace {

constexpr int32_t cursor_retry_x = 544;
constexpr int32_t cursor_title_x = 480;
constexpr int32_t closing_scene = 10;
// From this result scene on, a won stage leads to the closing scene.
constexpr int32_t last_stage_scene = 3;

constexpr int32_t ring_size = 60;

// Keeps the index in 0 to 59 even for negative frames: frame -1 gives -1 % 60 = -1, which moves to
// 59.
int32_t ring_index(int32_t frame) {
    const int32_t k = frame % ring_size;
    return k < 0 ? k + ring_size : k;
}

}  // namespace

void update_game_over() {
    ResultScreen& r = stage_state.result_screen;
    if (r.phase == ResultPhase::never_shown) {
        // Only on the first visit of the run; later visits keep the last selection.
        stop_stage_loops();
        r.cursor_x = cursor_retry_x;
        r.cursor_y = 10;
        r.alpha = 255;
        r.selection = result_retry;
        r.phase = ResultPhase::shown;
        return;
    }
    // Left moves toward the title and right toward retry. The selection stays within 0 to 1, while
    // the cursor x is simply set to the matching position.
    if (key_pressed(scan_left)) {
        if (r.selection < result_title) r.selection += 1;
        r.cursor_x = cursor_title_x;
    } else if (key_pressed(scan_right)) {
        if (r.selection > result_retry) r.selection -= 1;
        r.cursor_x = cursor_retry_x;
    } else if (key_pressed(scan_z) || key_pressed(scan_space)) {
        // Confirming either choice requests a screen capture before the mode changes.
        game.capture_screen_request = 1;
        if (r.selection == result_retry) {
            // The lost stage again, through its story scene, with the current score.
            change_mode(mode_story);
            start_story(r.scene);
        } else {
            game.options_open = 0;
            change_mode(mode_title);
        }
    }
}

void draw_game_over() {
    const ResultScreen& r = stage_state.result_screen;
    SetBlendMode(BlendMode::alpha, r.alpha);
    DrawImage(0, 0, assets.image_table[slot_game_over], Transparency::opaque);
    DrawImage(r.cursor_x, r.cursor_y, assets.image_table[slot_game_over_cursor], Transparency::keyed);
    SetBlendMode(BlendMode::none, 0);
}

void advance_stage() {
    ResultScreen& r = stage_state.result_screen;
    // This is decided from the previous scene before it is overwritten. With scene 2 and stage 2,
    // the stage becomes 3 and the scene 3; the next advance sees scene 3 and goes to scene 10.
    const bool to_closing_scene = r.scene >= last_stage_scene;
    // The increment stops at the int32 maximum instead of overflowing.
    if (game.stage_number < std::numeric_limits<int32_t>::max()) game.stage_number += 1;
    r.scene = to_closing_scene ? closing_scene : game.stage_number;
    stop_stage_loops();
    // The save comes after the stage number is raised and the scene chosen, with the loops already
    // stopped.
    save_progress();
    change_mode(mode_story);
    start_story(r.scene);
}

int32_t record_frame_time(FrameTimeRing& ring, int32_t now_ms, int32_t frame) {
    const int32_t index = ring_index(frame);
    // Differences of the 31-bit millisecond counter, kept in range.
    const int64_t elapsed = static_cast<int64_t>(now_ms) - ring.last_tick;
    ring.entries[index] = static_cast<int32_t>(elapsed & 0x7FFFFFFF);
    ring.last_tick = now_ms;
    if (index == ring_size - 1) {
        int64_t sum = 0;
        for (int32_t entry : ring.entries) sum += entry;
        // This is an integer average, refreshed only when entry 59 is written; 60 frames of 16 or
        // 17 ms average to 16.
        ring.shown = static_cast<int32_t>(sum / ring_size);
    }
    return ring.shown;
}

void draw_debug_overlay() {
    const int32_t value = record_frame_time(stage_state.frame_times, GetTickMs(), game.frame_counter);
    // Zero means there is no average yet, and the check also guards the division below.
    if (value == 0) return;
    const Colour white = MakeColour(255, 255, 255);
    DrawFormattedText(0, 0, white, "%.1fFPS", 1000.0 / value);
    DrawFormattedText(0, 20, white, "%dms", value);
    // "座標" (position) and "現在のセル" (current cell) in Shift-JIS.
    DrawFormattedText(0, 40, white, "\x8D\xC0\x95\x57%d:%d", stage_state.player.x, stage_state.player.y);
    DrawFormattedText(0, 60, white, "\x8C\xBB\x8D\xDD\x82\xCC\x83\x5A\x83\x8BX:%d Y:%d",
                      stage_state.player.x / cell_size, stage_state.player.y / cell_size);
}
