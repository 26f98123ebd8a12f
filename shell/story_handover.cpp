#include "shell/story_handover.h"

#include "data/asset_catalogue.h"
#include "data/save_files.h"
#include "platform/platform.h"
#include "shell/modes/mode_change.h"
#include "shell/shared/game_state.h"
#include "shell/launch_preview.h"
#include "shell/screen_records.h"
#include "stage/player.h"
#include "stage/stage_setup.h"
#include "story/view/story_frame.h"
#include "screens/screen_states.h"
#include "stage/stage_state.h"

namespace {

void end_game_with_score() {
    screens.ranking_state.pending_score = game.score;
    record_hiscore();
    read_ranking_table(screens.ranking_state);
}

// Where an ended scene leads: 1 stage play, 2 the gallery, 3 game over, 4 the title.
void leave_story(int result) {
    switch (result) {
        case 1:
            start_stage_play();
            break;
        case 2:
            change_mode(mode_gallery);
            break;
        case 3:
            change_mode(mode_game_over);
            end_game_with_score();
            break;
        case 4:
            change_mode(mode_title);
            game.stage_number = 0;
            end_game_with_score();
            break;
    }
}

}  // namespace

void start_stage_play() {
    stage_state.ready_sequence.phase = ReadyPhase::start;
    stage_state.clear_sequence.phase = ClearPhase::start;
    reset_player();
    setup_stage();
    change_mode(mode_stage);
    // The story's last picture becomes the backdrop of the ready wipe.
    GetDrawScreenGraph(0, 0, 800, 600, screen_capture_image(), 1);
    game.ready_active = 1;
    stage_state.player.screen_x = -500;
}

void run_story_mode() {
    if (scene_preview_running()) {
        run_previewed_scene();
        return;
    }
    // Four whole story ticks a frame, the k-th tested against result k; an
    // ended scene keeps returning its result, so it is left at the tick whose
    // number it matches.
    for (int result = 1; result <= 4; ++result) {
        if (run_story_frame() == result) {
            leave_story(result);
            return;
        }
    }
}
