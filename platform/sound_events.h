// What the sound side did since it was last asked: for the headless runner's
// state log.
#pragma once

#include <string>
#include <vector>

struct SoundEvent {
    std::string file;   // the path the sound was loaded from, as the game named it
    std::string event;  // "play", "loop", "stop" or "volume"
    int value = 0;      // the volume for "volume", else 0
};

std::vector<SoundEvent> take_sound_events();
// The path of the music track in the music slot, or empty when none plays.
std::string current_music_path();
