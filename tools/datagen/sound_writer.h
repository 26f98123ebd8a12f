// Sounds of the sample data set: float samples at 44100 Hz, written as Ogg
// Vorbis files with fixed encoder settings and a serial number taken from the
// file's name, so the same samples always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_set.h"

constexpr int kSoundRate = 44100;

// A sound being made: one channel (left only) or two.
struct SoundBuffer {
    int channels = 1;
    std::vector<float> left, right;  // -1..1; right is used with two channels
};

SoundBuffer make_sound_buffer(double seconds, int channels);

inline size_t sound_frames(const SoundBuffer& sound) { return sound.left.size(); }

// Encodes the sound as Ogg Vorbis (variable bit rate at the given quality,
// -0.1 to 1). Empty on failure.
std::vector<uint8_t> encode_ogg_vorbis(const SoundBuffer& sound, float quality, uint32_t serial_number);

// The stream serial number used for an asset name.
uint32_t sound_serial_number(const std::string& asset_name);

// Writes encoded bytes under the asset name ("sound\ok.ogg"). Does nothing once
// an error has been recorded; records the first failure.
void save_encoded_sound(DataSet& data, const std::string& asset_name, const std::vector<uint8_t>& bytes);

// Encodes and writes a sound in one go.
void save_sound(DataSet& data, const std::string& asset_name, const SoundBuffer& sound, float quality);
