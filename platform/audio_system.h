// The platform's one mixer, its lock and its clock.
//
// Clock: the mixer's position (frames mixed since the audio started) is the
// audio clock, and everything sound-driven (IsSoundPlaying, the end of a sound
// played once, the music slot, a movie's sound) follows it. It advances
//   - in the game with an audio device: as the device pulls samples;
//   - in the game without one (none present, or it would not open): from the
//     real clock, by a small thread of our own, so sounds still end on time;
//   - in the headless runner: with the virtual clock, by exactly the frames of
//     the elapsed virtual time (floor of ms * 44100 / 1000 counted from the
//     start, so no rounding builds up), whenever SleepMs moves it.
//
// Lock: SDL's audio callback and the silent clock run on threads of their own,
// so every touch of the mixer holds the audio lock. Game-facing code takes it
// through access_mixer(), which also brings the mixer up to the clock first.
// Work done under the lock is short: starting and stopping voices, and decoding
// the next piece of the streamed music while mixing.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/mixer.h"
#include "platform/platform.h"

// Starts the audio clock; with an audio device when with_device is true (the
// windowed game), else none (the headless runner never opens one). Called by
// InitPlatform. Sound operations used before it start the clock lazily, without a device.
// The device is opened by a thread of its own: until it plays (or when it
// cannot open) the clock is the real clock, and the game never waits for the
// audio driver. What was opened is logged from the game's thread.
void open_audio(bool with_device);

// The player's master volume, and the volume of the music or of the sound
// effects: 0 (silent) to 100 (as the game plays them), heard at once. They
// scale what the mixer gives, on a square curve; at 100 nothing changes by
// a single bit (the headless runner keeps its output exactly as it was).
void set_master_volume(int volume);
void set_group_volume(SoundGroup group, int volume);

// Frees every sound and the music, closes the device and stops the clock.
// Called by ShutdownPlatform.
void close_audio();

// The headless virtual clock has moved: mix up to it. Called by SleepMs.
void advance_audio_to_clock();

// The mixer, locked and brought up to the clock, for as long as the record lives.
struct MixerAccess {
    std::unique_lock<std::mutex> lock;
    Mixer& mixer;
};
MixerAccess access_mixer();

// True when the clock is the headless virtual clock.
bool audio_on_virtual_clock();

// Waits, answering window messages, while remaining_frames (asked under the
// lock) says the sound being waited for has frames left. Stops early when the
// window is closed. In the headless runner this moves the virtual clock on by
// the sound's length (rounded up to whole milliseconds).
void wait_for_sound_end(const std::function<int64_t(const Mixer&)>& remaining_frames);

// ---- the mixed output as a file (the headless runner's --audio-out) ----
// Every frame mixed from now on is also written to a 16-bit stereo 44100 Hz
// WAVE file. False when the file cannot be created.
bool start_audio_capture(const std::string& path);
// Completes the file's header and closes it. False when any write failed.
bool finish_audio_capture();

// Implemented by the sound and music slots, called by close_audio (the lock is
// not held): stop and free everything they hold.
void release_sounds();
void release_music();
