// Long sounds kept compressed: a voice that decodes as it plays gives exactly
// the frames of the sound decoded whole, however the mixer is driven.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/mixer.h"
#include "platform/sound_decode.h"
#include "tests/platform/sound_test_files.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace sound_test;

class StreamedSound : public scratch::ScratchFolderTest {
protected:
    // 12 s of a wavering tone at 22050 Hz mono (so the rate is changed too), as Ogg Vorbis.
    std::shared_ptr<const std::vector<uint8_t>> long_ogg() {
        std::vector<int32_t> samples;
        const int rate = 22050;
        for (int i = 0; i < rate * 12; ++i) {
            const double t = static_cast<double>(i) / rate;
            samples.push_back(
                static_cast<int32_t>(std::lround(9000 * std::sin(2 * M_PI * (300 + 40 * std::sin(t)) * t))));
        }
        write_file("in.wav", make_wave(samples, rate, 1, 16));
        std::remove("out.ogg");
        if (std::system("oggenc -Q -q 2 -o out.ogg in.wav") != 0) return nullptr;
        const std::string bytes = read_file("out.ogg");
        return std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    }
};

TEST_F(StreamedSound, AVoiceDecodingAsItPlaysGivesTheFramesOfTheWholeDecode) {
    if (!tool_available("oggenc")) GTEST_SKIP() << "oggenc is not installed";
    const auto file = long_ogg();
    ASSERT_TRUE(file);
    auto whole = std::make_shared<Pcm>();
    ASSERT_TRUE(decode_sound(file, *whole));
    int64_t frames = 0;
    ASSERT_TRUE(probe_streamed_sound(file, frames));
    EXPECT_EQ(frames, pcm_frames(*whole));

    // Two mixers driven alike: three buffers of the sound started at different
    // times, one of them looping, stretches with and without sound wanted, in
    // blocks of awkward sizes.
    Mixer a, b;
    for (int i = 0; i < 3; ++i) {
        mixer_claim_voice(a);
        mixer_claim_voice(b);
    }
    const int blocks[] = {1000, 4093, 7, 44100, 12345, 3, 2048};
    std::vector<int16_t> out_a, out_b;
    int64_t step = 0;
    for (int round = 0; round < 40; ++round) {
        if (round == 0 || round == 9) {
            mixer_start_voice(a, 0, whole, round == 9);
            mixer_start_encoded_voice(b, 0, file, frames, round == 9);
        }
        if (round == 3 || round == 20) {
            mixer_start_voice(a, 1, whole, true);
            mixer_start_encoded_voice(b, 1, file, frames, true);
        }
        if (round == 5) {
            mixer_start_voice(a, 2, whole, false);
            mixer_start_encoded_voice(b, 2, file, frames, false);
        }
        const int n = blocks[step++ % 7];
        const bool wanted = round % 4 != 2;
        out_a.assign(static_cast<size_t>(n) * 2, 0);
        out_b.assign(static_cast<size_t>(n) * 2, 0);
        mixer_render(a, wanted ? out_a.data() : nullptr, n);
        mixer_render(b, wanted ? out_b.data() : nullptr, n);
        ASSERT_EQ(out_a, out_b) << "round " << round;
        for (int v = 0; v < 3; ++v) {
            ASSERT_EQ(mixer_voice_remaining(a, v), mixer_voice_remaining(b, v)) << "round " << round << " voice " << v;
        }
    }
}

TEST_F(StreamedSound, ShortSoundsAndOtherFilesAreDecodedWhole) {
    int64_t frames = 0;
    const std::string wave = constant_wave(44100 * 20, 7);  // long, but a WAVE
    EXPECT_FALSE(probe_streamed_sound(std::make_shared<const std::vector<uint8_t>>(wave.begin(), wave.end()), frames));
    const std::string junk = "OggS" + std::string(500, '\x02');
    EXPECT_FALSE(probe_streamed_sound(std::make_shared<const std::vector<uint8_t>>(junk.begin(), junk.end()), frames));
    EXPECT_FALSE(probe_streamed_sound(nullptr, frames));
    if (!tool_available("oggenc")) return;
    write_file("short.wav", constant_wave(44100, 1000));
    std::remove("short.ogg");
    ASSERT_EQ(std::system("oggenc -Q -o short.ogg short.wav"), 0);
    const std::string bytes = read_file("short.ogg");
    EXPECT_FALSE(
        probe_streamed_sound(std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end()), frames));
}

}  // namespace
