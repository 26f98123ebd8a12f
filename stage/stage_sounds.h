// The sounds of stage play.
#pragma once

#include "data/asset_catalogue.h"

// A one-shot effect: played once in the background, only while se_muted is 0.
void play_effect(int sound_id);
// An enemy voice loop: started regardless of se_muted (enemy_sounds_muted
// silences the voices through their volume instead).
void play_voice_loop(int sound_id);
void play_voice_once(int sound_id);
void stop_stage_sound(int sound_id);
bool stage_sound_playing(int sound_id);

// The six looping voices: held, held stunned and finished, of both kinds.
void stop_stage_loops();
// The four held loops (held and held stunned, both kinds).
void stop_held_loops();

// The volume of the eight enemy voices: the six loops and the two roulette
// voices (0 silences them, 255 is normal).
void set_enemy_voice_volume(int volume);
