#include "screens/stage_select.h"

#include <algorithm>
#include <cstdint>

#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "shell/modes/mode_change.h"
#include "shell/shared/game_state.h"
#include "story/engine/story_start.h"

namespace {

constexpr int stage_count = 10;

// Even stages stand in the right column, odd stages in the left one.
int stage_x(int stage) { return stage % 2 == 0 ? 670 : 540; }
int stage_y(int stage) { return stage % 2 == 0 ? 40 + 50 * stage : 30 + 50 * stage; }

}  // namespace

void update_stage_select(StageSelectState& state) {
    if (key_pressed(scan_x)) change_mode(mode_title);
    if (key_pressed(scan_z) || key_pressed(scan_space)) {
        start_story(state.selected_item);
        game.stage_number = state.selected_item;
        change_mode(mode_story);
    }
    int32_t& item = state.selected_item;
    if (key_pressed(scan_up)) {
        if (item > 1) item -= 2;
    } else if (key_pressed(scan_down)) {
        if (item < 9) item += 2;
    } else if (key_pressed(scan_left)) {
        if (item % 2 == 0 && item < 10) item += 1;
    } else if (key_pressed(scan_right)) {
        if (item % 2 != 0 && item > 0) item -= 1;
    }
    // Worked in 64 bits: a progress of INT_MIN read from a damaged file must
    // not wrap round to the top of the board.
    const int64_t highest = int64_t{game.saved_progress} - 1;
    if (item > highest) item = static_cast<int32_t>(std::clamp<int64_t>(highest, 0, stage_count - 1));
    // A progress read from a damaged file never moves the cursor off the board.
    if (item < 0) item = 0;
    if (item > stage_count - 1) item = stage_count - 1;
    state.cursor_x = stage_x(item);
    state.cursor_y = stage_y(item);
}

void draw_stage_select(const StageSelectState& state) {
    DrawImage(0, 0, assets.image_table[slot_stage_select], Transparency::opaque);
    const int first_covered = game.saved_progress < 1 ? 1 : game.saved_progress;
    for (int stage = first_covered; stage < stage_count; ++stage) {
        DrawImage(stage_x(stage), stage_y(stage), assets.image_table[slot_stage_cover_first + stage - 1],
                  Transparency::opaque);
    }
    DrawImage(state.cursor_x, state.cursor_y, assets.image_table[slot_stage_cursor], Transparency::keyed);
}
