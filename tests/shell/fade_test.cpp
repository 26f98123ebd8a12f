/*
 * Drives step_fade one step at a time and checks where a finished fade-out leads. With no saved
 * progress it takes 51 steps and opens the story at scene 0 with score and chain cleared and no
 * fade-in; with progress it opens the stage select and fades back in from level 255 to 0 over
 * another 51 steps. When the mode is switched to the ranking during the fade, that mode is kept
 * and a fade-in follows.
 */
#include "shell/fade.h"

#include <gtest/gtest.h>

#include "shell/shared/game_state.h"
#include "story/engine/story_start.h"
#include "story/engine/story_state.h"

namespace {

class FadeTest : public ::testing::Test {
protected:
    void SetUp() override { reset_game_state(); }

    // Steps until the fade-out is over; returns the number of steps.
    static int steps_to_end_of_fade_out() {
        int steps = 0;
        // The cap of 1000 keeps a fade that never ends from hanging the test; the count then reads
        // 1000.
        while (game.fade_out_active == 1 && steps < 1000) {
            step_fade();
            ++steps;
        }
        return steps;
    }
};

TEST_F(FadeTest, StartWithoutProgressShowsSceneZeroAtFullBrightness) {
    game.score = 1234;
    game.score_chain = 7;
    story_state.story_number = 99;
    game.fade_out_active = 1;
    EXPECT_EQ(steps_to_end_of_fade_out(), 51);
    EXPECT_EQ(game.game_mode, mode_story);
    EXPECT_EQ(game.fade_level, 0);
    EXPECT_EQ(game.fade_in_active, 0);
    EXPECT_EQ(story_state.story_number, 0);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.score_chain, 0);
}

TEST_F(FadeTest, StartWithProgressFadesIntoTheStageSelect) {
    game.saved_progress = 3;
    game.fade_out_active = 1;
    EXPECT_EQ(steps_to_end_of_fade_out(), 51);
    EXPECT_EQ(game.game_mode, mode_stage_select);
    EXPECT_EQ(game.fade_level, 255);
    EXPECT_EQ(game.fade_in_active, 1);
    int steps = 0;
    while (game.fade_in_active == 1 && steps < 1000) {
        step_fade();
        ++steps;
    }
    EXPECT_EQ(steps, 51);
    EXPECT_EQ(game.fade_level, 0);
}

TEST_F(FadeTest, FadeOutCompletedAwayFromTheTitleComesBackOut) {
    game.fade_out_active = 1;
    for (int i = 0; i < 10; ++i) step_fade();
    game.game_mode = mode_ranking;  // the ranking item was chosen during the fade
    steps_to_end_of_fade_out();
    EXPECT_EQ(game.game_mode, mode_ranking);
    EXPECT_EQ(game.fade_in_active, 1);
    // The 51 steps of a fade-out are also enough to finish this fade-in.
    for (int i = 0; i < 51; ++i) step_fade();
    EXPECT_EQ(game.fade_level, 0);
    EXPECT_EQ(game.fade_in_active, 0);
}

}  // namespace
