/*
 * Streams mixed PCM into a WAVE file whose header holds sizes. Opening writes a header that claims
 * zero frames, appends count frames as they go out, and closing seeks back to rewrite the header
 * with the real count. Errors do not stop the writer: they set failed, and close reports it.
 */
#include "platform/wave_writer.h"

#include <algorithm>

#include "platform/mixer.h"

namespace {

// With two 16-bit channels a frame is 4 bytes. The RIFF size field holds 36 + data bytes in 32
// bits, so the cap is (0xFFFFFFFF - 36) / 4 = 1073741814 frames.
constexpr uint32_t kBytesPerFrame = 2 * kMixChannels;
constexpr uint64_t kMaxFrames = (0xFFFFFFFFull - 36) / kBytesPerFrame;

void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
}
void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 255);
    out += static_cast<char>((v >> 8) & 255);
}

}  // namespace

std::string wave_header(uint32_t frames) {
    const uint32_t data_bytes = frames * kBytesPerFrame;
    std::string h = "RIFF";
    put32(h, 36 + data_bytes);
    h += "WAVEfmt ";
    put32(h, 16);
    put16(h, 1);  // integer PCM
    put16(h, kMixChannels);
    put32(h, kMixRate);
    put32(h, kMixRate * kBytesPerFrame);
    put16(h, kBytesPerFrame);
    put16(h, 16);
    h += "data";
    put32(h, data_bytes);
    return h;
}

bool wave_writer_open(WaveWriter& writer, const std::string& path) {
    writer = WaveWriter{};
    writer.file = std::fopen(path.c_str(), "wb");
    if (!writer.file) return false;
    const std::string header = wave_header(0);
    // A failed header write still returns true with the file open; close reports the failure.
    if (std::fwrite(header.data(), 1, header.size(), writer.file) != header.size()) writer.failed = true;
    return true;
}

void wave_writer_append(WaveWriter& writer, const int16_t* samples, size_t frames) {
    if (!writer.file || !samples || frames == 0) return;
    // At the cap, only the frames that still fit are written. At 1073741810 frames, an append of
    // 10 writes 4.
    if (writer.frames + frames > kMaxFrames) {
        frames = static_cast<size_t>(kMaxFrames - writer.frames);
        writer.failed = true;
    }
    // Samples go out little-endian whatever the machine.
    unsigned char buffer[4096];
    size_t done = 0;
    const size_t total = frames * kMixChannels;
    while (done < total) {
        // Each sample takes two bytes, so one pass converts at most 2048 samples.
        const size_t n = std::min<size_t>(sizeof buffer / 2, total - done);
        for (size_t i = 0; i < n; ++i) {
            // The unsigned cast keeps the two's-complement bits, so -1 goes out as FF FF.
            const uint16_t v = static_cast<uint16_t>(samples[done + i]);
            buffer[i * 2] = static_cast<unsigned char>(v & 255);
            buffer[i * 2 + 1] = static_cast<unsigned char>(v >> 8);
        }
        if (std::fwrite(buffer, 1, n * 2, writer.file) != n * 2) writer.failed = true;
        done += n;
    }
    writer.frames += frames;
}

bool wave_writer_close(WaveWriter& writer) {
    if (!writer.file) return false;
    // The append cap keeps frames within 32 bits, so this cast loses nothing.
    const std::string header = wave_header(static_cast<uint32_t>(writer.frames));
    if (std::fseek(writer.file, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), writer.file) != header.size()) {
        writer.failed = true;
    }
    // Buffered data may only reach the file on fclose, so its failure also counts.
    if (std::fclose(writer.file) != 0) writer.failed = true;
    writer.file = nullptr;
    return !writer.failed;
}
