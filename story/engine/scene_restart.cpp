/*
 * Keeps the script flags, script data and foreground pictures as a scene begins, and restarts that
 * scene from them. keep_scene_start must run first; restart_scene restores the variables, swaps
 * each picture for its kept record, reloads those with a path from their files, then calls
 * start_story with the kept argument.
 */
#include "story/engine/scene_restart.h"

#include <algorithm>

#include "story/engine/story_pictures.h"
#include "story/engine/story_start.h"
#include "story/engine/story_state.h"

void keep_scene_start(int32_t start_argument) {
    SceneStart& start = story_state.scene_start;
    start.started = true;
    start.start_argument = start_argument;
    std::copy(std::begin(story_state.script_flags), std::end(story_state.script_flags), start.script_flags);
    std::copy(std::begin(story_state.script_data), std::end(story_state.script_data), start.script_data);
    for (int32_t i = 0; i < foreground_picture_count; ++i) {
        start.pictures[i] = story_state.foreground_pictures[i];
        // The kept record holds no handle: restart_scene releases the live handle and reloads from
        // the path instead, so the two never share a handle.
        start.pictures[i].picture = ImageHandle::unset;
    }
}

bool restart_scene() {
    const SceneStart start = story_state.scene_start;
    if (!start.started) return false;
    std::copy(std::begin(start.script_flags), std::end(start.script_flags), story_state.script_flags);
    std::copy(std::begin(start.script_data), std::end(start.script_data), story_state.script_data);
    // The free pictures outlive scenes: those the scene found are loaded again
    // from their files, those it made are gone.
    for (int32_t i = 0; i < foreground_picture_count; ++i) {
        ForegroundPicture& picture = story_state.foreground_pictures[i];
        release_story_picture(picture.picture);
        picture = start.pictures[i];
        // An empty slot, or a picture with no path, is left without a handle.
        if (picture.state != PictureState::empty && picture.picture_path[0] != 0) {
            picture.picture = load_story_picture(picture.picture_path);
        }
    }
    start_story(start.start_argument);
    return true;
}
