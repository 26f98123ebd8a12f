// The sound mixer: every playing sound buffer, one pulled stream (the music
// slot) and one pushed PCM queue (a movie's sound track) mixed into 44100 Hz
// 16-bit stereo. Pure computation in integers: no device, no clock, no lock.
// Whoever owns a mixer decides when it advances (the audio device, the virtual
// clock of the headless runner, or the real clock) and guards it with a lock
// when more than one thread touches it; the same calls in the same order give
// the same samples, bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int kMixRate = 44100;  // frames per second
constexpr int kMixChannels = 2;  // interleaved left, right

// Decoded sound: interleaved stereo 16-bit samples at kMixRate.
struct Pcm {
    std::vector<int16_t> samples;
};

inline int64_t pcm_frames(const Pcm& pcm) { return static_cast<int64_t>(pcm.samples.size() / kMixChannels); }

// Volume 0..255 as a gain in 1/65536 units. The curve is logarithmic: 255 is
// 0 dB (65536), every step below it is 0.25 dB quieter (128 is -31.75 dB, 1 is
// -63.5 dB) and 0 is silence. Out-of-range volumes are clamped.
int32_t volume_gain(int volume);

// The groups a source belongs to, each with a gain of its own: the music slot
// and the pushed queue are music; a voice is what its sound says.
constexpr int kEffectsGroup = 0, kMusicGroup = 1, kMixGroups = 2;
// A gain of 1 in 1/65536 units: a source at full gain and group and master
// gains of 1 mixes exactly as with no gains at all.
constexpr int32_t kUnitGain = 65536;

struct VoiceDecoder;  // see voice_stream.h

// One playback buffer of a sound: a cursor over shared decoded samples, or over
// a sound kept compressed (`encoded`), which the voice decodes as it plays.
// The decoder only runs when sound is wanted: a voice moved on without output
// just counts, and catches up by decoding the frames it skipped the next time
// its sound is wanted. Either way the frames are those of the whole decode.
struct Voice {
    bool allocated = false;  // owned by a sound (see mixer_claim_voice)
    std::shared_ptr<const Pcm> pcm;
    std::shared_ptr<const std::vector<uint8_t>> encoded;
    int64_t encoded_frames = 0;  // length of the encoded sound in mixer frames
    std::shared_ptr<VoiceDecoder> decoder;
    int64_t decoded = 0;   // frames the decoder has given since it was opened
    int64_t position = 0;  // next frame to play
    bool playing = false;
    bool looping = false;
    int volume = 255;
    int group = 0;  // which of the mixer's group gains it follows (kEffectsGroup, kMusicGroup)
};

// A source pulled while it plays: writes up to `frames` stereo frames into out
// and returns how many it wrote. Fewer than asked means it has ended (a looping
// source rewinds by itself and keeps filling).
using StreamPull = int (*)(void* context, int16_t* out, int frames);

struct PulledStream {
    StreamPull pull = nullptr;
    void* context = nullptr;
    bool playing = false;
    int volume = 255;
};

// A queue of frames pushed by a producer (a movie player) and played in order.
// An empty open queue plays silence and stays open.
struct PushedQueue {
    bool open = false;
    std::vector<int16_t> ring;  // capacity * kMixChannels samples
    size_t capacity = 0;        // frames
    size_t read_frame = 0;      // ring index of the oldest queued frame
    size_t queued = 0;          // frames waiting
    int64_t frames_played = 0;  // frames taken by the mixer since open
    int volume = 255;
};

struct Mixer {
    std::vector<Voice> voices;
    PulledStream stream;
    PushedQueue queue;
    int64_t frames_mixed = 0;                                 // the mixer's clock: frames produced so far
    int32_t group_gain[kMixGroups] = {kUnitGain, kUnitGain};  // the player's music and effects volumes
    int32_t master_gain = kUnitGain;                          // the player's master volume
    std::vector<int64_t> accumulator;
    std::vector<int16_t> scratch;
    std::vector<int16_t> voice_scratch;
};

// Produces the next `frames` frames into out (frames * 2 samples). With out
// null the mixer only advances: voices move on, the stream is pulled and its
// sound dropped, the queue drains. Either way the clock moves by `frames`.
void mixer_render(Mixer& mixer, int16_t* out, int frames);

// A free voice for a sound (index into mixer.voices), reused when one was
// released. mixer_release_voice stops it and drops its samples.
int mixer_claim_voice(Mixer& mixer);
void mixer_release_voice(Mixer& mixer, int index);

// Starts a voice from frame 0 over the given samples.
void mixer_start_voice(Mixer& mixer, int index, std::shared_ptr<const Pcm> pcm, bool looping);
// Starts a voice from frame 0 over a sound kept compressed, `frames` long.
void mixer_start_encoded_voice(Mixer& mixer, int index, std::shared_ptr<const std::vector<uint8_t>> encoded,
                               int64_t frames, bool looping);

// Frames left before a voice that plays once stops; 0 when it does not play,
// -1 when it loops.
int64_t mixer_voice_remaining(const Mixer& mixer, int index);

// The pushed queue: open (dropping anything queued) with room for `capacity`
// frames; push returns how many frames it took (all of them unless the queue is full).
void mixer_open_queue(Mixer& mixer, size_t capacity);
size_t mixer_push_queue(Mixer& mixer, const int16_t* samples, size_t frames);
void mixer_close_queue(Mixer& mixer);
