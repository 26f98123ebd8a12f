/*
 * Defines the single global GameState; reset_game_state reassigns a default-constructed record.
 */
#include "shell/shared/game_state.h"

GameState game;

void reset_game_state() { game = GameState{}; }
