#include "story/view/flip_books.h"

#include <cstdio>

#include "platform/platform.h"
#include "story/engine/scene_records.h"
#include "story/engine/script_loader.h"
#include "story/engine/story_pictures.h"
#include "story/engine/scene_reset.h"
#include "story/engine/story_state.h"

namespace {

// The asset path of frame `number` of a flip-book named `name`.
void frame_path(const char* name, int32_t number, const char* extension, char (&path)[path_capacity]) {
    char frame[path_capacity + 64];
    std::snprintf(frame, sizeof frame, "%s%d%s", name, static_cast<int>(number), extension);
    make_asset_path(frame, path);
}

// Looking for the frame after the last one is how a flip-book finds its
// end, no failure; a frame missing while a later one is there is logged.
bool data_file_exists(const char* name, int32_t number, const char* extension, const char* path) {
    if (DataFileExists(path)) return true;
    if (LogEnabled()) {
        char next[path_capacity];
        frame_path(name, number + 1, extension, next);
        if (number == 0) {
            LogMessage(LogCategory::data, "%s: the flip-book's first frame is missing", path);
        } else if (DataFileExists(next)) {
            LogMessage(LogCategory::data,
                       "%s: the flip-book's frame is missing; %s and the frames after it are never shown", path, next);
        }
    }
    return false;
}

bool on_interval(int32_t interval) {
    return interval <= 1 || story_state.story_presentation.story_tick % interval == 0;
}

// Shows the background frame at path, if it exists, in place of the picture
// shown so far. True when it was shown.
bool show_bg_frame(const char* path) {
    StoryBackground& bg = story_state.story_background;
    if (!data_file_exists(bg.bg_anime_name, bg.bg_anime_file, bg.bg_anime_png ? ".png" : ".jpg", path)) return false;
    bg.bg_anime_file += 1;
    release_story_picture(bg.bg_picture);
    bg.bg_picture = load_story_picture(path);
    for (int32_t i = 0; i < path_capacity; ++i) bg.bg_picture_path[i] = path[i];
    return true;
}

}  // namespace

void step_bg_anime() {
    StoryBackground& bg = story_state.story_background;
    if (!on_interval(bg.bg_anime_interval) || bg.bg_anime_cycles_done == bg.bg_anime_cycles) return;
    const char* extension = bg.bg_anime_png ? ".png" : ".jpg";
    char path[path_capacity];
    frame_path(bg.bg_anime_name, bg.bg_anime_file, extension, path);
    if (show_bg_frame(path)) return;
    // A missing frame ends a pass; after the last one the last frame stays.
    if (bg.bg_anime_cycles_done < bg.bg_anime_cycles) {
        bg.bg_anime_cycles_done += 1;
        if (bg.bg_anime_cycles_done == bg.bg_anime_cycles) return;
    }
    bg.bg_anime_file = 0;
    frame_path(bg.bg_anime_name, 0, extension, path);
    show_bg_frame(path);
}

void step_char_anime() {
    CharacterAnime& anime = story_state.character_anime;
    if (!on_interval(anime.char_anime_interval)) return;
    if (anime.char_anime_slot < 0 || anime.char_anime_slot >= character_slot_count) return;
    char path[path_capacity];
    frame_path(anime.char_anime_name, anime.char_anime_number, ".png", path);
    if (!data_file_exists(anime.char_anime_name, anime.char_anime_number, ".png", path)) {
        anime.char_anime_number = 0;
        frame_path(anime.char_anime_name, 0, ".png", path);
    }
    CharacterSlot& slot = story_state.character_slots[anime.char_anime_slot];
    release_story_picture(slot.picture);
    anime.char_anime_number += 1;
    slot.picture = load_story_picture(path);
    for (int32_t i = 0; i < path_capacity; ++i) slot.picture_path[i] = path[i];
}
