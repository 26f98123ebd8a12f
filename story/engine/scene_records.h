// The pictures, effects and sound of a story scene as plain records: what the
// slot, picture, effect and sound commands set and the scene drawing shows.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int32_t path_capacity = 100;  // asset paths and names, with their terminating 0

// One of the six character slots; indices 0..5 go with the keyword suffixes
// "bc", "bl", "br", "fc", "fl", "fr", and a later slot covers an earlier one.
struct CharacterSlot {
    ImageHandle picture = ImageHandle::unset;
    ImageHandle next_picture = ImageHandle::unset;  // picture being cross-faded in; unset when none is
    char picture_path[path_capacity] = {};          // empty: nothing loaded, the slot is not drawn
    float x = 0.0f;
    float y = 0.0f;
    int32_t alpha = 0;  // 0..255; 0 = not drawn
    bool cross_fading = false;
    bool moving = false;
    float target_x = 0.0f;
    float target_y = 0.0f;
    float move_speed = 0.0f;  // pixels per tick
};

constexpr int32_t character_slot_count = 6;

// The flip-book of one character slot (one for all slots).
struct CharacterAnime {
    bool char_anime_active = false;
    int32_t char_anime_slot = 0;
    char char_anime_name[path_capacity] = {};
    int32_t char_anime_interval = 0;  // ticks between frames, at least 1
    int32_t char_anime_number = 0;    // number of the next frame file
};

// The background, its flip-book, and the text window picture.
struct StoryBackground {
    ImageHandle bg_picture = ImageHandle::unset;
    char bg_path[path_capacity] = {};          // empty: no background
    char bg_picture_path[path_capacity] = {};  // the file bg_picture was loaded from (a flip-book frame too)
    int32_t bg_offset_x = 0;                   // shift of the background and the text window
    int32_t bg_offset_y = 0;
    ImageHandle window_picture = ImageHandle::unset;  // the text window frame
    char window_path[path_capacity] = {};             // a window picture loaded by "l_face"; empty = the default

    bool bg_anime_active = false;
    char bg_anime_name[path_capacity] = {};
    int32_t bg_anime_interval = 0;  // at least 1
    int32_t bg_anime_cycles = 0;    // passes to play; 0 none, negative endless
    bool bg_anime_png = false;      // frame files end in ".png", else ".jpg"
    int32_t bg_anime_cycles_done = 0;
    int32_t bg_anime_file = 0;
};

// One of the ten free pictures: 0..4 behind the character slots, 5..9 in front.
// A free picture: none, loaded but not drawn, drawn scaled and rotated about
// its centre, or drawn plainly at its top-left corner.
enum class PictureState : int32_t { empty = 0, loaded = 1, rotated = 2, plain = 3 };

struct ForegroundPicture {
    PictureState state = PictureState::empty;
    int32_t x = 0;
    int32_t y = 0;
    int32_t scale = 0;  // percent
    int32_t angle = 0;  // degrees
    int32_t flip = 0;
    int32_t blend_param = 0;
    int32_t blend_mode = 0;  // 0 opaque, 1 alpha, 2 additive, 3 subtractive
    ImageHandle picture = ImageHandle::unset;
    char picture_path[path_capacity] = {};
};

constexpr int32_t foreground_picture_count = 10;

// The screen effects of the "w" commands and the slot fades, rain and stars.
struct ScreenEffects {
    int32_t effect_kind = 0;  // running repeating effect (2..9) or the last instant one (0, 1)
    int32_t effect_value = 0;
    int32_t effect_step = 0;
    int32_t screen_brightness = 0;  // brightness last set by a "w" command, 0..255
    bool rain_active = false;
    bool star_active = false;
};

// The story's music.
struct StorySound {
    int32_t bgm_volume = 255;  // the music fade's current volume
};
