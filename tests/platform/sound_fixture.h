// A test fixture for the sound operations: the headless platform with its
// virtual clock, started in a scratch folder, with the mixed output captured
// so a test can look at every sample it produced.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio_system.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/sound_events.h"
#include "tests/platform/sound_test_files.h"
#include "tests/support/scratch_folder.h"

namespace sound_test {

class SoundFixture : public scratch::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        use_headless_platform(HeadlessConfig{});
        ASSERT_EQ(InitPlatform(), 0);
        take_sound_events();
        ASSERT_TRUE(start_audio_capture((folder_ / "mix.wav").string()));
    }

    void TearDown() override {
        finish_audio_capture();
        ShutdownPlatform();
        ScratchFolderTest::TearDown();
    }

    // Starts the platform again: the clock and the mixer begin at 0, nothing is loaded.
    void restart_platform() {
        ShutdownPlatform();
        ASSERT_EQ(InitPlatform(), 0);
    }

    // Every sample mixed so far (interleaved stereo); ends the capture.
    std::vector<int16_t> mixed() {
        finish_audio_capture();
        return wave_samples(read_file((folder_ / "mix.wav").string()));
    }

public:
    // The left channel of frames [from_ms, to_ms) of the mix.
    static std::vector<int16_t> left(const std::vector<int16_t>& mix, int from_ms, int to_ms) {
        std::vector<int16_t> out;
        for (int64_t f = int64_t{from_ms} * 441 / 10; f < int64_t{to_ms} * 441 / 10; ++f) {
            if (static_cast<size_t>(f * 2) < mix.size()) out.push_back(mix[f * 2]);
        }
        return out;
    }

    // True when frames [from_ms, to_ms) all hold `value` on both sides.
    static bool all_equal(const std::vector<int16_t>& mix, int from_ms, int to_ms, int value) {
        const int64_t from = int64_t{from_ms} * 441 / 10, to = int64_t{to_ms} * 441 / 10;
        if (static_cast<size_t>(to * 2) > mix.size()) return false;
        for (int64_t i = from * 2; i < to * 2; ++i) {
            if (mix[i] != value) return false;
        }
        return true;
    }

    // "file event" for each recorded sound event (volume events with their value).
    static std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const SoundEvent& e : take_sound_events()) {
            out.push_back(e.file + " " + e.event + (e.event == "volume" ? " " + std::to_string(e.value) : ""));
        }
        return out;
    }
};

}  // namespace sound_test
