/*
 * Thin wrappers around the mixer's PCM queue. Each function takes the mixer lock through
 * access_mixer for its own call only, then reads or changes the queue or the mix counter, so a
 * pusher on one thread and the mixing thread never touch the queue at the same moment.
 */
#include "platform/pcm_stream.h"

#include <algorithm>

#include "platform/audio_system.h"

namespace {

// Ten seconds of frames at kMixRate, 441000 at 44100 Hz: the largest queue an open may ask for.
constexpr size_t kMaxCapacityFrames = static_cast<size_t>(kMixRate) * 10;

}  // namespace

bool pcm_stream_open(size_t capacity_frames) {
    if (capacity_frames == 0) return false;
    MixerAccess access = access_mixer();
    // A larger request is cut down to the limit and still reports success; only a capacity of 0
    // fails.
    mixer_open_queue(access.mixer, std::min(capacity_frames, kMaxCapacityFrames));
    return true;
}

size_t pcm_stream_push(const int16_t* samples, size_t frames) {
    MixerAccess access = access_mixer();
    return mixer_push_queue(access.mixer, samples, frames);
}

size_t pcm_stream_queued_frames() {
    MixerAccess access = access_mixer();
    // A closed queue reports 0 whatever count it last held.
    return access.mixer.queue.open ? access.mixer.queue.queued : 0;
}

int64_t pcm_stream_played_frames() {
    MixerAccess access = access_mixer();
    return access.mixer.queue.frames_played;
}

void pcm_stream_set_volume(int volume) {
    MixerAccess access = access_mixer();
    access.mixer.queue.volume = std::clamp(volume, 0, 255);
}

void pcm_stream_close() {
    MixerAccess access = access_mixer();
    mixer_close_queue(access.mixer);
}

int64_t audio_clock_frames() {
    MixerAccess access = access_mixer();
    return access.mixer.frames_mixed;
}
