#pragma once

// The whole game: start-up, the frame loop and the quit path. Returns the
// program's exit code: 0 after the quit path, -1 when the platform cannot start.
int run_game();
