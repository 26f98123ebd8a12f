// The title screen (mode 0): the title picture and a strip of four items,
// start, gallery, ranking and quit, laid out right to left.
#pragma once

#include <cstdint>

struct TitleMenuState {
    int32_t selected_item = 0;  // 0 start, 1 gallery, 2 ranking, 3 quit
    int32_t mouse_x = 0;
    int32_t mouse_y = 0;
    int32_t mouse_press_frames = 0;
};

void update_title_menu(TitleMenuState& state);
void draw_title_menu(const TitleMenuState& state);
