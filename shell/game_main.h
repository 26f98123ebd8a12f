#pragma once

// How the program was asked to start. The defaults are the game as it always
// starts: the opening movie, then the title.
struct LaunchOptions {
    int scene = -1;  // 0 or more: start this story scene at once, back to the title at its end
    int stage = -1;  // 0 or more: start this stage's set-up at once
};

// The whole game: start-up, the frame loop and the quit path. Returns the
// program's exit code: 0 after the quit path, -1 when the platform cannot start.
int run_game(const LaunchOptions& launch = {});

// One frame of the loop (input, fade, the mode's frame, the screen capture,
// presenting and pacing), without the window's messages; false when the quit
// path must be taken.
bool run_game_frame();
