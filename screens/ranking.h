// The ranking screen (mode 7): the ten best scores as columns of digits.
#pragma once

#include <cstdint>

struct RankingState {
    int32_t ranking_scores[10] = {};
    int32_t pending_score = 0;
    int32_t rank_background = -1;
    int32_t rank_digits[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The ranking's copy of the hi-score table, read again from its file: all 0
// (and no pending score) when the file does not open.
void read_ranking_table(RankingState& state);

void load_ranking_screen(RankingState& state);
void update_ranking(RankingState& state);
void draw_ranking(const RankingState& state);
