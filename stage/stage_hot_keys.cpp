#include "stage/stage_hot_keys.h"

#include "shell/game_state.h"

// The keys themselves come with the stage sequences' own piece of work; until
// then only the open overlay pauses the stage.
bool run_stage_hot_keys() { return options_open != 0; }

void run_stage_clear_shortcut() {}
