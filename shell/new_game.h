#pragma once

// The title's fade to black after Start has completed: a new run begins with
// the score at zero, at the first story scene, or at the stage select for a
// player with saved progress (who comes back out of the black there).
void start_new_game();
