// The sound families of the sample data set: the 30 sounds the game loads at
// start-up, as Ogg Vorbis files under "sound". Each writes its files into the
// data set and stops at the first failure (recorded in the data set).
#pragma once

#include "data_set.h"

// Title, stage, gallery and ranking music: stereo loops of at least a minute.
void write_music_tracks(DataSet& data);
// Menu, stage and roulette effects: decision, ready, start, walking, grab,
// splash, smoke, landing, goal, clear...
void write_sound_effects(DataSet& data);
// The little voices: the imps' giggles and hums (some of them loops), the
// player's squeaks.
void write_voice_sounds(DataSet& data);
