/*
 * Mixes in blocks of at most 1024 frames. Each block zeroes a 64-bit accumulator, then adds every
 * voice, the pulled stream and the pushed queue in that order, each sample times a gain in 1/65536
 * units, and rounds the sums back to clamped 16-bit samples. A voice reads either shared decoded
 * samples or compressed bytes it decodes only when its sound is wanted. The claim, release and
 * start calls manage voice slots by stable index, and the push calls fill the queue's ring that
 * rendering drains.
 */
#include "platform/mixer.h"

#include <algorithm>
#include <array>

#include "platform/voice_stream.h"

namespace {

// Mixing works in blocks of this many frames.
constexpr int kBlockFrames = 1024;

// 10^(-0.25 / 20) in 1/2^30 units: one volume step, -0.25 dB.
constexpr int64_t kStepRatioQ30 = 1043277569;

// The gain table, built by repeated integer multiplication (no floating point,
// so every build and machine gets the same table).
std::array<int32_t, 256> make_gain_table() {
    // Works down from volume 255 at 1.0 in 2^30 units; the shift by 14 with rounding turns 2^30
    // into 65536, so table[255] is exactly kUnitGain, and each lower volume is the previous gain
    // times kStepRatioQ30, rounded.
    std::array<int32_t, 256> table{};
    int64_t gain_q30 = int64_t{1} << 30;
    for (int v = 255; v >= 1; --v) {
        table[v] = static_cast<int32_t>((gain_q30 + (1 << 13)) >> 14);
        gain_q30 = (gain_q30 * kStepRatioQ30 + (int64_t{1} << 29)) >> 30;
    }
    // The loop stops at 1, so volume 0 is true silence rather than one more 0.25 dB step.
    table[0] = 0;
    return table;
}

const std::array<int32_t, 256> gain_table = make_gain_table();

// A source's gain through its group's gain and the master gain.
int32_t mixed_gain(const Mixer& mixer, int32_t gain, int group) {
    int64_t g = gain;
    // An out-of-range group follows the nearest group's gain. With all gains at 65536 the two
    // products shift back to the source gain unchanged.
    g = (g * mixer.group_gain[std::clamp(group, 0, kMixGroups - 1)]) >> 16;
    g = (g * mixer.master_gain) >> 16;
    return static_cast<int32_t>(g);
}

void add_scaled(int64_t* acc, const int16_t* samples, int count, int32_t gain) {
    for (int i = 0; i < count; ++i) acc[i] += static_cast<int64_t>(samples[i]) * gain;
}

int64_t voice_length(const Voice& voice) {
    // Decoded samples take precedence; encoded_frames counts only for a voice with no pcm.
    if (voice.pcm) return pcm_frames(*voice.pcm);
    return voice.encoded ? voice.encoded_frames : 0;
}

// The frames [position, position + n) of an encoded voice, into out (n frames).
// The decoder is opened again when the voice went back (a new start, a loop),
// and decodes and drops what the voice moved past without sound. Past the end
// of what the file gives, the frames are silent.
void decode_voice(Voice& voice, std::vector<int16_t>& scratch, int16_t* out, int n) {
    // A position behind the decoder means the voice rewound, and the decoder cannot seek back, so
    // it starts over from frame 0.
    if (!voice.decoder || voice.decoded > voice.position) {
        voice.decoder = open_voice_decoder(voice.encoded);
        voice.decoded = 0;
    }
    int got = 0;
    if (voice.decoder) {
        // Skips in chunks of at most 4096 frames through scratch: from 0 to position 10000 that is
        // 4096, 4096, then 1808.
        while (voice.decoded < voice.position) {
            const int skip = static_cast<int>(std::min<int64_t>(voice.position - voice.decoded, 4096));
            scratch.resize(static_cast<size_t>(skip) * kMixChannels);
            read_voice_decoder(*voice.decoder, scratch.data(), skip);
            voice.decoded += skip;
        }
        got = std::clamp(read_voice_decoder(*voice.decoder, out, n), 0, n);
        // Moves by n even on a short read, so the count keeps pace with the n that render_voice
        // adds to position.
        voice.decoded += n;
    }
    std::fill(out + static_cast<size_t>(got) * kMixChannels, out + static_cast<size_t>(n) * kMixChannels, int16_t{0});
}

// Plays `frames` frames of a voice into acc (or only moves it when acc is null).
void render_voice(const Mixer& mixer, Voice& voice, std::vector<int16_t>& scratch, int64_t* acc, int frames) {
    if (!voice.playing) return;
    const int64_t length = voice_length(voice);
    // A sound with no frames, or a cursor before its start, stops the voice at once.
    if (length <= 0 || voice.position < 0) {
        voice.playing = false;
        return;
    }
    const int32_t gain = mixed_gain(mixer, volume_gain(voice.volume), voice.group);
    int done = 0;
    while (done < frames) {
        // Checked before each piece, so a looping voice shorter than the block wraps as many times
        // as the block needs.
        if (voice.position >= length) {
            if (!voice.looping) {
                voice.playing = false;
                return;
            }
            voice.position = 0;
        }
        const int n = static_cast<int>(std::min<int64_t>(frames - done, length - voice.position));
        // With no output or a zero gain nothing is read or decoded; only the cursor moves, and
        // decode_voice catches up next time.
        if (acc && gain != 0) {
            const int16_t* samples = nullptr;
            if (voice.pcm) {
                samples = voice.pcm->samples.data() + voice.position * kMixChannels;
            } else {
                std::vector<int16_t> piece(static_cast<size_t>(n) * kMixChannels);
                decode_voice(voice, scratch, piece.data(), n);
                add_scaled(acc + static_cast<size_t>(done) * kMixChannels, piece.data(), n * kMixChannels, gain);
            }
            if (samples) add_scaled(acc + static_cast<size_t>(done) * kMixChannels, samples, n * kMixChannels, gain);
        }
        voice.position += n;
        done += n;
    }
    // Checked again after the block so a voice ending exactly on the block's last frame stops now
    // and reports 0 remaining.
    if (voice.position >= length) {
        if (voice.looping) {
            voice.position = 0;
        } else {
            voice.playing = false;
        }
    }
}

void render_stream(const Mixer& mixer, PulledStream& stream, std::vector<int16_t>& scratch, int64_t* acc, int frames) {
    if (!stream.playing) return;
    if (!stream.pull) {
        stream.playing = false;
        return;
    }
    // Pulled even when acc is null, so the source moves on with the clock; a short return ends the
    // stream.
    scratch.resize(static_cast<size_t>(frames) * kMixChannels);
    int got = stream.pull(stream.context, scratch.data(), frames);
    got = std::clamp(got, 0, frames);
    if (acc)
        add_scaled(acc, scratch.data(), got * kMixChannels, mixed_gain(mixer, volume_gain(stream.volume), kMusicGroup));
    if (got < frames) stream.playing = false;
}

void render_queue(const Mixer& mixer, PushedQueue& queue, int64_t* acc, int frames) {
    if (!queue.open || queue.capacity == 0) return;
    const int32_t gain = mixed_gain(mixer, volume_gain(queue.volume), kMusicGroup);
    // An underrun plays only the queued frames, leaving the rest of the block silent; the queue
    // stays open.
    size_t n = std::min<size_t>(queue.queued, static_cast<size_t>(frames));
    size_t done = 0;
    while (done < n) {
        // Each run stops at the end of the ring: with capacity 8, read_frame 6 and 4 frames, runs
        // of 2 from index 6 and 2 from index 0.
        const size_t run = std::min(n - done, queue.capacity - queue.read_frame);
        if (acc) {
            add_scaled(acc + done * kMixChannels, queue.ring.data() + queue.read_frame * kMixChannels,
                       static_cast<int>(run * kMixChannels), gain);
        }
        queue.read_frame = (queue.read_frame + run) % queue.capacity;
        done += run;
    }
    queue.queued -= n;
    queue.frames_played += static_cast<int64_t>(n);
}

}  // namespace

