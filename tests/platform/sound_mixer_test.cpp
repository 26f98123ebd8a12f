// The mixer, its volume curve and the resampler, on samples made in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/mixer.h"
#include "platform/resample.h"

namespace {

// Repeats one stereo frame, so every output frame of a voice playing it is known in advance.
std::shared_ptr<const Pcm> constant_pcm(int frames, int16_t left, int16_t right) {
    auto pcm = std::make_shared<Pcm>();
    for (int i = 0; i < frames; ++i) {
        pcm->samples.push_back(left);
        pcm->samples.push_back(right);
    }
    return pcm;
}

// A ramp: frame i holds i on the left and -i on the right.
std::shared_ptr<const Pcm> ramp_pcm(int frames) {
    auto pcm = std::make_shared<Pcm>();
    for (int i = 0; i < frames; ++i) {
        pcm->samples.push_back(static_cast<int16_t>(i));
        pcm->samples.push_back(static_cast<int16_t>(-i));
    }
    return pcm;
}

// The buffer starts at 12345, so a frame mixer_render leaves unwritten would not match the values
// the tests expect.
std::vector<int16_t> render(Mixer& mixer, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
    mixer_render(mixer, out.data(), frames);
    return out;
}

TEST(MixerVolume, EqualStepsAreEqualStepsInDecibels) {
    // Full scale is 65536 and 0 is silence; values below 0 or above 255 are clamped to these ends.
    EXPECT_EQ(volume_gain(255), 65536);
    EXPECT_EQ(volume_gain(0), 0);
    EXPECT_EQ(volume_gain(-5), 0);
    EXPECT_EQ(volume_gain(300), 65536);
    for (int v = 1; v <= 255; ++v) {
        // (v - 255) / 4 dB, to the nearest 1/65536.
        EXPECT_NEAR(volume_gain(v), 65536.0 * std::pow(10.0, (v - 255) * 0.25 / 20.0), 1.0) << v;
        if (v > 1) EXPECT_GT(volume_gain(v), volume_gain(v - 1)) << v;
    }
    // The script's fade steps of 8 are steps of 2 dB.
    EXPECT_NEAR(volume_gain(247) / 65536.0, std::pow(10.0, -2.0 / 20.0), 1e-4);
}

TEST(Mixer, OneShotVoicePlaysItsSamplesOnceThenStops) {
    Mixer mixer;
    const int v = mixer_claim_voice(mixer);
    mixer_start_voice(mixer, v, ramp_pcm(1500), false);
    // Frames 1500 to 1999 must be silence once the ramp runs out, and frames_mixed counts them
    // too, giving 2000.
    const std::vector<int16_t> out = render(mixer, 2000);  // spans two mixing blocks
    for (int i = 0; i < 2000; ++i) {
        const int expected = i < 1500 ? i : 0;
        ASSERT_EQ(out[i * 2], expected) << i;
        ASSERT_EQ(out[i * 2 + 1], -expected) << i;
    }
    EXPECT_FALSE(mixer.voices[v].playing);
    // A finished one-shot voice reports 0 remaining frames; a looping one reports -1.
    EXPECT_EQ(mixer_voice_remaining(mixer, v), 0);
    EXPECT_EQ(mixer.frames_mixed, 2000);
}

TEST(Mixer, LoopingVoiceWrapsAroundWithoutAGap) {
    Mixer mixer;
    const int v = mixer_claim_voice(mixer);
    mixer_start_voice(mixer, v, ramp_pcm(7), true);
    const std::vector<int16_t> out = render(mixer, 3000);
    // Frame i reads i % 7, e.g. frame 10 holds 3, so no silent frame is inserted at the wrap.
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(out[i * 2], i % 7) << i;
    EXPECT_TRUE(mixer.voices[v].playing);
    EXPECT_EQ(mixer_voice_remaining(mixer, v), -1);
}

TEST(Mixer, VoicesAddUpAndTheSumSaturates) {
    Mixer mixer;
    for (int i = 0; i < 3; ++i) {
        mixer_start_voice(mixer, mixer_claim_voice(mixer), constant_pcm(100, 12000, -12000), false);
    }
    const std::vector<int16_t> out = render(mixer, 1);
    // Three voices of 12000 sum to 36000 and -36000, which clamp to 32767 and -32768.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);

    Mixer quiet;
    const int a = mixer_claim_voice(quiet);
    const int b = mixer_claim_voice(quiet);
    mixer_start_voice(quiet, a, constant_pcm(10, 1000, 1000), false);
    mixer_start_voice(quiet, b, constant_pcm(10, 1000, 1000), false);
    quiet.voices[b].volume = 231;  // -6 dB
    // Volume 231 scales 1000 to 501, which adds to the full-volume voice's 1000.
    EXPECT_EQ(render(quiet, 1)[0], 1000 + 501);
}

TEST(Mixer, AdvancingWithoutOutputMovesEverythingAlike) {
    // Copies frames of value 7 while the counter behind context lasts and returns how many it
    // gave.
    auto pull = [](void* context, int16_t* out, int frames) {
        int& left = *static_cast<int*>(context);
        const int n = std::min(left, frames);
        for (int i = 0; i < n * 2; ++i) out[i] = 7;
        left -= n;
        return n;
    };
    int left_a = 5000, left_b = 5000;
    Mixer a, b;
    for (Mixer* m : {&a, &b}) {
        mixer_start_voice(*m, mixer_claim_voice(*m), ramp_pcm(3000), false);
        mixer_start_voice(*m, mixer_claim_voice(*m), ramp_pcm(100), true);
    }
    a.stream = PulledStream{pull, &left_a, true, 255};
    b.stream = PulledStream{pull, &left_b, true, 255};
    render(a, 4500);
    // A null output must advance voices and the pulled stream exactly as rendering does: after
    // 4500 frames the 3000-frame voice has ended and each stream has 500 frames left, so the next
    // 1000 frames match too.
    mixer_render(b, nullptr, 4500);
    EXPECT_EQ(a.voices[0].playing, b.voices[0].playing);
    EXPECT_EQ(a.voices[1].position, b.voices[1].position);
    EXPECT_EQ(left_a, left_b);
    EXPECT_EQ(render(a, 1000), render(b, 1000));
    EXPECT_FALSE(a.stream.playing);  // it gave fewer frames than asked: ended
}

TEST(Mixer, ReleasedVoicesAreReused) {
    Mixer mixer;
    const int a = mixer_claim_voice(mixer);
    const int b = mixer_claim_voice(mixer);
    EXPECT_NE(a, b);
    mixer_start_voice(mixer, a, ramp_pcm(10), true);
    mixer_release_voice(mixer, a);
    EXPECT_FALSE(mixer.voices[a].playing);
    EXPECT_EQ(mixer_claim_voice(mixer), a);
}

TEST(Mixer, PushedQueuePlaysInOrderAndSilenceWhenDry) {
    Mixer mixer;
    // With room for 100 frames, a push of 150 accepts 100 and returns that count.
    mixer_open_queue(mixer, 100);
    std::vector<int16_t> frames;
    for (int i = 0; i < 150; ++i) {
        frames.push_back(static_cast<int16_t>(i + 1));
        frames.push_back(static_cast<int16_t>(-(i + 1)));
    }
    EXPECT_EQ(mixer_push_queue(mixer, frames.data(), 150), 100u);  // bounded
    std::vector<int16_t> out = render(mixer, 60);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[59 * 2 + 1], -60);
    // The ring wraps: 60 more frames fit now.
    EXPECT_EQ(mixer_push_queue(mixer, frames.data() + 200, 50), 50u);
    out = render(mixer, 100);
    // The render gives the 40 left (61 to 100), then the 50 new ones, then silence from frame 90,
    // e.g. frame 95 is 0.
    for (int i = 0; i < 90; ++i) ASSERT_EQ(out[i * 2], i < 40 ? 61 + i : 101 + (i - 40)) << i;
    EXPECT_EQ(out[95 * 2], 0);
    // frames_played counts only queued frames, 150, not the silent ones, and the queue stays open
    // when dry.
    EXPECT_EQ(mixer.queue.frames_played, 150);
    EXPECT_TRUE(mixer.queue.open);
}

