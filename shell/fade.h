#pragma once

// One frame of the screen fade: 5 levels a frame toward black or back. When a
// fade to black started by the title completes, a new game starts
// (start_new_game).
void step_fade();
