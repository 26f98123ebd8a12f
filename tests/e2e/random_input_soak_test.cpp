// Short soaks: the headless runner's random player on the sample data. The
// game must play on through every screen without ending, the same seed must
// give the same run byte for byte, and the memory log must be written.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

constexpr int soak_frames = 4000;

// A copy of the sample data; with `unlocked` its progress is complete, so the
// stage select and the gallery are open.
bool prepare(const DataFolder& data, bool unlocked) {
    if (!data.copy_sample_data()) return false;
    std::filesystem::remove_all(data.path / "save");
    std::filesystem::create_directories(data.path / "save");
    if (unlocked) data.put("save/save00.dat", int32_bytes({10}));
    return true;
}

std::set<int> modes_of(const HeadlessRun& run) {
    std::set<int> modes;
    for (const nlohmann::json& frame : run.frames) modes.insert(frame["mode"].get<int>());
    return modes;
}

TEST(RandomInputSoak, PlaysOnThroughTheScreensAndRepeatsForTheSameSeed) {
    // A returning player reaches the gallery and its replays among other
    // screens; a new one plays the first scene and then the stage.
    struct Case {
        uint32_t seed;
        bool unlocked;
        std::vector<int> modes;  // screens the run must reach
        size_t at_least;         // how many screens in all
    } cases[] = {{3, true, {5, 6}, 5}, {2, false, {2, 5}, 3}};
    for (const Case& c : cases) {
        DataFolder data;
        if (!prepare(data, c.unlocked)) GTEST_SKIP() << "the sample data has not been generated";
        const std::string memory = (data.path / "memory.txt").string();
        const std::vector<std::string> args = {
            "--random-input", std::to_string(c.seed), "--frames", std::to_string(soak_frames), "--memory-log", memory};
        const HeadlessRun first = run_headless(data.path, "", args);
        ASSERT_EQ(first.exit_code, 0) << "seed " << c.seed << first.error_output;
        ASSERT_EQ(first.frames.size(), static_cast<size_t>(soak_frames)) << "seed " << c.seed;
        const std::set<int> modes = modes_of(first);
        EXPECT_EQ(modes.count(9), 0u) << "seed " << c.seed;  // never the quit mode
        for (int mode : c.modes)
            EXPECT_EQ(modes.count(mode), 1u) << "seed " << c.seed << " never reached mode " << mode;
        EXPECT_GE(modes.size(), c.at_least) << "seed " << c.seed;

        // The memory log: frame 0 and the last frame, each with a size.
        std::istringstream lines(data.read("memory.txt"));
        std::vector<std::pair<long long, long long>> samples;
        for (long long f = 0, kb = 0; lines >> f >> kb;) samples.emplace_back(f, kb);
        ASSERT_EQ(samples.size(), 2u) << data.read("memory.txt");
        EXPECT_EQ(samples[0].first, 0);
        EXPECT_EQ(samples[1].first, soak_frames - 1);
        EXPECT_GT(samples[1].second, 0);

        // The same seed again, from the same start: the same run.
        DataFolder again;
        ASSERT_TRUE(prepare(again, c.unlocked));
        const HeadlessRun second = run_headless(again.path, "", args);
        ASSERT_EQ(second.exit_code, 0) << second.error_output;
        ASSERT_EQ(second.frames.size(), first.frames.size());
        for (size_t k = 0; k < first.frames.size(); ++k) {
            ASSERT_EQ(first.frames[k], second.frames[k]) << "seed " << c.seed << " frame " << k;
        }
        EXPECT_EQ(data.read("save/save00.dat"), again.read("save/save00.dat"));
        EXPECT_EQ(data.read("save/HiScore.dat"), again.read("save/HiScore.dat"));
    }
}

TEST(RandomInputSoak, DifferentSeedsPlayDifferentlyAndABadSeedIsRefused) {
    DataFolder data;
    const HeadlessRun a = run_headless(data.path, "", {"--random-input", "5", "--frames", "200"});
    const HeadlessRun b = run_headless(data.path, "", {"--random-input", "6", "--frames", "200"});
    ASSERT_EQ(a.exit_code, 0) << a.error_output;
    ASSERT_EQ(b.exit_code, 0) << b.error_output;
    bool differ = false;
    for (size_t k = 0; k < a.frames.size() && k < b.frames.size(); ++k) differ = differ || a.frames[k] != b.frames[k];
    EXPECT_TRUE(differ);
    for (const char* bad : {"-1", "x", "4294967296", ""}) {
        const HeadlessRun run = run_headless(data.path, "", {"--random-input", bad, "--frames", "2"});
        EXPECT_EQ(run.exit_code, 2) << bad;
        EXPECT_NE(run.error_output.find("--random-input"), std::string::npos) << bad;
    }
}

}  // namespace