// Feeds all input at once and takes with the last argument true; the output room of 400 times the
// input is far more than the lowest rate tested needs.
std::vector<int16_t> resample_whole(const std::vector<int16_t>& in, int rate) {
    Resampler r;
    resampler_start(r, rate);
    resampler_feed(r, in.data(), in.size() / 2);
    std::vector<int16_t> out(in.size() * 400);
    out.resize(resampler_take(r, out.data(), out.size() / 2, true) * 2);
    return out;
}

TEST(Mixer, ResamplerKeepsTheLengthAndInterpolates) {
    std::vector<int16_t> in;
    for (int i = 0; i < 64; ++i) {
        in.push_back(static_cast<int16_t>(i * 100));
        in.push_back(static_cast<int16_t>(-i * 100));
    }
    struct Case {
        int rate;
        size_t frames;  // ceil(64 * 44100 / rate)
    } cases[] = {{44100, 64}, {22050, 128}, {11025, 256}, {48000, 59}, {8000, 353}, {96000, 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(resample_whole(in, c.rate).size() / 2, c.frames) << c.rate;
    }
    const std::vector<int16_t> doubled = resample_whole(in, 22050);
    EXPECT_EQ(doubled[0], 0);
    // At 22050 each input frame becomes two, and the odd output frames lie halfway between
    // neighbours.
    EXPECT_EQ(doubled[2], 50);  // halfway between 0 and 100
    EXPECT_EQ(doubled[4], 100);
    EXPECT_EQ(doubled[5], -100);
    // Frame 127 has no next input frame to interpolate toward, so it repeats the last input, 6300.
    EXPECT_EQ(doubled[127 * 2], 6300);  // the last frame is held
    EXPECT_EQ(resample_whole(in, 44100), in);
}

TEST(Mixer, ResamplerGivesTheSameFramesFedInPieces) {
    std::vector<int16_t> in;
    uint32_t seed = 7;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        in.push_back(static_cast<int16_t>(seed >> 16));
        in.push_back(static_cast<int16_t>(seed >> 8));
    }
    for (int rate : {22050, 32000, 44100, 48000}) {
        const std::vector<int16_t> whole = resample_whole(in, rate);
        Resampler r;
        resampler_start(r, rate);
        std::vector<int16_t> pieces;
        size_t fed = 0, step = 1;
        while (fed < 5000) {
            const size_t n = std::min<size_t>(step, 5000 - fed);
            resampler_feed(r, in.data() + fed * 2, n);
            fed += n;
            // Piece sizes follow step = step * 3 % 997 + 1 (1, 4, 13, 40, ...), and each take asks
            // for 37 + step frames, so feeds and takes rarely line up.
            step = step * 3 % 997 + 1;
            std::vector<int16_t> out(2 * 4096);
            // Taking with false while input is still coming must give only frames the whole run
            // also gives, in the same order.
            out.resize(resampler_take(r, out.data(), 37 + step, false) * 2);
            pieces.insert(pieces.end(), out.begin(), out.end());
        }
        // Drains with the last argument true in blocks of 100 until a short block shows nothing is
        // left.
        for (;;) {
            std::vector<int16_t> out(2 * 100);
            const size_t n = resampler_take(r, out.data(), 100, true);
            pieces.insert(pieces.end(), out.begin(), out.begin() + static_cast<ptrdiff_t>(n * 2));
            if (n < 100) break;
        }
        EXPECT_EQ(pieces, whole) << rate;
    }
}

}  // namespace

