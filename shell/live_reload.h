// Content makers' live loop: the scene or stage loaded again when a file it
// uses changes on disk (--watch), by F5 (with --watch) or by the headless
// runner's "reload" event; a scene started at a line or a label (--at); the
// choices the menus take (--choose); and, with --watch, the problems the log
// names for the current scene shown in a banner over the picture. Without
// these options nothing of this runs.
#pragma once

#include <string>

#include "shell/game_main.h"

struct LiveReload {
    bool watch = false;
};

extern LiveReload live_reload;

// Sets up what the launch options ask for, before the first scene starts.
void start_live_reload(const LaunchOptions& launch);

// Brings the scene just started to a line ("12") or a label ("forest") of its
// script, as a fast run; a goal the run never reaches is logged. False for a
// label or line that does not exist.
bool bring_scene_to(const std::string& at);

// At the start of each frame, once the input is read: loads the scene or the
// stage again when a watched file changed, F5 was pressed (with --watch) or
// the runner asked for it. A scene is then brought to the page it was on.
void reload_if_asked();

// The scene or stage being played, loaded again and started over; a scene is
// brought forward to the same number of completed pages with the same choices.
void reload_current_play();

// With --watch, the problems logged since the scene or stage began, over the
// top of the picture.
void draw_problem_banner();
