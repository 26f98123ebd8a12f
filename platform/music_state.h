// The music slot (music.cpp): one record holding the track in it.
#pragma once

#include <memory>
#include <string>

#include "platform/midi_synth.h"
#include "platform/sound_decode.h"

struct MusicTrack {
    std::string path;
    bool looping = false;
    SoundStream stream;         // Ogg Vorbis or WAVE
    MidiTrack* midi = nullptr;  // or MIDI
};

struct MusicState {
    std::unique_ptr<MusicTrack> current;  // the track in the slot (main thread)
};

MusicState& music_state();
