// The game: runs in its working directory, which holds the data folders.
#include "shell/game_main.h"

int main() { return run_game(); }
