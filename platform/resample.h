// Rate conversion of stereo 16-bit frames to the mixer rate, incrementally.
// Output frame j sits at the exact source position j * in_rate / kMixRate (a
// rational number, so no error builds up over a long stream) and is the
// straight-line interpolation of the two source frames around it, in integers.
// A stream of S source frames gives ceil(S * kMixRate / in_rate) frames, so a
// sound keeps its length; the last source frame is held to the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The source rates accepted by the decoders.
constexpr int kMinSourceRate = 1000;
constexpr int kMaxSourceRate = 384000;

struct Resampler {
    int in_rate = 0;
    std::vector<int16_t> pending;  // source frames not used up yet (stereo)
    int64_t pending_base = 0;      // source index of pending's first frame
    int64_t fed = 0;               // source frames fed so far
    int64_t next_out = 0;          // index of the next output frame
    size_t pending_start = 0;      // frames at the front of pending already dropped
};

// Starts over for a source at in_rate (kMinSourceRate..kMaxSourceRate).
void resampler_start(Resampler& r, int in_rate);

// Adds source frames (interleaved stereo).
void resampler_feed(Resampler& r, const int16_t* frames, size_t count);

// Writes up to max_frames output frames into out and returns how many. Without
// end_of_input a frame is only made once the source frame after its position
// has arrived; with it, the output runs to the stream's full length.
size_t resampler_take(Resampler& r, int16_t* out, size_t max_frames, bool end_of_input);
