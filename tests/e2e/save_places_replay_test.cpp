// Where the saves go when a folder is named for them (--saves, as `make run`
// does): the save files there, and those an older version kept in the data
// folder moved there once with their bytes; and the preview numbers the data
// does not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

std::string read_host(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SavePlacesReplay, OldSavesMoveOnceWithTheirBytes) {
    DataFolder data;
    const std::string progress = int32_bytes({3}), scores = int32_bytes({900, 500, 0, 0, 0, 0, 0, 0, 0, 0});
    data.put("save/save00.dat", progress);
    data.put("save/HiScore.dat", scores);
    data.put("save/setting.dat", std::string("\x01\x00\x01\x07", 4));
    data.put("screenshots/quillondra-2024-01-02-03-04-05.png", "a picture's bytes");
    const fs::path saves = data.path / "player";
    const HeadlessRun run = run_headless(data.path, "", {"--frames", "2", "--saves", saves.string()});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    // read from the new place: the progress and the switches are the old ones
    EXPECT_EQ(run.frames[0]["progress"], 3);
    EXPECT_EQ(run.frames[0]["muted"]["enemy"], 1);
    EXPECT_EQ(run.frames[0]["hi_scores"][0], 900);
    auto read = [](const fs::path& p) { return read_host(p); };
    EXPECT_EQ(read(saves / "save/save00.dat"), progress);
    EXPECT_EQ(read(saves / "save/HiScore.dat"), scores);
    EXPECT_EQ(read(saves / "save/setting.dat"), std::string("\x01\x00\x01\x07", 4));
    EXPECT_EQ(read(saves / "screenshots/quillondra-2024-01-02-03-04-05.png"), "a picture's bytes");
    EXPECT_FALSE(fs::exists(data.path / "save"));
    EXPECT_FALSE(fs::exists(data.path / "screenshots"));

    // once moved, a second run finds them in the new place and moves nothing
    const HeadlessRun again = run_headless(data.path, "", {"--frames", "1", "--saves", saves.string()});
    ASSERT_EQ(again.exit_code, 0) << again.error_output;
    EXPECT_EQ(again.frames[0]["progress"], 3);
}

TEST(SavePlacesReplay, AFileTheNewPlaceHasIsNeverReplaced) {
    DataFolder data;
    const fs::path saves = data.path / "player";
    fs::create_directories(saves / "save");
    data.put("player/save/save00.dat", int32_bytes({5}));
    data.put("save/save00.dat", int32_bytes({2}));
    data.put("save/HiScore.dat", int32_bytes({700, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const fs::path log = data.path / "diag.log";
    const HeadlessRun run =
        run_headless(data.path, "", {"--frames", "1", "--saves", saves.string(), "--log", log.string()});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[0]["progress"], 5);
    EXPECT_EQ(run.frames[0]["hi_scores"][0], 700);
    // the old progress stays where it was, untouched
    EXPECT_EQ(data.read("save/save00.dat"), int32_bytes({2}));
    EXPECT_FALSE(data.exists("save/HiScore.dat"));
    const std::string text = read_host(log);
    EXPECT_NE(text.find("save: kept "), std::string::npos) << text;
    EXPECT_NE(text.find("save: moved "), std::string::npos) << text;
}

TEST(SavePlacesReplay, PreviewNumbersTheDataDoesNotHaveAreRefused) {
    DataFolder data;
    data.put("adv/firstload3", "s.txt");
    data.put("map/MAP2.txt", "");
    struct Case {
        std::vector<std::string> arguments;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{"--scene", "99"}, 2, "the data has no scene 99"},
        {{"--stage", "42"}, 2, "the data has no stage 42"},
        {{"--scene", "3", "--stage", "2"}, 2, "cannot be given together"},
        {{"--scene", "3"}, 0, ""},
        {{"--stage", "2"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--frames", "1"});
        const HeadlessRun run = run_headless(data.path, "", arguments);
        EXPECT_EQ(run.exit_code, c.code) << run.error_output;
        EXPECT_NE(run.error_output.find(c.message), std::string::npos) << run.error_output;
    }
}

}  // namespace
