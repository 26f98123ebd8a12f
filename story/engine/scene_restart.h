// Starting the scene being played over, as it began: the script variables and
// the free pictures as they were at its start, then the scene started again
// from its (reloaded) files. For content makers' reloads; normal play never
// starts a scene over.
#pragma once

#include <cstdint>
#include <string>

#include "story/engine/scene_records.h"
#include "story/engine/script_variables.h"

// What a scene found when it began, kept by start_story.
struct SceneStart {
    bool started = false;
    int32_t start_argument = 0;  // the number start_story was given
    int32_t script_flags[script_variable_count] = {};
    int32_t script_data[script_variable_count] = {};
    ForegroundPicture pictures[foreground_picture_count];  // without their handles
};

// Keeps what a scene finds as it begins (called by start_story).
void keep_scene_start(int32_t start_argument);

// Starts the scene that began last over from its files: the variables and the
// free pictures as they were then, and start_story again. False when no
// scene has begun yet.
bool restart_scene();

// The fast run of a scene to a page or a line (story/view/scene_replay.h): no
// sound plays and no timed wait lasts; the music is followed without playing,
// and an "end" is not carried out, so the run stops on the page before it.
struct SceneReplay {
    bool active = false;
    std::string music;            // what would be playing ("adv\" + name), empty when nothing
    bool stopped_at_end = false;  // an "end" was reached and left undone
};
