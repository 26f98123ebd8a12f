/*
 * Holds the fed source frames in one growing vector, addressed by absolute source index:
 * pending_base is the index of the first frame still needed and pending_start is where that frame
 * sits in the vector. resampler_take turns each output index into a source position with integer
 * arithmetic, then moves pending_base up to the frame the next output needs. resampler_feed erases
 * the used-up front only now and then, before appending. resampler_start must come first, since it
 * sets the rate and resets every counter; after it, feed and take may alternate freely.
 */
#include "platform/resample.h"

#include <algorithm>

#include "platform/mixer.h"

void resampler_start(Resampler& r, int in_rate) {
    // Every counter and the pending frames go back to zero, so a new stream starts again at source
    // index 0.
    r = Resampler{};
    // Clamping keeps in_rate above zero after a start; until a start, in_rate is 0 and
    // resampler_take makes nothing.
    r.in_rate = std::clamp(in_rate, kMinSourceRate, kMaxSourceRate);
}

void resampler_feed(Resampler& r, const int16_t* frames, size_t count) {
    if (!frames || count == 0) return;
    // Drop what is used up before growing, so pending stays small.
    if (r.pending_start > 0 && r.pending_start * 2 >= r.pending.size() / kMixChannels) {
        r.pending.erase(r.pending.begin(), r.pending.begin() + static_cast<ptrdiff_t>(r.pending_start * kMixChannels));
        r.pending_start = 0;
    }
    r.pending.insert(r.pending.end(), frames, frames + count * kMixChannels);
    r.fed += static_cast<int64_t>(count);
}

size_t resampler_take(Resampler& r, int16_t* out, size_t max_frames, bool end_of_input) {
    if (!out || r.in_rate <= 0) return 0;
    size_t made = 0;
    auto frame = [&](int64_t index) {
        // Maps an absolute source index into pending; it is valid only for indexes from
        // pending_base up to fed - 1.
        return r.pending.data() + (r.pending_start + static_cast<size_t>(index - r.pending_base)) * kMixChannels;
    };
    if (r.in_rate == kMixRate) {
        // Same rate: the frames pass through unchanged.
        const int64_t available = r.fed - r.next_out;
        made = static_cast<size_t>(std::min<int64_t>(available, static_cast<int64_t>(max_frames)));
        if (made > 0) std::copy(frame(r.next_out), frame(r.next_out) + made * kMixChannels, out);
        r.next_out += static_cast<int64_t>(made);
    } else {
        const int64_t rate = r.in_rate;
        while (made < max_frames) {
            // position is the source position in units of 1/kMixRate of a source frame. For
            // example, with in_rate half of kMixRate, output 3 has index 1 and fraction
            // kMixRate/2, halfway between source frames 1 and 2.
            const int64_t position = r.next_out * rate;
            const int64_t index = position / kMixRate;
            const int64_t fraction = position % kMixRate;
            if (end_of_input) {
                // With end_of_input, output j is made while j * in_rate < fed * kMixRate, which
                // gives the ceiling count stated in the header.
                if (position >= r.fed * kMixRate) break;
            } else if (index + 1 >= r.fed) {
                break;
            }
            const int16_t* a = frame(index);
            // Past the last source frame, b falls back to a, so the final frame is held.
            const int16_t* b = index + 1 < r.fed ? frame(index + 1) : a;
            for (int c = 0; c < kMixChannels; ++c) {
                const int64_t v = a[c] + (static_cast<int64_t>(b[c]) - a[c]) * fraction / kMixRate;
                out[made * kMixChannels + c] = static_cast<int16_t>(v);
            }
            ++r.next_out;
            ++made;
        }
    }
    // Source frames before the next output's position are no longer needed.
    const int64_t keep_from = std::min(r.fed, r.next_out * r.in_rate / kMixRate);
    if (keep_from > r.pending_base) {
        r.pending_start += static_cast<size_t>(keep_from - r.pending_base);
        r.pending_base = keep_from;
    }
    return made;
}
