// Scene and stage preview for content makers: the launch options start one
// story scene or one stage at once, and the title comes back when it ends.
// Without these options nothing of this runs.
#pragma once

#include "shell/game_main.h"

struct LaunchPreview {
    bool previewing_scene = false;
    bool previewing_stage = false;
};

extern LaunchPreview launch_preview;

// True when the options ask for a scene or a stage.
bool preview_requested(const LaunchOptions& launch);

// Starts what the options ask for, in place of the title: story scene N as a
// gallery replay starts one (at once, no fade), or stage N's set-up as the end
// of its story scene does (the ready wipe, the stage music). A scene wins when
// both are given.
void start_preview(const LaunchOptions& launch);

// True while a previewed scene runs: the story mode then hands over here.
bool scene_preview_running();

// Mode 5 while a previewed scene runs: the same four story ticks as ever,
// and the title as soon as the scene ends, whatever its result.
void run_previewed_scene();

// After each frame of stage play: a previewed stage that was left (won, lost,
// retried or abandoned) ends at the title.
void end_stage_preview_if_left();
