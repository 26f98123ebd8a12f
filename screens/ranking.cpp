#include "screens/ranking.h"

#include <string>

#include "data/save_files.h"
#include "platform/platform.h"

void load_ranking_screen(RankingState& state) {
    state.rank_background = LoadImageFile("gra\\Rank.jpg", 0);
    for (int digit = 0; digit < 10; ++digit) {
        const std::string path = "gra\\" + std::to_string(digit) + ".png";
        state.rank_digits[digit] = LoadImageFile(path.c_str(), 0);
    }
    read_ranking_table(state);
}

// The screen's input and drawing come with the front-end screens.
void update_ranking(RankingState&) {}
void draw_ranking(const RankingState&) {}
