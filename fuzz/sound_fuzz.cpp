// Fuzz target of the sound decoders: the input is a sound file, Ogg Vorbis or
// WAVE by its content (as LoadSoundFile and the music player find it). It is
// decoded whole, as a loaded sound is, and streamed in pieces, as music is:
// read, rewound and read again. The whole decoding and the stream must agree
// on the first frames, and a decoded sound must be whole stereo frames.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/mixer.h"
#include "platform/sound_decode.h"

namespace {

// Longer than every sound of the seeds; a longer sound is refused the same
// way one over ten minutes is in the game (decoding minutes of sound per
// input would only make the target slow).
constexpr int64_t max_frames = kMixRate * 4;
constexpr int piece_frames = 1024;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "sound: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    sniff_sound_format(data, size);

    Pcm whole;
    const bool decoded = decode_sound(file, whole, max_frames);
    if (decoded && (whole.samples.empty() || whole.samples.size() % kMixChannels != 0)) {
        broken("a decoded sound is not whole frames");
    }
    if (!decoded && !whole.samples.empty()) broken("a refused sound changed its output");

    SoundStream stream;
    if (!sound_stream_open(stream, file)) return 0;
    std::vector<int16_t> piece(static_cast<size_t>(piece_frames) * kMixChannels);
    std::vector<int16_t> first;
    for (int round = 0; round < 2; ++round) {
        int64_t read_frames = 0;
        for (int k = 0; k < 4; ++k) {
            const int got = sound_stream_read(stream, piece.data(), piece_frames);
            if (got < 0 || got > piece_frames) broken("a stream read a strange count");
            if (round == 0) first.insert(first.end(), piece.begin(), piece.begin() + got * kMixChannels);
            read_frames += got;
            if (got < piece_frames) break;
        }
        if (round == 1 && read_frames * kMixChannels != static_cast<int64_t>(first.size())) {
            broken("a rewound stream reads differently");
        }
        if (!sound_stream_rewind(stream)) break;
    }
    if (decoded && !first.empty()) {
        const size_t n = std::min(first.size(), whole.samples.size());
        if (std::memcmp(first.data(), whole.samples.data(), n * sizeof(int16_t)) != 0) {
            broken("the stream and the whole decoding differ");
        }
    }
    return 0;
}
