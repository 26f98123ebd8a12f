// The stage select's clamp against the saved progress, for every progress a
// save file can hold: the cursor stays on a reached stage (stage 0 when none
// was reached) and the arithmetic never overflows.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>

#include "screens/stage_select.h"
#include "shell/shared/game_state.h"
#include "shell/shared/key_input.h"

namespace {

class StageSelectClamp : public ::testing::Test {
protected:
    void SetUp() override { reset_game_state(); }
    void TearDown() override { reset_game_state(); }

    // One frame of the screen with these keys held (a key is pressed in the
    // first frame it is held).
    static void frame(StageSelectState& state, std::initializer_list<int> keys) {
        std::memset(game.key_table, 0, sizeof game.key_table);
        for (int k : keys) game.key_table[k] = 1;
        update_key_hold_frames();
        update_stage_select(state);
    }
};

TEST_F(StageSelectClamp, TheCursorStaysOnReachedStagesWhateverTheProgress) {
    struct Case {
        int32_t progress;
        int32_t highest;  // the last stage the cursor may reach
    } cases[] = {
        {INT_MIN, 0}, {INT_MIN + 1, 0}, {-7, 0}, {0, 0}, {1, 0}, {3, 2}, {10, 9}, {11, 9}, {INT_MAX, 9},
    };
    for (const Case& c : cases) {
        game.saved_progress = c.progress;
        StageSelectState state;
        int32_t highest_seen = 0;
        // Down and Left from every place, many times over.
        for (int round = 0; round < 12; ++round) {
            for (int key : {scan_down, scan_left, scan_down, scan_right, scan_left}) {
                frame(state, {key});
                frame(state, {});
                ASSERT_GE(state.selected_item, 0) << c.progress;
                ASSERT_LE(state.selected_item, c.highest) << c.progress;
                highest_seen = std::max(highest_seen, state.selected_item);
            }
        }
        EXPECT_EQ(highest_seen, c.highest) << c.progress;
    }
}

}  // namespace
