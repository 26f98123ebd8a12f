// The flip-books of a scene: the background's and one character slot's, each
// loading its next frame file every so many ticks.
#pragma once

// Every bg_anime_interval ticks the next background frame "name" + number +
// ".png" (or ".jpg"); a missing number ends a pass, and after the last pass
// the last frame stays.
void step_bg_anime();

// Every char_anime_interval ticks the next frame "name" + number + ".png" in
// the animated slot, starting again at 0 when a number has no file.
void step_char_anime();