namespace {

// The player's volumes: each group's gain scales only its own sources, the
// master gain everything, and unit gains leave every sample as it was.
TEST(MixerGroups, EachGroupGainScalesItsOwnSourcesAndTheMasterAll) {
    // A music voice of 1000 on both sides, a second voice left in its default group, which the
    // zero-effects case shows is the effects group, and a queue of 200s; 32 frames are rendered.
    auto mix = [](int32_t music, int32_t effects, int32_t master) {
        Mixer mixer;
        mixer.group_gain[kMusicGroup] = music;
        mixer.group_gain[kEffectsGroup] = effects;
        mixer.master_gain = master;
        const int tune = mixer_claim_voice(mixer), bell = mixer_claim_voice(mixer);
        mixer_start_voice(mixer, tune, constant_pcm(100, 1000, 1000), true);
        mixer.voices[tune].group = kMusicGroup;
        mixer_start_voice(mixer, bell, constant_pcm(100, 0, 3000), true);  // effects: the right channel only
        mixer_open_queue(mixer, 64);
        const std::vector<int16_t> movie(64 * 2, 200);
        mixer_push_queue(mixer, movie.data(), 64);
        return render(mixer, 32);
    };
    const std::vector<int16_t> plain = mix(kUnitGain, kUnitGain, kUnitGain);
    // 1000 + 200 on the left and 1000 + 3000 + 200 on the right.
    EXPECT_EQ(plain[0], 1200);
    EXPECT_EQ(plain[1], 4200);
    const std::vector<int16_t> no_music = mix(0, kUnitGain, kUnitGain);
    EXPECT_EQ(no_music[0], 0);  // the music voice and the movie's sound are music
    EXPECT_EQ(no_music[1], 3000);
    const std::vector<int16_t> no_effects = mix(kUnitGain, 0, kUnitGain);
    EXPECT_EQ(no_effects[0], 1200);
    EXPECT_EQ(no_effects[1], 1200);
    const std::vector<int16_t> half = mix(kUnitGain, kUnitGain, kUnitGain / 2);
    // The master gain halves each sum: 1200 to 600 and 4200 to 2100.
    EXPECT_EQ(half[0], 600);
    EXPECT_EQ(half[1], 2100);
    // 32 frames of two samples each give 64 zeros.
    EXPECT_EQ(mix(kUnitGain, kUnitGain, 0), std::vector<int16_t>(64, 0));
}

}  // namespace