int32_t volume_gain(int volume) { return gain_table[std::clamp(volume, 0, 255)]; }

void mixer_render(Mixer& mixer, int16_t* out, int frames) {
    if (frames <= 0) return;
    int done = 0;
    while (done < frames) {
        const int n = std::min(kBlockFrames, frames - done);
        int64_t* acc = nullptr;
        if (out) {
            // Zeroed per block, so each block's sums start from silence.
            mixer.accumulator.assign(static_cast<size_t>(n) * kMixChannels, 0);
            acc = mixer.accumulator.data();
        }
        for (Voice& voice : mixer.voices) render_voice(mixer, voice, mixer.voice_scratch, acc, n);
        render_stream(mixer, mixer.stream, mixer.scratch, acc, n);
        render_queue(mixer, mixer.queue, acc, n);
        if (out) {
            int16_t* dst = out + static_cast<size_t>(done) * kMixChannels;
            for (int i = 0; i < n * kMixChannels; ++i) {
                // The sums are in sample times 65536; adding 32768 rounds to nearest: sample 1000
                // at unit gain is 65536000 + 32768, which shifts back to 1000.
                const int64_t v = (acc[i] + 32768) >> 16;
                dst[i] = static_cast<int16_t>(std::clamp<int64_t>(v, -32768, 32767));
            }
        }
        done += n;
    }
    // Counts the frames asked for whether or not sound was written.
    mixer.frames_mixed += frames;
}

