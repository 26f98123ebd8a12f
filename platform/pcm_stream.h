// A streamed PCM source that a player (the opening movie) pushes sound into,
// played by the same mixer and on the same clock as every other sound.
//
// Samples are 16-bit signed, interleaved stereo (left, right) at kMixRate
// (44100 Hz): convert to that first (libswresample does it). One source exists
// at a time. The mixer takes pushed frames in order at the audio clock's pace;
// when the queue runs dry it plays silence and the source stays open.
//
// Clock: pcm_stream_played_frames() counts the frames the mixer has taken, so
// a player shows the video frame whose time is played_frames / kMixRate.
//   - In the game the audio device (or, without one, the silent real-time
//     clock) takes the frames: push ahead (keep about half a second queued,
//     waiting with SleepMs while pcm_stream_queued_frames() is high) and show
//     each picture when played_frames reaches its time.
//   - In the headless runner the mixer only moves with the virtual clock: for
//     each picture push the sound up to the next picture's time, then
//     SleepMs(the picture's duration); the mixer then takes exactly those frames.
// Typical use:
//     pcm_stream_open(kMixRate);                       // room for one second
//     ... pcm_stream_push(samples, frames) as decoded ...
//     pcm_stream_close();                              // drops what is left
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/mixer.h"

// Opens the source with room for `capacity_frames` queued frames (at most ten
// seconds), dropping any previous source. False for a capacity of 0.
bool pcm_stream_open(size_t capacity_frames);

// Queues frames; returns how many were taken (fewer when the queue is full,
// 0 when no source is open).
size_t pcm_stream_push(const int16_t* samples, size_t frames);

// Frames queued and not yet played.
size_t pcm_stream_queued_frames();

// Frames the mixer has played from the source since it was opened.
int64_t pcm_stream_played_frames();

// Volume of the open source, 0..255 on the same curve as SetSoundVolume
// (mixer.h); each open starts at 255.
void pcm_stream_set_volume(int volume);

// Closes the source; anything still queued is dropped.
void pcm_stream_close();

// The audio clock: frames mixed since the audio started.
int64_t audio_clock_frames();
