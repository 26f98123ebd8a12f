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

// While ready_active is 1, once per stage frame: one step, then its drawing.
void step_ready_sequence(ReadySequence& sequence);
void draw_ready_sequence(const ReadySequence& sequence);

// While clear_active is 1, once per stage frame: one step, then its drawing.
void step_clear_sequence(ClearSequence& sequence);
void draw_clear_sequence(const ClearSequence& sequence);

void update_game_over();
void draw_game_over();
void advance_stage();
void draw_debug_overlay();
