// The opening movie of the sample data set: "gra\logo.mpg". Its make-up is
// also what the tests expect of it (this header needs no drawing library).
#pragma once

#include <cstdint>
#include <vector>

struct DataSet;

// The movie's make-up.
constexpr int kLogoMovieWidth = 320;
constexpr int kLogoMovieHeight = 240;
constexpr int kLogoMovieFps = 25;
constexpr int kLogoMovieFrames = 75;        // three seconds
constexpr int kLogoMovieSoundRate = 48000;  // 125 sound frames of 1152 samples: three seconds too

// The movie as MPEG-1 (program stream, MPEG-1 video and MPEG audio layer II);
// the same bytes on every call. Empty on failure.
std::vector<uint8_t> encode_logo_movie();

// Writes "gra\logo.mpg".
void write_logo_movie(DataSet& data);
