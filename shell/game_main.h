#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How the program was asked to start. The defaults are the game as it always
// starts: the opening movie, then the title.
struct LaunchOptions {
    int scene = -1;  // 0 or more: start this story scene at once, back to the title at its end
    int stage = -1;  // 0 or more: start this stage's set-up at once
    // Content makers' options; none of them changes anything when not given.
    bool watch = false;           // reload the scene or stage when a file it uses changes; F5; the problem banner
    std::string at;               // with scene: a line number or a label of the scene's script to start at
    std::vector<int32_t> choose;  // the choices (1 for the first) the menus take, in the order they come
};

// The whole game: start-up, the frame loop and the quit path. Returns the
// program's exit code: 0 after the quit path, -1 when the platform cannot start.
int run_game(const LaunchOptions& launch = {});

// One frame of the loop (input, fade, the mode's frame, the screen capture,
// presenting and pacing), without the window's messages; false when the quit
// path must be taken.
bool run_game_frame();
