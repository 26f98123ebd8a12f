// The story's music ("adv\bgm\*.mid", Standard MIDI files that the game's music slot
// plays through its synthesiser) and its sound effects ("adv\se\*.ogg").
#pragma once

#include "data_set.h"

void write_story_music(DataSet& data);
void write_story_sounds(DataSet& data);
