#include "shell/launch_preview.h"

#include "shell/modes/mode_change.h"
#include "shell/shared/game_state.h"
#include "shell/story_handover.h"
#include "stage/stage_hot_keys.h"
#include "story/engine/story_start.h"
#include "story/view/story_frame.h"

// What the launch options asked to preview, for the whole run.
LaunchPreview launch_preview;

namespace {

void back_to_title() {
    change_mode(mode_title);
    game.stage_number = 0;
}

}  // namespace

bool preview_requested(const LaunchOptions& launch) { return launch.scene >= 0 || launch.stage >= 0; }

void start_preview(const LaunchOptions& launch) {
    if (launch.scene >= 0) {
        launch_preview.previewing_scene = true;
        start_story(launch.scene);
        start_in_mode(mode_story);
    } else if (launch.stage >= 0) {
        launch_preview.previewing_stage = true;
        game.stage_number = launch.stage;
        start_stage_play();
    }
}

bool scene_preview_running() { return launch_preview.previewing_scene; }

void run_previewed_scene() {
    // Each call is one whole story tick, tested against the results 1 to 4 in
    // turn as the story hand-over does.
    for (int result = 1; result <= 4; ++result) {
        if (run_story_frame() == result) {
            launch_preview.previewing_scene = false;
            back_to_title();
            return;
        }
    }
}

void end_stage_preview_if_left() {
    if (!launch_preview.previewing_stage || game.game_mode == mode_stage) return;
    launch_preview.previewing_stage = false;
    if (game.game_mode != mode_title) leave_stage_for_title();
    game.stage_number = 0;
}
