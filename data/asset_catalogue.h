// The start-up pictures and sounds, loaded once and kept for the whole run.
#pragma once

#include <cstdint>

#include "data/image_slots.h"
#include "platform/platform.h"

constexpr int image_table_size = 475;
// Created at start, not loaded: the slot of no file.
constexpr int screen_capture_slot = 246;

// The 30 sounds, in load order.
enum SoundId : int {
    sound_title_bgm,
    sound_stage_bgm,
    sound_gallery_bgm,
    sound_ranking_bgm,
    sound_ok,
    sound_ready,
    sound_player_walk,
    sound_player_grab,
    sound_enemy_walk,
    sound_oni_a,
    sound_dobon,
    sound_smoke,
    sound_fenri_k,
    sound_player_land,
    sound_roulette_a01,
    sound_roulette_a02,
    sound_roulette_up,
    sound_goal,
    sound_clear,
    sound_start,
    sound_held_loop_1,
    sound_held_loop_2,
    sound_held_stunned_loop_1,
    sound_held_stunned_loop_2,
    sound_roulette_voice_1,
    sound_roulette_voice_2,
    sound_player_s,
    sound_player_seized,
    sound_finished_loop_1,
    sound_finished_loop_2,
    sound_count
};

extern const char* const sound_files[sound_count];

// The handles of the start-up pictures and sounds, by slot and by sound id.
struct AssetCatalogue {
    ImageHandle image_table[image_table_size] = {};
    SoundHandle sound_handles[sound_count] = {};
};

extern AssetCatalogue assets;

// Handle of a sound, none when it failed to load or the id is out of range.
SoundHandle sound_handle(int id);

// The file of every picture slot, or an empty string for a slot with no picture.
// Slot 246 (the screen capture) is created, not loaded, and has no file.
const char* image_file_of_slot(int slot);

void load_images();
void load_sounds();

inline ImageHandle screen_capture_image() { return assets.image_table[screen_capture_slot]; }
