// The player's update, once per stage frame before the enemies.
#pragma once

#include <cstdint>

void update_player();

// The set of direction keys held in key_table: Right 1, Down 2, Left 4, Up 8.
int32_t held_direction_keys();

// Turns the held keys into this frame's direction (0..3, or -1 for none) by
// the rules of the previous frame's keys: a second key pressed while walking
// takes over, releasing it returns to the first, three or more keys stop.
// Sets facing, chosen_key and last_keys.
int32_t take_direction(int32_t held_keys);

// Walks the player 2 pixels in a direction: blocked by cells above code 3
// (sliding round corners when only one side is blocked), and never into an
// enemy it does not already overlap.
void move_player(int32_t direction);

// Grabs the first enemy that stands just ahead and faces away from the player
// (a stunned one: faces the player). Returns whether one was grabbed.
bool try_grab();

// The smoke puff's animation, every update while it is active.
void step_smoke_effect(struct SmokeEffect& smoke);

// The smoke state: the player rises off the screen and drops onto a cell
// behind an enemy (or any ground cell).
void step_smoke_escape();
