// The ranking screen (mode 7): the ten best scores as columns of digits.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct RankingState {
    int32_t ranking_scores[10] = {};
    int32_t pending_score = 0;
    ImageHandle rank_background = ImageHandle::none;
    ImageHandle rank_digits[10] = {ImageHandle::none, ImageHandle::none, ImageHandle::none, ImageHandle::none,
                                   ImageHandle::none, ImageHandle::none, ImageHandle::none, ImageHandle::none,
                                   ImageHandle::none, ImageHandle::none};
};

// The ranking's copy of the hi-score table, read again from its file: all 0
// (and no pending score) when the file does not open.
void read_ranking_table(RankingState& state);

void load_ranking_screen(RankingState& state);
void update_ranking(RankingState& state);
void draw_ranking(const RankingState& state);
