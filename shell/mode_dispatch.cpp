#include "shell/mode_dispatch.h"

#include "screens/gallery.h"
#include "screens/ranking.h"
#include "screens/stage_select.h"
#include "screens/title_menu.h"
#include "shell/game_state.h"
#include "shell/launch_preview.h"
#include "shell/screen_records.h"
#include "shell/story_handover.h"
#include "stage/stage_frame.h"
#include "stage/stage_sequences.h"

bool run_mode() {
    switch (game_mode) {
        case mode_title:
            update_title_menu(title_menu_state);
            draw_title_menu(title_menu_state);
            break;
        case mode_stage:
            stage_frame();
            end_stage_preview_if_left();
            break;
        case mode_game_over:
            result_screen.scene = stage_number;
            update_game_over();
            draw_game_over();
            break;
        case mode_stage_advance:
            advance_stage();
            draw_debug_overlay();
            ++frame_counter;
            break;
        case mode_story:
            run_story_mode();
            break;
        case mode_gallery:
            update_gallery(gallery_state);
            draw_gallery(gallery_state);
            break;
        case mode_ranking:
            update_ranking(ranking_state);
            draw_ranking(ranking_state);
            break;
        case mode_stage_select:
            update_stage_select(stage_select_state);
            draw_stage_select(stage_select_state);
            break;
        case mode_quit:
            return false;
        default:
            break;
    }
    return true;
}
