// The stage's own sequences: ready/go, stage clear, stage advance, game over.
#pragma once

#include <cstdint>

struct ReadySequence {
    int32_t phase = 0;
};

struct ClearSequence {
    int32_t phase = 0;
};

struct ResultScreen {
    int32_t phase = 0;
    int32_t scene = 0;
};

void update_game_over();
void draw_game_over();
void advance_stage();
void draw_debug_overlay();
