#pragma once

// Builds the stage of stage_number from its map and settings files.
void setup_stage();
