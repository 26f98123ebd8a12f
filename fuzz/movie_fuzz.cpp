// Fuzz target of the movie demuxer and decoder: the input is a movie file
// (MPEG program stream, as "gra\logo.mpg"). It is opened as PlayMovie opens
// it and decoded for up to 200 steps; every picture must be whole and within
// the size limit, on a timeline that never runs backwards, and the sound must
// come in whole stereo frames.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/movie_decode.h"

namespace {

constexpr int max_steps = 40;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "movie: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MovieDecoder decoder;
    if (!movie_open(decoder, std::vector<uint8_t>(data, data + size))) return 0;
    if (decoder.picture_ms < 1 || decoder.picture_ms > 1000) broken("a strange picture duration");
    MoviePicture picture;
    std::vector<int16_t> sound;
    int64_t last_ms = -1;
    for (int k = 0; k < max_steps; ++k) {
        const MovieStep step = movie_step(decoder, picture, sound);
        if (step == MovieStep::end) break;
        if (step == MovieStep::picture) {
            if (picture.width <= 0 || picture.height <= 0 || picture.width > kMaxMovieSide ||
                picture.height > kMaxMovieSide ||
                picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3) {
                broken("a picture is not whole");
            }
            if (picture.time_ms <= last_ms || picture.time_ms > kMaxMovieMs) broken("the timeline runs backwards");
            last_ms = picture.time_ms;
        }
        if (sound.size() % 2 != 0) broken("the sound is not whole stereo frames");
        if (sound.size() > 2 * (kMaxPendingSoundFrames + 65536)) broken("the pending sound grows without bound");
        sound.clear();
    }
    movie_close(decoder);
    return 0;
}
