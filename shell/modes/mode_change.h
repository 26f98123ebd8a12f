// Every change of the game's mode, with the music that goes with it.
#pragma once

#include "shell/shared/game_state.h"

// Leaves the current mode for `next`: stops the music of the mode left and
// starts the one of the mode entered, as the table of changes in
// mode_change.cpp lists them, and sets game_mode. A change the table does not
// list (the title to the stage select, stage play to the stage advance, ...)
// switches no music. Only the stage's music heeds the B key's switch.
void change_mode(GameMode next);

// The mode the launch starts in (the title, or the scene or stage a preview
// asked for). Nothing plays yet, so no music is stopped or started.
void start_in_mode(GameMode first);
