#include "stage/stage_sequences.h"

// The game-over screen and the stage advance come with the stage sequences'
// own piece of work; until then these frames do nothing.
void update_game_over() {}
void draw_game_over() {}
void advance_stage() {}
void draw_debug_overlay() {}
