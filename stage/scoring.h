// The score events of stage play. Each adds its setting's value to the score,
// multiplied by the chain where the rules say so.
#pragma once

#include <cstdint>

// A grab from behind, or of a stunned enemy; before the chain grows.
void add_grab_score(bool stunned);
// The grab of the stage's last enemy, before its grab score.
void add_last_grab_score();
// finished_count enemies were finished in this frame.
void add_finish_bonus(int32_t finished_count);
// The stage was won with every enemy finished.
void add_all_finished_bonus();
// A roulette outcome.
void add_roulette_score(int32_t outcome);
