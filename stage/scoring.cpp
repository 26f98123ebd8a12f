#include "stage/scoring.h"

// The scoring rules come with their own piece of work; until then no event
// changes the score.
void add_grab_score(bool) {}
void add_last_grab_score() {}
void add_finish_bonus(int32_t) {}
void add_all_finished_bonus() {}
void add_roulette_score(int32_t) {}
