#include "stage/stage_sequences.h"

// The sequences come with stage play; until then these frames do nothing.
void update_game_over() {}
void draw_game_over() {}
void advance_stage() {}
void draw_debug_overlay() {}
