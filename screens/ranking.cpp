#include "screens/ranking.h"

#include <string>

#include "data/save_files.h"
#include "platform/platform.h"
#include "shell/modes/mode_change.h"
#include "shell/shared/game_state.h"

void load_ranking_screen(RankingState& state) {
    state.rank_background = LoadImageFile("gra\\Rank.jpg", 0);
    for (int digit = 0; digit < 10; ++digit) {
        const std::string path = "gra\\" + std::to_string(digit) + ".png";
        state.rank_digits[digit] = LoadImageFile(path.c_str(), 0);
    }
    read_ranking_table(state);
}

void read_ranking_table(RankingState& state) {
    if (read_score_file(state.ranking_scores)) return;
    for (int32_t& entry : state.ranking_scores) entry = 0;
    state.pending_score = 0;
}

// X on the keyboard (not the pad's button 2) or the right mouse button, held
// or freshly pressed, leaves at once.
void update_ranking(RankingState&) {
    if (IsKeyDown(scan_x) == 0 && (GetMouseButtons() & 2) == 0) return;
    change_mode(mode_title);
}

// Ten columns of eight digits, best score on the right; leading zeros shown,
// only the last eight digits of a larger score.
void draw_ranking(const RankingState& state) {
    DrawImage(0, 0, state.rank_background, Transparency::opaque);
    for (int place = 1; place <= 10; ++place) {
        const int x = 608 - 62 * (place - 1);
        int64_t value = state.ranking_scores[place - 1];
        for (int k = 7; k >= 0; --k) {
            int digit = static_cast<int>(value % 10);
            if (digit < 0) digit = -digit;
            DrawImage(x, 330 + 32 * k, state.rank_digits[digit], Transparency::opaque);
            value /= 10;
        }
    }
}
