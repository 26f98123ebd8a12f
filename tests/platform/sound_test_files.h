// Helpers of the sound tests: WAVE files made in memory, reading a written
// WAVE back, and running the encoders of other software.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sound_test {

inline void put_le(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
}

// A RIFF WAVE of integer PCM. `samples` are interleaved, already in the
// file's sample width (8-bit values 0..255, 16-bit signed, 24-bit signed...).
inline std::string make_wave(const std::vector<int32_t>& samples, int rate, int channels, int bits,
                             int format_tag = 1) {
    const int bytes = bits / 8;
    std::string data;
    for (int32_t s : samples) put_le(data, static_cast<uint32_t>(s), bytes);
    std::string w = "RIFF";
    put_le(w, static_cast<uint32_t>(36 + data.size()), 4);
    w += "WAVEfmt ";
    put_le(w, 16, 4);
    put_le(w, static_cast<uint32_t>(format_tag), 2);
    put_le(w, static_cast<uint32_t>(channels), 2);
    put_le(w, static_cast<uint32_t>(rate), 4);
    put_le(w, static_cast<uint32_t>(rate * channels * bytes), 4);
    put_le(w, static_cast<uint32_t>(channels * bytes), 2);
    put_le(w, static_cast<uint32_t>(bits), 2);
    w += "data";
    put_le(w, static_cast<uint32_t>(data.size()), 4);
    return w + data;
}

// A 16-bit stereo 44100 Hz WAVE holding `frames` frames of one constant value.
inline std::string constant_wave(int frames, int16_t value) {
    return make_wave(std::vector<int32_t>(static_cast<size_t>(frames) * 2, value), 44100, 2, 16);
}

inline std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The interleaved samples of a 16-bit WAVE file with a 44-byte header (as the
// mixer's capture writes it); empty when the file is not one.
inline std::vector<int16_t> wave_samples(const std::string& bytes) {
    std::vector<int16_t> out;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return out;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        out.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    }
    return out;
}

// True when a program of that name runs from PATH.
inline bool tool_available(const std::string& name) {
    return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

}  // namespace sound_test
