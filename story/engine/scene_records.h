// The pictures, effects and sound of a story scene as plain records: what the
// slot, picture, effect and sound commands set and the scene drawing shows.
#pragma once

#include <cstdint>

constexpr int32_t path_capacity = 100;  // asset paths and names, with their terminating 0

// One of the six character slots; indices 0..5 go with the keyword suffixes
// "bc", "bl", "br", "fc", "fl", "fr", and a later slot covers an earlier one.
struct CharacterSlot {
    int32_t picture;
    int32_t next_picture;              // picture being cross-faded in; 0 when none is
    char picture_path[path_capacity];  // empty: nothing loaded, the slot is not drawn
    float x;
    float y;
    int32_t alpha;  // 0..255; 0 = not drawn
    bool cross_fading;
    bool moving;
    float target_x;
    float target_y;
    float move_speed;  // pixels per tick
};

constexpr int32_t character_slot_count = 6;
extern CharacterSlot character_slots[character_slot_count];

// The flip-book of one character slot (one for all slots).
struct CharacterAnime {
    bool char_anime_active;
    int32_t char_anime_slot;
    char char_anime_name[path_capacity];
    int32_t char_anime_interval;  // ticks between frames, at least 1
    int32_t char_anime_number;    // number of the next frame file
};

extern CharacterAnime character_anime;

// The background, its flip-book, and the text window picture.
struct StoryBackground {
    int32_t bg_picture;
    char bg_path[path_capacity];          // empty: no background
    char bg_picture_path[path_capacity];  // the file bg_picture was loaded from (a flip-book frame too)
    int32_t bg_offset_x;                  // shift of the background and the text window
    int32_t bg_offset_y;
    int32_t window_picture;           // the text window frame
    char window_path[path_capacity];  // a window picture loaded by "l_face"; empty = the default

    bool bg_anime_active;
    char bg_anime_name[path_capacity];
    int32_t bg_anime_interval;  // at least 1
    int32_t bg_anime_cycles;    // passes to play; 0 none, negative endless
    bool bg_anime_png;          // frame files end in ".png", else ".jpg"
    int32_t bg_anime_cycles_done;
    int32_t bg_anime_file;
};

extern StoryBackground story_background;

// A free picture: none, loaded but not drawn, drawn scaled and rotated about
// its centre, or drawn plainly at its top-left corner.
enum class PictureState : int32_t { empty = 0, loaded = 1, rotated = 2, plain = 3 };

// One of the ten free pictures: 0..4 behind the character slots, 5..9 in front.
struct ForegroundPicture {
    PictureState state;
    int32_t x;
    int32_t y;
    int32_t scale;  // percent
    int32_t angle;  // degrees
    int32_t flip;
    int32_t blend_param;
    int32_t blend_mode;  // 0 opaque, 1 alpha, 2 additive, 3 subtractive
    int32_t picture;
    char picture_path[path_capacity];
};

constexpr int32_t foreground_picture_count = 10;
extern ForegroundPicture foreground_pictures[foreground_picture_count];

// The screen effects of the "w" commands and the slot fades, rain and stars.
struct ScreenEffects {
    int32_t effect_kind;  // running repeating effect (2..9) or the last instant one (0, 1)
    int32_t effect_value;
    int32_t effect_step;
    int32_t screen_brightness;  // brightness last set by a "w" command, 0..255
    bool rain_active;
    bool star_active;
};

extern ScreenEffects screen_effects;

// The story's music.
struct StorySound {
    int32_t bgm_volume;  // the music fade's current volume
};

extern StorySound story_sound;
