#pragma once

// One frame of the screen fade: 5 levels a frame toward black or back. When a
// fade to black started by the title completes, the game begins here: the
// first story scene, or the stage select for a returning player.
void step_fade();
