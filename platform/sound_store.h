// The sounds behind the sound handles, the one-slot player's sound and the
// events recorded for the state log (sound.cpp): one record for all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/mixer.h"
#include "platform/sound_events.h"

// A sound decoded whole when it was loaded, or, when it is a long Ogg Vorbis
// sound (music), kept compressed and decoded by each voice while it plays.
struct LoadedSound {
    std::string path;
    std::shared_ptr<const Pcm> pcm;                       // decoded whole, or
    std::shared_ptr<const std::vector<uint8_t>> encoded;  // kept compressed
    int64_t encoded_frames = 0;
    std::vector<int> voices;  // the playback buffers (voices of the mixer)
    size_t next_voice = 0;    // the buffer the next play uses
    int volume = 255;
    int group = kEffectsGroup;  // the player's volume it follows (SetSoundGroup)
};

struct SoundStore {
    std::vector<LoadedSound> sounds;  // handle = index + 1
    uint64_t loaded_bytes = 0;        // what the loaded sounds hold
    LoadedSound file_sound;           // the one-slot player's sound (path empty: none)
    bool file_sound_loops = false;    // it was started as a loop
    std::vector<SoundEvent> events;   // since take_sound_events last took them
};

SoundStore& sound_store();
