// What --log reports at run time about what actually ran, as the linter does
// about what could run: cut text, bytes that form no character, commands a
// lone single-byte character hides, music started over music, flip-books with
// a gap, and map and settings files that are short.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/image_codec.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// Appends "--log" with a file inside the data folder to the given arguments, runs the headless
// game, expects exit code 0 and returns the whole log read as raw bytes; if the log was never
// written the stream fails and the result is empty, so each later find check fails and prints the
// log.
std::string run_log(const DataFolder& data, const std::string& input, std::vector<std::string> arguments) {
    const fs::path log = data.path / "run.log";
    arguments.push_back("--log");
    arguments.push_back(log.string());
    const HeadlessRun run = run_headless(data.path, input, arguments);
    EXPECT_EQ(run.exit_code, 0) << run.error_output;
    std::ifstream in(log, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string kana(int n) {
    std::string out;
    // n copies of one two-byte pair, so kana(108) is 216 bytes that the script reads as 108
    // characters.
    for (int k = 0; k < n; ++k) out += "\x82\xA0";
    return out;
}

// Encodes a 2x2 RGB image (12 bytes, four equal pixels) through write_png_rgb into a temporary
// file, then reads those bytes back and deletes the file, so a test can put the same image under
// any data path.
std::string tiny_png() {
    const uint8_t rgb[3 * 4] = {10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30};
    const fs::path p = fs::temp_directory_path() / "quillondra-log-test.png";
    write_png_rgb(p.string(), 2, 2, rgb);
    std::ifstream in(p, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    fs::remove(p);
    return bytes;
}

TEST(RunTimeLogReplay, TheLogNamesTextProblemsAndMusicOverMusicWhereTheyRan) {
    DataFolder data;
    data.put("adv/firstload0", "s.txt");
    data.put("adv/m.wav", tiny_wave());
    // The first line starts music and the second starts the same music again while it plays; the
    // third line's 108 characters fill three lines of text before "@@cp".
    data.put("adv/s.txt",
             "@@bgm_start m.wav;\r\n"
             "@@bgm_start m.wav;\r\n" +
                 kana(36 * 3) + "@@cp\r\n" +   // a page of three lines: the third is cut
                 "\x82\x20\x82\xA0@@cp\r\n" +  // bytes that form no character
                 "\x82\xA0" + "A@@cr@@cp\r\n@@end;");
    // Clicks 20 frames (640 ms) apart: closer ones would make double clicks.
    std::string clicks;
    // Four clicks, at frames 40, 60, 80 and 100, each released one frame later, one for each
    // "@@cp" page wait.
    for (int f = 40; f < 120; f += 20) clicks += at(f, "mouse-button left down") + at(f + 1, "mouse-button left up");
    // 120 frames leave room after the last release at frame 101 for the script to reach "@@end".
    const std::string log = run_log(data, clicks, {"--scene", "0", "--frames", "120"});
    for (const char* expected : {
             "script: adv\\s.txt:2:1: music \"adv\\m.wav\" is not started: music still plays",
             "script: adv\\s.txt:3:141: text is cut: it falls on line 3 of a size-16 page, below the window's bottom "
             "edge",
             "script: adv\\s.txt:4:1: bytes 0x82 0x20 form no Shift-JIS character",
             "script: adv\\s.txt:5:3: a single-byte character stands alone before \"@@\"",
         }) {
        // Each message is matched anywhere in the log, with the full log printed when it is
        // missing; paths use backslashes and positions are line:column.
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
    }
    // Each kind once per page: one cut line for the whole cut part.
    EXPECT_EQ(log.find("text is cut", log.find("text is cut") + 1), std::string::npos) << log;
}

TEST(RunTimeLogReplay, AFlipBookEndsQuietlyAndAGapInItIsNamed) {
    DataFolder data;
    const std::string png = tiny_png();
    // Flip-book "a" has frames 0 and 1 with no gap; "b" has 0, 1 and 3, so frame 2 is absent.
    for (const char* frame : {"adv/a0.png", "adv/a1.png", "adv/b0.png", "adv/b1.png", "adv/b3.png"}) {
        data.put(frame, png);
    }
    data.put("adv/firstload0", "s.txt");
    data.put("adv/s.txt", "@@bg_anime a;1;-1;0;\x82\xA0@@pl@@end;");
    data.put("adv/firstload1", "t.txt");
    data.put("adv/t.txt", "@@bg_anime b;1;-1;0;\x82\xA0@@pl@@end;");
    // Scene 0 plays flip-book "a", so any log line naming "adv\a" would be a false report.
    const std::string quiet = run_log(data, "", {"--scene", "0", "--frames", "30"});
    EXPECT_EQ(quiet.find("adv\\a"), std::string::npos) << quiet;
    // Scene 1 plays "b": the log names the first absent frame, b2, and says b3 and the frames
    // after it never show.
    const std::string gap = run_log(data, "", {"--scene", "1", "--frames", "30"});
    EXPECT_NE(gap.find("data: adv\\b2.png: the flip-book's frame is missing; adv\\b3.png and the frames after it are "
                       "never shown"),
              std::string::npos)
        << gap;
}

TEST(RunTimeLogReplay, TheLogNamesShortMapsAMapWithoutGoalAndMissingSettings) {
    DataFolder data;
    std::string map;
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < (r == 3 ? 19 : 21); ++c) map += (c ? "," : "") + std::string(r == 0 || c == 0 ? "4" : "1");
        map += "\r\n";
    }
    data.put("map/MAP0.txt", map);
    // Only two of the fifteen settings lines the expected message counts.
    data.put("map/setting/setting0.txt", "60\r\n40\r\n");
    // One frame is enough, since the map and settings are read when the stage starts.
    const std::string log = run_log(data, "", {"--stage", "0", "--frames", "1"});
    for (const char* expected : {
             "stage: map\\MAP0.txt: line 4 has 19 fields of 21; the rest of row 3 keeps the cells it had",
             "stage: map\\MAP0.txt: the map has 20 lines of 21; rows 20 to 20 keep the cells they had",
             "stage: map\\MAP0.txt: the map has no goal cell (5); the goal and the player's start stay where they "
             "were",
             "stage: map\\setting\\setting0.txt: 2 of the 15 settings lines are there; the rest keep the values they "
             "had",
         }) {
        EXPECT_NE(log.find(expected), std::string::npos) << expected << "\n" << log;
    }
}

}  // namespace
