#pragma once

// One frame of stage play (mode 2): the update (unless the ready sequence
// runs), the field and its sprites, the score, then the running sequences.
void stage_frame();

// The moving part of a stage frame: the player, the enemies, the gauges and
// the finish bonus.
void update_stage();

// The field: floor, depth-sorted sprites, roulette and score.
void draw_stage();
