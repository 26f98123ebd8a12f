// Decoding of WAVE and Ogg Vorbis files: every supported WAVE layout, files
// written by other encoders (oggenc, ffmpeg; skipped when they are missing),
// and damaged or hostile files, which must fail cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound_decode.h"
#include "tests/platform/sound_test_files.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace sound_test;
using namespace std::string_literals;

bool decode(const std::string& bytes, Pcm& out, int64_t max_frames = kMaxSoundFrames) {
    return decode_sound(std::make_shared<const std::vector<uint8_t>>(bytes_of(bytes)), out, max_frames);
}

TEST(SoundDecode, WaveLayoutsBecomeMixerFrames) {
    struct Case {
        const char* name;
        std::vector<int32_t> samples;
        int rate, channels, bits, tag;
        std::vector<int16_t> first;  // first two output frames, left and right
        int64_t frames;
    } cases[] = {
        {"8-bit mono", {0, 128, 255, 192}, 44100, 1, 8, 1, {-32768, -32768, 0, 0}, 4},
        {"16-bit stereo", {1000, -1000, 2000, -2000}, 44100, 2, 16, 1, {1000, -1000, 2000, -2000}, 2},
        {"24-bit stereo", {0x123456, -0x100, 0, 0}, 44100, 2, 24, 1, {0x1234, -1, 0, 0}, 2},
        {"32-bit mono", {0x40000000, 0}, 44100, 1, 32, 1, {0x4000, 0x4000, 0, 0}, 2},
        {"float mono",
         {0x3F000000, static_cast<int32_t>(0xBF800000), 0x7FC00000},
         44100,
         1,
         32,
         3,
         {16384, 16384, -32767, -32767},
         3},
        {"16-bit mono 22050 Hz", {0, 1000, 2000}, 22050, 1, 16, 1, {0, 0, 500, 500}, 6},
        {"16-bit 4 channels", {1, 2, 3, 4, 5, 6, 7, 8}, 44100, 4, 16, 1, {1, 2, 5, 6}, 2},
    };
    for (const Case& c : cases) {
        Pcm pcm;
        ASSERT_TRUE(decode(make_wave(c.samples, c.rate, c.channels, c.bits, c.tag), pcm)) << c.name;
        EXPECT_EQ(pcm_frames(pcm), c.frames) << c.name;
        ASSERT_GE(pcm.samples.size(), 4u) << c.name;
        EXPECT_EQ(std::vector<int16_t>(pcm.samples.begin(), pcm.samples.begin() + 4), c.first) << c.name;
    }
}

TEST(SoundDecode, ExtensibleWaveAndOddChunksAreRead) {
    // fmt with the extensible tag, an odd-sized chunk before data, data running past the end.
    std::string w = "RIFF";
    put_le(w, 0, 4);
    w += "WAVEfmt ";
    put_le(w, 40, 4);
    put_le(w, 0xFFFE, 2);
    put_le(w, 1, 2);
    put_le(w, 44100, 4);
    put_le(w, 88200, 4);
    put_le(w, 2, 2);
    put_le(w, 16, 2);
    put_le(w, 22, 2);
    put_le(w, 16, 2);
    put_le(w, 4, 4);
    put_le(w, 1, 2);  // sub-format: integer PCM
    w += std::string(14, '\0');
    w += "junk";
    put_le(w, 3, 4);
    w += "abc";
    w += '\0';  // pad byte
    w += "data";
    put_le(w, 0xFFFFFFFF, 4);
    put_le(w, 300, 2);
    put_le(w, static_cast<uint32_t>(-300), 2);
    w += "x";  // a stray half sample
    Pcm pcm;
    ASSERT_TRUE(decode(w, pcm));
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{300, 300, -300, -300}));
}

