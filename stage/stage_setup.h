#pragma once

// Builds the stage of stage_number from its map and settings files: the floor
// tiles, the goal, the player's start and the enemies with their routes.
void setup_stage();
