/*
 * Thin wrappers that map catalogue sound ids to handles and play, stop or query them, plus group
 * stops and a volume setting for the enemy voices. Only play_effect checks se_muted; voices are
 * silenced through set_enemy_voice_volume instead.
 */
#include "stage/stage_sounds.h"

#include "platform/platform.h"
#include "shell/shared/game_state.h"

void play_effect(int sound_id) {
    if (game.se_muted == 0) PlaySound(sound_handle(sound_id), PlayMode::once, 1);
}

void play_voice_loop(int sound_id) { PlaySound(sound_handle(sound_id), PlayMode::loop, 1); }

void play_voice_once(int sound_id) { PlaySound(sound_handle(sound_id), PlayMode::once, 1); }

void stop_stage_sound(int sound_id) { StopSound(sound_handle(sound_id)); }

bool stage_sound_playing(int sound_id) { return IsSoundPlaying(sound_handle(sound_id)) == 1; }

void stop_held_loops() {
    stop_stage_sound(sound_held_loop_1);
    stop_stage_sound(sound_held_loop_2);
    stop_stage_sound(sound_held_stunned_loop_1);
    stop_stage_sound(sound_held_stunned_loop_2);
}

void stop_stage_loops() {
    // All six loops are covered: four through stop_held_loops, and the two finished loops here.
    stop_held_loops();
    stop_stage_sound(sound_finished_loop_1);
    stop_stage_sound(sound_finished_loop_2);
}

void set_enemy_voice_volume(int volume) {
    const int voices[] = {sound_finished_loop_1,  sound_finished_loop_2,     sound_held_loop_1,
                          sound_held_loop_2,      sound_held_stunned_loop_1, sound_held_stunned_loop_2,
                          sound_roulette_voice_1, sound_roulette_voice_2};
    for (int id : voices) SetSoundVolume(volume, sound_handle(id));
}
