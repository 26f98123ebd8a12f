// Writing 16-bit stereo 44100 Hz WAVE files a block at a time (the mixed
// output of the headless runner). The header's sizes are filled in at the end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct WaveWriter {
    std::FILE* file = nullptr;
    uint64_t frames = 0;
    bool failed = false;
};

// Creates the file with a provisional header. False when it cannot be created.
bool wave_writer_open(WaveWriter& writer, const std::string& path);

// Appends interleaved stereo frames. A file never grows past the 4 GiB a WAVE
// header can describe: frames beyond that are dropped and the write counts as failed.
void wave_writer_append(WaveWriter& writer, const int16_t* samples, size_t frames);

// Writes the final sizes into the header and closes the file. False when any
// write failed.
bool wave_writer_close(WaveWriter& writer);

// The 44-byte header of a 16-bit stereo 44100 Hz WAVE file with `frames` frames.
std::string wave_header(uint32_t frames);
