// Reading a movie held in memory: MPEG demuxing and decoding through
// libavformat and libavcodec. Pictures come out as RGB at the movie's own size,
// the sound as 16-bit stereo at the mixer's rate, and both on one timeline of
// whole milliseconds from the movie's start.
//
// Timeline: the movie starts with its first picture (the picture stream's
// first time stamp). A picture is shown at its time stamp; a picture without a
// usable one (none, not after the previous picture, or more than
// kMaxMovieStepMs after it) comes one nominal picture duration after the
// previous picture. The sound is placed by its first time stamp (silence before
// it; what comes before the first picture is dropped) and then runs on sample
// after sample.
//
// Limits against hostile files: at most kMaxMovieSide pixels a side, nothing
// after kMaxMovieMs, at most kMaxMoviePictures pictures, and decoding stops
// after kMaxPacketsWithoutPicture packets in a row that give no picture. Sound
// waiting to be played is kept to kMaxPendingSoundFrames.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

constexpr int kMaxMovieSide = 4096;
constexpr int64_t kMaxMovieMs = 10 * 60 * 1000;
constexpr int64_t kMaxMoviePictures = 36000;
constexpr int kMaxPacketsWithoutPicture = 10000;
constexpr int64_t kMaxMovieStepMs = 2000;
constexpr size_t kMaxPendingSoundFrames = 44100 * 10;

struct MoviePicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes, row-major
    int64_t time_ms = 0;       // when it is shown, from the movie's start
};

// The FFmpeg side (defined in movie_decode.cpp).
struct MovieStream;
struct MovieStreamDeleter {
    void operator()(MovieStream* stream) const;
};

struct MovieDecoder {
    std::unique_ptr<MovieStream, MovieStreamDeleter> stream;
    bool has_sound = false;   // the movie has a sound track that decodes
    int64_t picture_ms = 40;  // nominal duration of one picture (1..1000)
};

// Opens a movie from its bytes. False when it is not a movie we can play:
// not an MPEG file, no picture stream, or its pictures cannot be decoded.
bool movie_open(MovieDecoder& decoder, std::vector<uint8_t> bytes);

enum class MovieStep {
    picture,  // `picture` holds the next picture
    more,     // one packet was read without completing a picture
    end,      // nothing more: the file ended, broke off or passed a limit
};

// Decodes on by one packet or up to the next picture. Sound decoded meanwhile
// is appended to `sound` (interleaved left, right at 44100 Hz) while `sound`
// holds fewer than kMaxPendingSoundFrames frames; beyond that it is dropped.
MovieStep movie_step(MovieDecoder& decoder, MoviePicture& picture, std::vector<int16_t>& sound);

// Frees the FFmpeg state (also done when the decoder goes).
void movie_close(MovieDecoder& decoder);
