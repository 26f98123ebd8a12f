// The options panel over stage play.
#pragma once

#include <cstdint>

struct OptionsState {
    int32_t selected_item = 0;
};

void update_options(OptionsState& state);
void draw_options(const OptionsState& state);
