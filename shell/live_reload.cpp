/*
 * Carries out the content makers' launch options during play. start_live_reload records --watch,
 * turns on the platform's data watch and log capture, and sets the choice plan. bring_scene_to
 * replays a just-started scene to a line or label. Each frame, reload_if_asked may restart the
 * story scene or the stage, and draw_problem_banner overlays the logged problems.
 */
#include "shell/live_reload.h"

#include <cstdint>

#include "platform/platform.h"
#include "shell/shared/game_state.h"
#include "shell/story_handover.h"
#include "story/engine/page_progress.h"
#include "story/engine/scene_restart.h"
#include "story/engine/script_loader.h"
#include "story/engine/story_state.h"
#include "story/view/scene_replay.h"

// What the content makers' options asked for, for the whole run.
LiveReload live_reload;

namespace {

bool is_line_number(const std::string& at) {
    // At most nine digits, so std::stol below always fits in int32_t: 999999999 is under 2^31.
    if (at.empty() || at.size() > 9) return false;
    for (const char c : at) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

void reload_scene() {
    // Saved before the restart so that the replay can aim at the pages and choices already made.
    const PageProgress before = story_state.page_progress;
    if (!restart_scene()) return;
    ReplayTarget target;
    target.pages = before.completed_pages;
    target.own_choices = true;
    target.choices = before.choices_taken;
    replay_scene(target);
}

}  // namespace

void start_live_reload(const LaunchOptions& launch) {
    live_reload.watch = launch.watch;
    if (launch.watch) {
        SetDataWatch(1);
        SetLogCapture(1);
    }
    if (is_line_number(launch.at)) keep_script_locations(true);
    story_state.choice_plan = ChoicePlan{};
    // --choose counts from 1 and the plan from 0, so --choose 2 becomes choice 1.
    for (const int32_t choice : launch.choose) story_state.choice_plan.choices.push_back(choice - 1);
}

bool bring_scene_to(const std::string& at) {
    ReplayTarget target;
    if (is_line_number(at)) {
        target.line = static_cast<int32_t>(std::stol(at));
    } else {
        target.label = at;
    }
    const std::string script = loaded_script_path();
    const ReplayEnd end = replay_scene(target);
    if (end == ReplayEnd::arrived) return true;
    LogMessage(LogCategory::script, "%s: --at %s: the scene %s before it gets there", script.c_str(), at.c_str(),
               end == ReplayEnd::at_end      ? "reaches its end"
               : end == ReplayEnd::exhausted ? "runs out of script"
                                             : "runs too long");
    return false;
}

void reload_current_play() {
    if (game.game_mode == mode_story) {
        reload_scene();
    } else if (game.game_mode == mode_stage) {
        // The panel is closed so that the restarted stage does not begin paused under it.
        game.options_open = 0;
        start_stage_play();
    }
}

void reload_if_asked() {
    const bool asked = DataReloadRequested() != 0;
    // A hold count of 1 means F5 went down this frame, so holding it reloads only once.
    const bool f5 = live_reload.watch && game.key_hold_frames[scan_f5] == 1;
    if (asked || f5) reload_current_play();
}

void draw_problem_banner() {
    if (!live_reload.watch) return;
    const int count = LoggedProblemCount();
    if (count == 0) return;
    constexpr int line_height = 18;
    SetDrawBrightness(255, 255, 255);
    SetBlendMode(BlendMode::alpha, 208);
    // The box grows with the count: 3 problems give a height of 6 + 18 * 3 = 60.
    DrawBox(0, 0, 800, 6 + line_height * count, MakeColour(48, 0, 0), BoxFill::filled);
    SetBlendMode(BlendMode::none, 0);
    for (int i = 0; i < count; ++i) {
        DrawText(6, 3 + line_height * i, LoggedProblem(i), MakeColour(255, 255, 255), 0);
    }
}
