// The guide's examples (docs/*.md, blocks that start "```example PATH") are real
// files: on a copy of the sample data they lint clean and play through the
// headless runner with nothing in the diagnostics log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/headless_run.h"
#include "tests/support/lint_run.h"

namespace {

namespace fs = std::filesystem;

// Every example of the guide: path -> text as written in the guide.
std::map<std::string, std::string> guide_examples() {
    std::map<std::string, std::string> examples;
    for (const auto& entry : fs::directory_iterator(QUILLONDRA_DOCS)) {
        if (entry.path().extension() != ".md") continue;
        std::ifstream in(entry.path());
        std::string line, path, text;
        bool inside = false;
        while (std::getline(in, line)) {
            if (!inside && line.rfind("```example ", 0) == 0) {
                inside = true;
                path = line.substr(11);
                text.clear();
            } else if (inside && line == "```") {
                inside = false;
                examples[path] = text;
            } else if (inside) {
                text += line + "\n";
            }
        }
    }
    return examples;
}

// The sample data with the guide's examples written over it, scripts converted
// to code page 932 as the guide says.
bool prepare(DataFolder& data) {
    if (!data.copy_sample_data()) return false;
    for (const auto& [path, text] : guide_examples()) {
        const bool script = path.rfind("adv/", 0) == 0 && fs::path(path).extension() == ".txt";
        data.put(path, script ? cp932(text) : text);
    }
    return true;
}

// A left click every 8 frames at (300, 168): it goes on past every page and
// takes the first choice of a menu.
std::string clicks(int frames) {
    std::string input = "1 mouse 300 168\n";
    for (int f = 5; f < frames; f += 8) {
        input += std::to_string(f) + " mouse-button left down\n" + std::to_string(f + 1) + " mouse-button left up\n";
    }
    return input;
}

TEST(GuideExamples, TheGuideHoldsItsExamples) {
    const auto examples = guide_examples();
    for (const char* path : {"adv/scn/example.txt", "adv/firstload0", "map/MAP0.txt", "map/setting/setting0.txt"}) {
        EXPECT_EQ(examples.count(path), 1u) << path;
    }
    for (const auto& [path, text] : examples) {
        if (path.rfind("adv/", 0) == 0 && fs::path(path).extension() == ".txt") {
            EXPECT_NE(cp932(text), "") << path << " has a character with no Shift-JIS code";
        }
    }
}

TEST(GuideExamples, TheExamplesLintClean) {
    DataFolder data;
    if (!prepare(data)) GTEST_SKIP() << "no sample data";
    std::vector<std::string> files;
    for (const auto& [path, text] : guide_examples()) files.push_back(path);
    const LintRun run = run_lint(data.path, files);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

TEST(GuideExamples, TheExampleScenePlaysToItsEndWithoutDiagnostics) {
    DataFolder data;
    if (!prepare(data)) GTEST_SKIP() << "no sample data";
    const fs::path log = data.path / "diag.log";
    const HeadlessRun run =
        run_headless(data.path, clicks(700), {"--scene", "0", "--frames", "700", "--log", log.string()});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(data.read("diag.log"), "summary: 0 lines\n");
    EXPECT_EQ(run.frames.at(0)["mode"], 5);
    int title_frame = -1;
    for (size_t f = 0; f < run.frames.size() && title_frame < 0; ++f) {
        if (run.frames[f]["mode"] == 0) title_frame = static_cast<int>(f);
    }
    ASSERT_GT(title_frame, 0) << "the example scene never ended";
    const nlohmann::json& last = run.frames[static_cast<size_t>(title_frame)];
    EXPECT_EQ(last["story"]["result"], 1);
    // The first choice was taken and the scene counted itself.
    EXPECT_EQ(last["script_flags"], nlohmann::json({{"20", 1}}));
    EXPECT_EQ(last["script_data"], nlohmann::json({{"5", 1}}));
    // Quill was shown happy: the block of the first choice ran.
    bool happy = false;
    for (int f = 0; f < title_frame; ++f) {
        for (const auto& slot : run.frames[static_cast<size_t>(f)]["story_slots"]) {
            if (slot["path"] == "adv\\chr\\quill_happy.png") happy = true;
        }
    }
    EXPECT_TRUE(happy);
}

TEST(GuideExamples, TheExampleStagePlaysWithoutDiagnostics) {
    DataFolder data;
    if (!prepare(data)) GTEST_SKIP() << "no sample data";
    const fs::path log = data.path / "diag.log";
    const HeadlessRun run = run_headless(data.path, "", {"--stage", "0", "--frames", "150", "--log", log.string()});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(data.read("diag.log"), "summary: 0 lines\n");
    const nlohmann::json& frame = run.frames.at(149);
    EXPECT_EQ(frame["mode"], 2);
    EXPECT_EQ(frame["enemies"].size(), 3u);
    // The player starts beside the goal at row 6, column 6.
    EXPECT_EQ(run.frames.at(0)["player"]["x"], 50 * 7 + 25);
    EXPECT_EQ(run.frames.at(0)["player"]["y"], 50 * 6 + 25);
}

}  // namespace
