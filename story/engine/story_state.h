// Everything the story engine keeps: the loaded script, the text page, the
// waits, the scene's pictures, effects and sound, the scene being played, the
// script variables and the story's own pictures. The story presentation draws
// from it; a scene start sets what it needs, and the whole record goes back to
// its program-start value with `story_state = StoryState{}`.
#pragma once

#include <cstdint>

#include "story/engine/page_progress.h"
#include "story/engine/presentation_records.h"
#include "story/engine/reader_records.h"
#include "story/engine/scene_records.h"
#include "story/engine/scene_restart.h"
#include "story/engine/script_loader.h"
#include "story/engine/script_state.h"
#include "story/engine/script_variables.h"
#include "story/engine/story_pictures.h"

struct StoryState {
    ScriptState script_state;
    TextPage text_page;

    bool click_wait = false;         // waiting for the reader: the wait icon blinks
    bool timed_wait_active = false;  // a "tw" wait runs: the reader's input is ignored
    int32_t timed_wait_start = 0;    // tick (ms) at which the running "tw" began; 0 = none
    int32_t bar_mode = 0;            // 0 the text window is shown, 2 hidden

    CharacterSlot character_slots[character_slot_count];
    CharacterAnime character_anime;
    StoryBackground story_background;
    ForegroundPicture foreground_pictures[foreground_picture_count];
    ScreenEffects screen_effects;
    StorySound story_sound;

    int32_t story_number = 0;     // the scene being played (absolute value of the start argument)
    bool gallery_replay = false;  // the scene was started from the gallery

    int32_t script_flags[script_variable_count] = {};
    int32_t script_data[script_variable_count] = {};

    StoryInput story_input;
    int32_t story_key_hold[256] = {};  // the story's own hold counters by scan code (no pad)
    StoryPresentation story_presentation;
    StarEffect star_effect;

    HeldPictures held_pictures;
    LoadedScript loaded_script;

    bool menu_open = false;      // a "mn" menu waits for a choice
    PageProgress page_progress;  // pages completed and choices taken since the scene began
    ChoicePlan choice_plan;      // choices to take at the menus still to come
    SceneStart scene_start;      // what the scene found as it began
    SceneReplay replay;          // the fast run of a scene, while it runs
    ReaderState reader;          // history, auto-advance, skip and the key highlight at menus
};

extern StoryState story_state;

// The script byte at index i; 0 for any index outside the buffer, so no reader
// can ever leave it, however the script is written.
inline uint8_t script_byte(int32_t i) {
    return (i >= 0 && i < script_capacity) ? story_state.script_state.script_text[i] : 0;
}
