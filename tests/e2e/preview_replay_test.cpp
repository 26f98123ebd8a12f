// Scene and stage preview (--scene N, --stage N) through the headless runner's
// state log, and the script and stage lines of the diagnostics log (--log).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless_run.h"

namespace {

// Shift-JIS "あ" and "い".
const std::string a = "\x82\xA0", i = "\x82\xA2";

// A closed 21 x 21 field with the goal at column 10 of row 2 and two imps.
std::string small_map() {
    // Each of the 21 rows becomes one comma-separated line of cell codes, so the text has exactly
    // 21 lines.
    std::string text;
    for (int r = 0; r < 21; ++r) {
        for (int c = 0; c < 21; ++c) {
            const bool edge = r == 0 || c == 0 || r == 20 || c == 20;
            // Border cells get 4, (row 2, column 10) gets 5, (18, 5) and (18, 15) get 6, and every
            // other cell gets 1. For example, row 0 is 21 fours, and row 2 has a 5 as its eleventh
            // field.
            const int code = edge ? 4 : (r == 2 && c == 10) ? 5 : (r == 18 && (c == 5 || c == 15)) ? 6 : 1;
            // The first field of a row takes no leading comma, so row 1 reads "4,1,1,…,1,4".
            text += (c ? "," : "") + std::to_string(code);
        }
        text += "\r\n";
    }
    return text;
}

// Fifteen CRLF-terminated values, matching the fifteen settings lines the stage-log test says a
// full file has.
const char* const settings =
    "60\r\n40\r\n100\r\n50\r\n150\r\n200\r\n0\r\n20\r\n1000\r\n5\r\n-5\r\n5\r\n10\r\n2\r\n0.3\r\n";

// The log's lines of one category (the platform adds lines of its own about
// the files this small data folder lacks).
std::string log_lines(const DataFolder& data, const std::string& category) {
    const std::string log = data.read("diag.log");
    std::string out;
    // Splits the log at each '\n' and keeps the newline in each line. A last line without a
    // newline runs to the end and then stops the loop.
    for (size_t start = 0; start < log.size();) {
        const size_t end = log.find('\n', start);
        const std::string line = log.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
        // The match needs the "] category: " form, so only lines tagged with that category are
        // kept, such as "[frame 0] script: …" for "script".
        if (line.find("] " + category + ": ") != std::string::npos) out += line;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

TEST(PreviewReplay, ASceneStartsAtOnceAndTheTitleFollowsItsEnd) {
    // Scene numbers of one, two and three digits check that firstloadN is looked up by the full
    // number.
    for (const int scene : {0, 10, 100}) {
        SCOPED_TRACE(scene);
        DataFolder data;
        data.put("adv/firstload" + std::to_string(scene), "s.txt");
        data.put("adv/s.txt", a + i + a + i + a + "@@end;");
        const HeadlessRun run = run_headless(data.path, "", {"--scene", std::to_string(scene), "--frames", "4"});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        ASSERT_EQ(run.frames.size(), 4u);
        // A preview starts directly in the story mode (5), with the requested scene and not as a
        // replay.
        EXPECT_EQ(run.frames[0]["mode"], 5);
        EXPECT_EQ(run.frames[0]["story"]["number"], scene);
        EXPECT_EQ(run.frames[0]["story"]["replay"], false);
        EXPECT_EQ(run.frames[0]["story"]["result"], 0);
        // Four characters in frame 0; the fifth and "end" in frame 1. Whatever the
        // result (1 stage, 3 game over, 4 title), the title comes next.
        EXPECT_NE(run.frames[1]["story"]["result"], 0);
        // The preview ends at the title without touching progress: stage, top high score and the
        // first int32 of save00.dat all stay 0.
        EXPECT_EQ(run.frames[3]["mode"], 0);
        EXPECT_EQ(run.frames[3]["stage"], 0);
        EXPECT_EQ(run.frames[3]["hi_scores"][0], 0);
        EXPECT_EQ(first_int32(data.read("save/save00.dat")), 0);
    }
}

TEST(PreviewReplay, APreviewSkipsTheOpeningMovie) {
    DataFolder data;
    if (!data.copy_sample_data()) GTEST_SKIP() << "no sample data";
    // The sample movie moves the clock by 3000 ms before frame 0.
    EXPECT_EQ(run_headless(data.path, "", {"--frames", "1"}).frames.at(0)["ms"], 13000);
    const HeadlessRun run = run_headless(data.path, "", {"--scene", "3", "--frames", "1"});
    EXPECT_EQ(run.frames.at(0)["ms"], 10000);
    EXPECT_EQ(run.frames.at(0)["mode"], 5);
    EXPECT_EQ(run.frames.at(0)["story"]["number"], 3);
}

TEST(PreviewReplay, AStageStartsWithItsReadyWipeAndAWonStageEndsAtTheTitleUnsaved) {
    DataFolder data;
    data.put("map/MAP3.txt", small_map());
    data.put("map/setting/setting3.txt", settings);
    // The clear shortcut once the ready wipe is over.
    const HeadlessRun run =
        run_headless(data.path, "100 key LCTRL down\n102 tap RCTRL\n", {"--stage", "3", "--frames", "240"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[0]["mode"], 2);
    EXPECT_EQ(run.frames[0]["stage"], 3);
    EXPECT_EQ(run.frames[0]["ready"], 1);
    EXPECT_EQ(run.frames[0]["enemies"].size(), 2u);
    EXPECT_EQ(run.frames[0]["player"]["x"], 50 * 11 + 25);
    EXPECT_EQ(run.frames[100]["ready"], 0);
    // LCTRL held from frame 100 and RCTRL tapped at 102 clear the stage by frame 103.
    EXPECT_EQ(run.frames[103]["clear"], 1);
    int title_frame = -1;
    // Finds the first title frame after the clear. The loop stops as soon as title_frame is set.
    for (int f = 103; f < 240 && title_frame < 0; ++f) {
        if (run.frames[f]["mode"] == 0) title_frame = f;
    }
    ASSERT_GT(title_frame, 0) << "the won stage never reached the title";
    // Every frame between the clear and the title stays in the stage mode (2), so no scene plays
    // in between.
    for (int f = 103; f < title_frame; ++f) EXPECT_EQ(run.frames[f]["mode"], 2) << f;
    EXPECT_EQ(run.frames[title_frame]["stage"], 0);
    EXPECT_EQ(run.frames[239]["mode"], 0);
    // Winning a previewed stage records nothing: progress stays 0 and save00.dat begins with 0.
    EXPECT_EQ(run.frames[239]["progress"], 0);
    EXPECT_EQ(first_int32(data.read("save/save00.dat")), 0);
}

TEST(PreviewReplay, LeavingAPreviewedStageForItsSceneEndsAtTheTitle) {
    DataFolder data;
    data.put("map/MAP0.txt", small_map());
    data.put("map/setting/setting0.txt", settings);
    // R retries the stage through its scene: the preview ends there instead.
    const HeadlessRun run = run_headless(data.path, "100 tap R\n", {"--stage", "0", "--frames", "103"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[99]["mode"], 2);
    // The preview reaches the title in the same frame as the R tap, instead of moving on to the
    // stage's scene.
    EXPECT_EQ(run.frames[100]["mode"], 0);
    EXPECT_EQ(run.frames[102]["mode"], 0);
}

TEST(PreviewReplay, BadPreviewOptionsAreRefused) {
    DataFolder data;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--scene", "-1"}, {"--scene", "x"}, {"--stage"}, {"--scene", "1", "--stage", "1"}}) {
        const HeadlessRun run = run_headless(data.path, "", args);
        EXPECT_EQ(run.exit_code, 2) << args[0];
        EXPECT_NE(run.error_output.find("usage:"), std::string::npos);
    }
}

TEST(PreviewReplay, TheLogNamesUnknownCommandsMissingLabelsAndCutScripts) {
    DataFolder data;
    data.put("adv/firstload0", "s.txt");
    data.put("adv/s.txt", a + "@@lv ab;\r\n@@go nop;@@ls big.txt;");
    // 6 + 50000 bytes, which is more than the 49999 the loader keeps, so the log reports the cut
    // at column 50000.
    data.put("adv/big.txt", "@@end;" + std::string(50000, 'x'));
    const HeadlessRun run =
        run_headless(data.path, "", {"--scene", "0", "--frames", "2", "--log", (data.path / "diag.log").string()});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(
        log_lines(data, "script"),
        "[frame 0] script: adv\\s.txt:1:3: \"@@lv\" is no command; it is shown as text\n"
        "[frame 1] script: adv\\s.txt:2:6: no label \"nop\"; the name is shown as text\n"
        "[frame 1] script: adv\\big.txt:1:50000: the script keeps more than 49999 bytes; the loader cuts it here\n");
}

TEST(PreviewReplay, TheLogNamesStageLinesTheGameCannotRead) {
    DataFolder data;
    std::string map = small_map();
    // The first field, "4", becomes "x" and reads as 0.
    map.replace(0, 1, "x");                    // line 1, field 1
    map.insert(map.find("\r\n") + 2, "\r\n");  // an empty line 2
    data.put("map/MAP0.txt", map);
    // Only two of the fifteen settings lines are present, and "4o" reads as 4.
    data.put("map/setting/setting0.txt", "60\r\n4o\r\n");
    const HeadlessRun run =
        run_headless(data.path, "", {"--stage", "0", "--frames", "1", "--log", (data.path / "diag.log").string()});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(log_lines(data, "stage"),
              "[start-up] stage: map\\MAP0.txt: line 1, field 1 \"x\" is not a number; it reads as 0\n"
              "[start-up] stage: map\\MAP0.txt: line 2 is empty; row 1 keeps the cells it had\n"
              "[start-up] stage: map\\MAP0.txt: line 22 lies past row 20 and is ignored\n"
              "[start-up] stage: map\\setting\\setting0.txt: line 2 \"4o\" is not a number; it reads as 4\n"
              "[start-up] stage: map\\setting\\setting0.txt: 2 of the 15 settings lines are there; the rest keep "
              "the values they had\n");
}

}  // namespace
