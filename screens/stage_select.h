// The stage select screen (mode 8) for returning players.
#pragma once

#include <cstdint>

struct StageSelectState {
    int32_t selected_item = 0;  // the selected stage
    int32_t cursor_x = 670;
    int32_t cursor_y = 40;
};

void update_stage_select(StageSelectState& state);
void draw_stage_select(const StageSelectState& state);
