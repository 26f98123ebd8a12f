// The player's picture.
#pragma once

#include <cstdint>

// Advances the animation and draws the player (and the smoke puff).
void draw_player();

// The image_table slot of the player's picture in its state, facing and
// animation frame; -1 where the player is not drawn (an enemy's picture
// shows the pair).
int32_t player_image_slot();