// The first released slot is reused, else the vector grows; indices already handed out stay valid,
// but references into voices may not after push_back.
int mixer_claim_voice(Mixer& mixer) {
    for (size_t i = 0; i < mixer.voices.size(); ++i) {
        if (!mixer.voices[i].allocated) {
            mixer.voices[i] = Voice{};
            mixer.voices[i].allocated = true;
            return static_cast<int>(i);
        }
    }
    mixer.voices.push_back(Voice{});
    mixer.voices.back().allocated = true;
    return static_cast<int>(mixer.voices.size() - 1);
}

void mixer_release_voice(Mixer& mixer, int index) {
    if (index < 0 || index >= static_cast<int>(mixer.voices.size())) return;
    // Resetting to the default clears allocated, so the slot can be claimed again.
    mixer.voices[index] = Voice{};
}

void mixer_start_voice(Mixer& mixer, int index, std::shared_ptr<const Pcm> pcm, bool looping) {
    if (index < 0 || index >= static_cast<int>(mixer.voices.size())) return;
    Voice& voice = mixer.voices[index];
    voice.encoded.reset();
    voice.decoder.reset();
    voice.pcm = std::move(pcm);
    voice.position = 0;
    voice.looping = looping;
    // Volume and group survive a restart; only the source, cursor and looping change.
    voice.playing = voice.pcm && pcm_frames(*voice.pcm) > 0;
}

void mixer_start_encoded_voice(Mixer& mixer, int index, std::shared_ptr<const std::vector<uint8_t>> encoded,
                               int64_t frames, bool looping) {
    if (index < 0 || index >= static_cast<int>(mixer.voices.size())) return;
    Voice& voice = mixer.voices[index];
    voice.pcm.reset();
    voice.decoder.reset();
    voice.encoded = std::move(encoded);
    voice.encoded_frames = frames;
    voice.position = 0;
    voice.looping = looping;
    voice.playing = voice.encoded && frames > 0;
}

int64_t mixer_voice_remaining(const Mixer& mixer, int index) {
    if (index < 0 || index >= static_cast<int>(mixer.voices.size())) return 0;
    const Voice& voice = mixer.voices[index];
    if (!voice.playing || (!voice.pcm && !voice.encoded)) return 0;
    // Looping is reported before length, so a looping voice never reaches the frame count.
    if (voice.looping) return -1;
    return std::max<int64_t>(0, voice_length(voice) - voice.position);
}

void mixer_open_queue(Mixer& mixer, size_t capacity) {
    PushedQueue& q = mixer.queue;
    q = PushedQueue{};
    q.capacity = capacity;
    // Resetting to the default also zeroes frames_played and returns the volume to 255; a capacity
    // of 0 leaves the queue closed.
    q.ring.assign(capacity * kMixChannels, 0);
    q.open = capacity > 0;
}

size_t mixer_push_queue(Mixer& mixer, const int16_t* samples, size_t frames) {
    PushedQueue& q = mixer.queue;
    if (!q.open || !samples || q.capacity == 0) return 0;
    // Takes no more than the free room. Writing starts just past the newest frame: capacity 8,
    // read_frame 5 and 2 queued give write 7, so a run of 1 and then runs from index 0.
    const size_t n = std::min(frames, q.capacity - q.queued);
    size_t write = (q.read_frame + q.queued) % q.capacity;
    size_t done = 0;
    while (done < n) {
        const size_t run = std::min(n - done, q.capacity - write);
        std::copy(samples + done * kMixChannels, samples + (done + run) * kMixChannels,
                  q.ring.begin() + static_cast<ptrdiff_t>(write * kMixChannels));
        write = (write + run) % q.capacity;
        done += run;
    }
    q.queued += n;
    return n;
}

// Closing resets every field, volume included, so render_queue skips it until it is opened again.
void mixer_close_queue(Mixer& mixer) { mixer.queue = PushedQueue{}; }
