// The mixed output of the headless runner (--audio-out): it follows the virtual
// clock frame for frame and is the same, byte for byte, on every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/sound_test_files.h"
#include "tests/support/headless_run.h"

namespace {

using namespace sound_test;

// The title music as a constant WAVE (the game finds sounds by their content,
// whatever their extension), the decision sound louder on top.
void put_constant_title_sounds(const DataFolder& data) {
    data.put("sound/title_bgm.ogg", constant_wave(4410, 1000));
    data.put("sound/ok.ogg", constant_wave(2205, 3000));
    data.put("sound/cha_bgm.ogg", constant_wave(4410, -500));
}

TEST(SoundHeadless, TheMixFollowsTheVirtualClockFrameForFrame) {
    DataFolder data;
    put_constant_title_sounds(data);
    const std::string out = (data.path / "mix.wav").string();
    // Left: the ranking item (the locked gallery is skipped); Z at frame 6 plays
    // the decision sound and switches to the ranking music.
    const HeadlessRun run = run_headless(data.path, "2 tap LEFT\n6 tap Z\n", {"--frames", "20", "--audio-out", out});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    ASSERT_EQ(run.frames.size(), 20u);
    const std::vector<int16_t> mix = wave_samples(read_file(out));
    // The clock starts at 10000 ms with the platform; the last frame ends at `ms`.
    const int64_t end_ms = run.frames.back()["ms"].get<int64_t>();
    ASSERT_EQ(static_cast<int64_t>(mix.size()), (end_ms - 10000) * 441 / 10 * 2);
    // The title music plays from the start; from the end of frame 5 (when the
    // frame with Z begins) the decision and the ranking music sound instead.
    const int64_t switch_frame = (run.frames[5]["ms"].get<int64_t>() - 10000) * 441 / 10;
    for (int64_t f = 0; f < static_cast<int64_t>(mix.size() / 2); ++f) {
        int expected = 1000;
        if (f >= switch_frame) expected = -500 + (f < switch_frame + 2205 ? 3000 : 0);
        ASSERT_EQ(mix[f * 2], expected) << f;
        ASSERT_EQ(mix[f * 2 + 1], expected) << f;
    }
}

TEST(SoundHeadless, TwoRunsWriteTheSameBytes) {
    DataFolder data;
    // The sample data's own sounds when it has been generated with them.
    if (!data.copy_sample_data() || !data.exists("sound/title_bgm.ogg")) put_constant_title_sounds(data);
    std::vector<std::string> outputs;
    for (int run_number = 0; run_number < 2; ++run_number) {
        const std::string out = (data.path / ("mix" + std::to_string(run_number) + ".wav")).string();
        const HeadlessRun run =
            run_headless(data.path, "2 tap LEFT\n6 tap Z\n20 key X down\n", {"--frames", "40", "--audio-out", out});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        outputs.push_back(read_file(out));
    }
    ASSERT_GT(outputs[0].size(), 44u);
    EXPECT_TRUE(outputs[0] == outputs[1]);
    const std::vector<int16_t> mix = wave_samples(outputs[0]);
    int peak = 0;
    for (int16_t s : mix) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 300) << "the title music should be heard";
}

TEST(SoundHeadless, AnUnwritableAudioFileIsABadArgument) {
    DataFolder data;
    const HeadlessRun run =
        run_headless(data.path, "", {"--frames", "2", "--audio-out", (data.path / "no/such/folder/a.wav").string()});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.error_output.find("audio"), std::string::npos) << run.error_output;
}

}  // namespace
