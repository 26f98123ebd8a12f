/*
 * Zeroes the score and chain, then starts story scene 0 at fade 0, or, with saved progress, opens
 * the stage select fading in from 255.
 */
#include "shell/new_game.h"

#include "shell/modes/mode_change.h"
#include "shell/shared/game_state.h"
#include "story/engine/story_start.h"

void start_new_game() {
    game.score = 0;
    game.score_chain = 0;
    if (game.saved_progress == 0) {
        game.fade_level = 0;
        start_story(0);
        change_mode(mode_story);
    } else {
        game.fade_in_active = 1;
        game.fade_level = 255;
        change_mode(mode_stage_select);
    }
}