TEST(SoundDecode, DamagedOrHostileFilesFail) {
    const std::string good = make_wave({1, 2, 3, 4}, 44100, 1, 16);
    std::string no_format = "RIFF" + std::string(4, '\0') + "WAVEdata" + std::string(4, '\0');
    std::string rate_zero = good;
    rate_zero[24] = rate_zero[25] = rate_zero[26] = rate_zero[27] = 0;
    std::string channels_zero = good;
    channels_zero[22] = channels_zero[23] = 0;
    std::string bits_12 = good;
    bits_12[34] = 12;
    std::string compressed = good;
    compressed[20] = 2;  // ADPCM
    std::string empty_data = make_wave({}, 44100, 1, 16);
    const std::string cases[] = {
        "",
        "RIFF",
        "RIFF\x10\0\0\0WAVE"s,
        no_format,
        rate_zero,
        channels_zero,
        bits_12,
        compressed,
        empty_data,
        "OggS",
        "OggS" + std::string(200, '\x01'),
        "MThd\0\0\0\x06"s,
        "ID3\x03 not a sound",
        good.substr(0, 40),
    };
    int i = 0;
    for (const std::string& bytes : cases) {
        Pcm pcm;
        pcm.samples = {9, 9};
        EXPECT_FALSE(decode(bytes, pcm)) << i;
        EXPECT_EQ(pcm.samples, (std::vector<int16_t>{9, 9})) << i;  // untouched
        ++i;
    }
}

// Found by the sound fuzz target: a damaged Ogg file (a header page's granule
// position changed) that libvorbisfile decoded as silence straight after
// opening but as 1152 samples after a rewind, so a loaded sound was refused
// while the same file streamed as music played from its first loop on. It
// now reads the same from the start, whole or streamed, before and after a
// rewind.
TEST(SoundDecode, AFileReadsTheSameFromTheStartAndAfterARewind) {
    std::ifstream in(std::string(QUILLONDRA_FIXTURES) + "/fuzz/sound_ogg_silent_until_rewound.ogg", std::ios::binary);
    ASSERT_TRUE(in.good());
    const auto file = std::make_shared<const std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                                   std::istreambuf_iterator<char>());
    Pcm whole;
    ASSERT_TRUE(decode_sound(file, whole));
    EXPECT_EQ(pcm_frames(whole), 2304);  // 1152 samples at 22050 Hz

    SoundStream stream;
    ASSERT_TRUE(sound_stream_open(stream, file));
    for (int round = 0; round < 2; ++round) {
        std::vector<int16_t> read(2 * 4096, 7);
        const int got = sound_stream_read(stream, read.data(), 4096);
        ASSERT_EQ(got, 2304) << round;
        read.resize(static_cast<size_t>(got) * 2);
        EXPECT_EQ(read, whole.samples) << round;
        ASSERT_TRUE(sound_stream_rewind(stream));
    }
}

TEST(SoundDecode, LengthsBeyondTheBoundAreRefused) {
    const std::string wave = constant_wave(1000, 5);
    Pcm pcm;
    EXPECT_FALSE(decode(wave, pcm, 999));
    EXPECT_TRUE(decode(wave, pcm, 1000));
    EXPECT_EQ(pcm_frames(pcm), 1000);
}

// Sine tones encoded by other software, decoded by ours.
class SoundDecodeOtherEncoders : public scratch::ScratchFolderTest {
protected:
    // 0.5 s of a 441 Hz tone at amplitude 8000, 16-bit, as a WAVE.
    static std::string tone_wave(int rate, int channels) {
        std::vector<int32_t> samples;
        const int frames = rate / 2;
        for (int i = 0; i < frames; ++i) {
            const int32_t s = static_cast<int32_t>(std::lround(8000 * std::sin(2 * M_PI * 441.0 * i / rate)));
            for (int c = 0; c < channels; ++c) samples.push_back(c == 1 ? -s : s);
        }
        return make_wave(samples, rate, channels, 16);
    }

