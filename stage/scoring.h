// The score events of stage play. Setting values are truncated toward zero;
// all arithmetic is on 32-bit integers (wrapping), so negative settings give
// negative changes and the score may fall below 0.
#pragma once

#include <cstdint>

// Adds v as a plain event does: v while the chain is 0, else chain x v.
void add_to_score(int32_t v);

// A grab from behind (score_grab) or of a stunned enemy (score_grab_stunned),
// with the chain before the grab raises it: v while the chain is 0, else
// 2 x chain x v from behind and 3 x chain x v for a stunned enemy.
void add_grab_score(bool stunned);
// The grab of the stage's last enemy, before its grab score: score_finish.
void add_last_grab_score();
// finished_count enemies were finished in this frame (with the chain reached
// after the frame's grabs): b = v for one, else 4 x n x v (v = score_finish),
// added as a plain event.
void add_finish_bonus(int32_t finished_count);
// The stage was won with every enemy finished: score_all_finished.
void add_all_finished_bonus();
// A roulette outcome: score_escape, score_smoke or score_defeat.
void add_roulette_score(int32_t outcome);
