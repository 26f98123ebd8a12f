/*
 * Runs one frame of whichever mode game_mode names, calling each screen's update before its draw
 * so that the picture shows this frame's input. The screen records come from the shared screens
 * object. Returning false for mode_quit is how the frame loop learns to take the quit path.
 */
#include "shell/mode_dispatch.h"

#include "screens/gallery.h"
#include "screens/ranking.h"
#include "screens/stage_select.h"
#include "screens/title_menu.h"
#include "shell/shared/game_state.h"
#include "shell/launch_preview.h"
#include "shell/screen_records.h"
#include "shell/story_handover.h"
#include "stage/stage_frame.h"
#include "stage/stage_sequences.h"
#include "screens/screen_states.h"
#include "stage/stage_state.h"

bool run_mode() {
    switch (game.game_mode) {
        case mode_title:
            update_title_menu(screens.title_menu_state);
            draw_title_menu(screens.title_menu_state);
            break;
        case mode_stage:
            stage_frame();
            // the options panel lies over the stage it pauses
            if (game.options_open == 1) {
                update_options(screens.options_state);
                draw_options(screens.options_state);
            }
            // Checked after the stage and the panel have run, so a stage left this frame returns
            // to the title at once.
            end_stage_preview_if_left();
            break;
        case mode_game_over:
            // The result screen is given the stage number on every frame it shows.
            stage_state.result_screen.scene = game.stage_number;
            update_game_over();
            draw_game_over();
            break;
        case mode_stage_advance:
            advance_stage();
            draw_debug_overlay();
            // In this switch, only the stage advance counts frames.
            ++game.frame_counter;
            break;
        case mode_story:
            run_story_mode();
            break;
        case mode_gallery:
            update_gallery(screens.gallery_state);
            draw_gallery(screens.gallery_state);
            break;
        case mode_ranking:
            update_ranking(screens.ranking_state);
            draw_ranking(screens.ranking_state);
            break;
        case mode_stage_select:
            update_stage_select(screens.stage_select_state);
            draw_stage_select(screens.stage_select_state);
            break;
        case mode_quit:
            return false;
        case mode_unused:  // never set: nothing runs
            break;
    }
    return true;
}