    // Correlation of the decoded left channel with the 441 Hz tone; 1 = same.
    static double tone_match(const Pcm& pcm, double* amplitude) {
        double dot_sin = 0, dot_cos = 0, energy = 0;
        const int64_t frames = pcm_frames(pcm);
        for (int64_t i = 2000; i < frames - 2000; ++i) {
            const double s = pcm.samples[i * 2];
            dot_sin += s * std::sin(2 * M_PI * 441.0 * i / 44100);
            dot_cos += s * std::cos(2 * M_PI * 441.0 * i / 44100);
            energy += s * s;
        }
        const double n = static_cast<double>(frames - 4000);
        *amplitude = 2 * std::sqrt(dot_sin * dot_sin + dot_cos * dot_cos) / n;
        return std::sqrt(dot_sin * dot_sin + dot_cos * dot_cos) / std::sqrt(energy * n / 2);
    }
};

TEST_F(SoundDecodeOtherEncoders, OggencAndFfmpegFilesDecodeToTheirTone) {
    struct Case {
        const char* tool;
        int rate, channels;
        const char* command;  // from in.wav to out.ogg
    } cases[] = {
        {"oggenc", 44100, 2, "oggenc -Q -q 4 -o out.ogg in.wav"},
        {"oggenc", 22050, 1, "oggenc -Q -q 2 -o out.ogg in.wav"},
        {"ffmpeg", 48000, 2, "ffmpeg -loglevel error -y -i in.wav -c:a libvorbis -q:a 4 out.ogg"},
        {"ffmpeg", 32000, 1, "ffmpeg -loglevel error -y -i in.wav -c:a libvorbis out.ogg"},
    };
    int ran = 0;
    for (const Case& c : cases) {
        if (!tool_available(c.tool)) continue;
        write_file("in.wav", tone_wave(c.rate, c.channels));
        std::remove("out.ogg");
        ASSERT_EQ(std::system(c.command), 0) << c.command;
        Pcm pcm;
        ASSERT_TRUE(decode(read_file("out.ogg"), pcm)) << c.command;
        // Half a second at the mixer rate, give or take the rounding of the rate change.
        EXPECT_NEAR(static_cast<double>(pcm_frames(pcm)), 22050.0, 2.0) << c.command;
        double amplitude = 0;
        EXPECT_GT(tone_match(pcm, &amplitude), 0.99) << c.command;
        EXPECT_NEAR(amplitude, 8000, 400) << c.command;
        // Stereo files keep their sides apart; mono ones are copied to both.
        const int64_t mid = pcm_frames(pcm) / 2;
        const int left = pcm.samples[mid * 2], right = pcm.samples[mid * 2 + 1];
        if (c.channels == 2) {
            EXPECT_NEAR(left, -right, 300) << c.command;
        } else {
            EXPECT_EQ(left, right) << c.command;
        }
        ++ran;
    }
    if (ran == 0) GTEST_SKIP() << "neither oggenc nor ffmpeg is installed";
}

TEST_F(SoundDecodeOtherEncoders, DamagedOggFilesNeverCrash) {
    if (!tool_available("oggenc")) GTEST_SKIP() << "oggenc is not installed";
    write_file("in.wav", tone_wave(44100, 2));
    ASSERT_EQ(std::system("oggenc -Q -o out.ogg in.wav"), 0);
    const std::string good = read_file("out.ogg");
    Pcm whole;
    ASSERT_TRUE(decode(good, whole));
    // Cut short: whatever decodes is a prefix, never longer than the whole.
    for (size_t cut : {size_t{0}, size_t{27}, size_t{58}, good.size() / 4, good.size() / 2, good.size() - 1}) {
        Pcm pcm;
        if (decode(good.substr(0, cut), pcm)) EXPECT_LE(pcm_frames(pcm), pcm_frames(whole)) << cut;
    }
    // Bytes changed anywhere, the headers included.
    uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string bad = good;
        for (int k = 0; k < 1 + round % 8; ++k) {
            seed = seed * 1664525u + 1013904223u;
            const size_t at = round < 100 ? (seed >> 8) % std::min<size_t>(bad.size(), 4096) : (seed >> 8) % bad.size();
            bad[at] = static_cast<char>(seed >> 24);
        }
        Pcm pcm;
        if (decode(bad, pcm)) EXPECT_LE(pcm_frames(pcm), kMaxSoundFrames);
    }
}

}  // namespace
