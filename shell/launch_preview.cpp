#include "shell/launch_preview.h"

#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "shell/story_handover.h"
#include "stage/stage_hot_keys.h"
#include "story/engine/story_start.h"
#include "story/view/story_frame.h"

namespace {

bool previewing_scene = false;
bool previewing_stage = false;

void back_to_title() {
    StopSound(sound_handle(sound_stage_bgm));
    PlaySound(sound_handle(sound_title_bgm), PlayMode::loop, 1);
    game_mode = mode_title;
    stage_number = 0;
}

}  // namespace

bool preview_requested(const LaunchOptions& launch) { return launch.scene >= 0 || launch.stage >= 0; }

void start_preview(const LaunchOptions& launch) {
    if (launch.scene >= 0) {
        previewing_scene = true;
        start_story(launch.scene);
        game_mode = mode_story;
    } else if (launch.stage >= 0) {
        previewing_stage = true;
        stage_number = launch.stage;
        start_stage_play();
    }
}

bool scene_preview_running() { return previewing_scene; }

void run_previewed_scene() {
    // Each call is one whole story tick, tested against the results 1 to 4 in
    // turn as the story hand-over does.
    for (int result = 1; result <= 4; ++result) {
        if (run_story_frame() == result) {
            previewing_scene = false;
            back_to_title();
            return;
        }
    }
}

void end_stage_preview_if_left() {
    if (!previewing_stage || game_mode == mode_stage) return;
    previewing_stage = false;
    if (game_mode != mode_title) leave_stage_for_title();
    stage_number = 0;
}
