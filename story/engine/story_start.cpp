/*
 * Begins a story scene. It records the scene start, clears page progress and the presentation, and
 * derives the scene number and gallery flag from n. It then loads the script whose name is read
 * from a per-scene name file.
 */
#include "story/engine/story_start.h"

#include <cstdio>
#include <limits>

#include "platform/platform.h"

#include "story/engine/page_progress.h"
#include "story/engine/scene_restart.h"
#include "story/engine/script_loader.h"
#include "story/engine/script_state.h"
#include "story/engine/scene_reset.h"
#include "story/engine/story_state.h"

void start_story(int32_t n) {
    BeginSceneDataUse();
    keep_scene_start(n);
    reset_page_progress();
    // Negating the smallest int32 would overflow, so that value maps to the largest; for example,
    // n = -5 gives story_number 5 and a gallery replay.
    story_state.story_number = n == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                               : n < 0                                  ? -n
                                                                        : n;
    story_state.gallery_replay = n < 0;
    reset_story_presentation();

    char name_file[path_capacity];
    std::snprintf(name_file, sizeof name_file,
                  story_state.gallery_replay ? "adv\\set\\gly\\g_load%d" : "adv\\firstload%d",
                  story_state.story_number);
    const AssetName name = read_name_file(name_file);
    char path[path_capacity];
    make_asset_path(name.text, path);
    // The buffer is empty here: the previous scene's end emptied it.
    story_state.script_state.script_length = load_script_file(path);
}
