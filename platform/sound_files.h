// Reading a sound file whole through the data-file layer (so it may come from
// a packed archive), with a bound on its size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The file's bytes, or null when it is missing, unreadable or larger than
// kMaxSoundFileBytes (sound_decode.h).
std::shared_ptr<const std::vector<uint8_t>> read_sound_file(const char* path);

// Why a sound file's bytes did not decode, for the log: the format it is not,
// or the format that failed. `as_music` allows MIDI.
const char* sound_decode_failure(const uint8_t* bytes, size_t size, bool as_music);
