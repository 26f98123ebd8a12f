/*
 * Adds score events to game.score. While the chain is nonzero each setting value is multiplied by
 * the chain, and every product and sum is done unsigned so it wraps at 32 bits.
 */
#include "stage/scoring.h"

#include "shell/shared/game_state.h"
#include "stage/roulette.h"
#include "stage/stage_state.h"

namespace {

// 32-bit arithmetic that wraps instead of overflowing.
int32_t wrap(uint32_t v) { return static_cast<int32_t>(v); }
// Multiplying as uint32_t wraps modulo 2^32, which avoids signed overflow; the cast back gives the
// signed result.
int32_t times(int32_t a, int32_t b) { return wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
void add_wrapped(int32_t& total, int32_t v) { total = wrap(static_cast<uint32_t>(total) + static_cast<uint32_t>(v)); }

}  // namespace

void add_to_score(int32_t v) { add_wrapped(game.score, game.score_chain == 0 ? v : times(game.score_chain, v)); }

void add_grab_score(bool stunned) {
    const int32_t v = setting_integer(stunned ? setting_score_grab_stunned : setting_score_grab);
    const int32_t factor = stunned ? 3 : 2;
    // Example: chain 3 and value 100 give 600 from behind and 900 for a stunned enemy.
    add_wrapped(game.score, game.score_chain == 0 ? v : times(times(factor, game.score_chain), v));
}

void add_last_grab_score() { add_to_score(setting_integer(setting_score_finish)); }

void add_finish_bonus(int32_t finished_count) {
    if (finished_count <= 0) return;
    const int32_t v = setting_integer(setting_score_finish);
    // Example: three finished with v 50 give 4 x 3 x 50 = 600, which add_to_score doubles to 1200
    // at chain 2.
    add_to_score(finished_count == 1 ? v : times(times(4, finished_count), v));
}

void add_all_finished_bonus() { add_to_score(setting_integer(setting_score_all_finished)); }

void add_roulette_score(int32_t outcome) {
    switch (outcome) {
        case outcome_escape:
            add_to_score(setting_integer(setting_score_escape));
            break;
        case outcome_smoke:
            add_to_score(setting_integer(setting_score_smoke));
            break;
        case outcome_defeat:
            add_to_score(setting_integer(setting_score_defeat));
            break;
        // Any other outcome value scores nothing.
        default:
            break;
    }
}
