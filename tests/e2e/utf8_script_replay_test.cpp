// Scenes written in UTF-8 (the file begins with the byte-order mark) play as
// the same scenes written in Shift-JIS do; characters outside Shift-JIS are
// drawn from the fonts that have them.
#include <iconv.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// Put before every file the tests write as UTF-8; the Shift-JIS copy gets none, so the two runs
// differ only in encoding.
const std::string bom = "\xEF\xBB\xBF";

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Read in binary so that screenshot bytes are compared exactly; a file that cannot be opened
    // reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Shift-JIS (code page 932) to UTF-8, as iconv -f CP932 -t UTF-8 does.
std::string cp932_to_utf8(const std::string& text) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    // iconv_open gives (iconv_t)-1 when this conversion is unavailable; the empty result then
    // fails the scene's ASSERT_FALSE below.
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    // Each CP932 byte gives at most three UTF-8 bytes, so three per input byte plus slack fits:
    // 100 input bytes get a 316-byte buffer.
    std::string out(text.size() * 3 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char* to = out.data();
    size_t to_left = out.size();
    // One call converts everything; it returns (size_t)-1 on an invalid or cut-off sequence or a
    // full buffer, and any of these empties the result.
    const size_t result = iconv(cd, &in, &in_left, &to, &to_left);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1)) return {};
    out.resize(out.size() - to_left);
    return out;
}

TEST(Utf8ScriptReplay, TheSameSceneInShiftJisAndInUtf8GivesTheSameTextAndScreenshots) {
    DataFolder sjis;
    DataFolder utf8;
    if (!sjis.copy_sample_data() || !utf8.copy_sample_data()) GTEST_SKIP() << "no sample data";
    // Sample scene 1 (a menu, flip-books, five characters) and its name file, converted.
    const std::string script = sjis.read("adv/scn/s01.txt");
    const std::string converted = cp932_to_utf8(script);
    ASSERT_FALSE(converted.empty());
    // The converted scene must differ from the original, so it holds non-ASCII bytes and the
    // comparison tests more than two identical files.
    ASSERT_NE(converted, script);
    utf8.put("adv/scn/s01.txt", bom + converted);
    utf8.put("adv/firstload1", bom + cp932_to_utf8(sjis.read("adv/firstload1")));
    std::string clicks = "2 mouse 300 168\n";
    // f takes 46 values, 10, 19, ... 415, so f + 1 is at most 416, inside the 420-frame run.
    for (int f = 10; f < 420; f += 9) clicks += at(f, "mouse-button left down") + at(f + 1, "mouse-button left up");
    // Both runs get the same clicks and flags; screenshots go inside each data folder under the
    // same names so they can be paired at the end.
    auto run = [&](const DataFolder& data) {
        return run_headless(
            data.path, clicks,
            {"--scene", "1", "--frames", "420", "--screenshot", "60:" + (data.path / "a.png").string(), "--screenshot",
             "150:" + (data.path / "b.png").string(), "--screenshot", "400:" + (data.path / "c.png").string()});
    };
    const HeadlessRun a = run(sjis);
    const HeadlessRun b = run(utf8);
    ASSERT_EQ(a.exit_code, 0) << a.error_output;
    ASSERT_EQ(b.exit_code, 0) << b.error_output;
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t f = 0; f < a.frames.size(); ++f) {
        ASSERT_EQ(a.frames[f]["story"]["text"], b.frames[f]["story"]["text"]) << f;
        ASSERT_EQ(a.frames[f]["story"]["click_wait"], b.frames[f]["story"]["click_wait"]) << f;
        ASSERT_EQ(a.frames[f]["story_slots"], b.frames[f]["story_slots"]) << f;
        ASSERT_EQ(a.frames[f]["sounds"], b.frames[f]["sounds"]) << f;
        ASSERT_EQ(a.frames[f]["script_flags"], b.frames[f]["script_flags"]) << f;
        ASSERT_EQ(a.frames[f]["mode"], b.frames[f]["mode"]) << f;
    }
    // Frame 150 must show some text, so the per-frame equality is not between two empty stories.
    EXPECT_NE(a.frames[150]["story"]["text"], "");
    for (const char* shot : {"a.png", "b.png", "c.png"}) {
        EXPECT_EQ(read_all(sjis.path / shot), read_all(utf8.path / shot)) << shot;
    }
}

// Three runs differ only in the line of text; the run with spaces draws no glyph and is the
// baseline the other screenshots must differ from.
TEST(Utf8ScriptReplay, CharactersOutsideShiftJisAreDrawnAndOneNoFontHasIsABoxNamedOnce) {
    // Hebrew alef (a fallback font has it), a code point no font has, spaces.
    const std::string alef = "\xD7\x90", nowhere = "\xF4\x8F\xBF\xBD";
    std::string shots[3];
    std::string logs[3];
    const std::string texts[3] = {alef + alef + alef, nowhere + nowhere + nowhere, "      "};
    for (int k = 0; k < 3; ++k) {
        DataFolder data;
        data.put("adv/firstload0", bom + "s.txt");
        data.put("adv/s.txt", bom + texts[k] + "@@pl@@end;");
        const fs::path shot = data.path / "shot.png";
        const fs::path log = data.path / "run.log";
        const HeadlessRun run = run_headless(
            data.path, "",
            {"--scene", "0", "--frames", "3", "--screenshot", "2:" + shot.string(), "--log", log.string()});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        shots[k] = read_all(shot);
        logs[k] = read_all(log);
        // A click wait on frame 2 shows the text line was reached before the screenshot taken at
        // that frame.
        EXPECT_EQ(run.frames[2]["story"]["click_wait"], 1);
    }
    EXPECT_NE(shots[0], shots[2]);  // the alefs are drawn
    EXPECT_NE(shots[1], shots[2]);  // so are the boxes
    EXPECT_NE(shots[0], shots[1]);
    // The alef is found in a fallback font, so no missing-font line may appear.
    EXPECT_EQ(logs[0].find("no installed font"), std::string::npos) << logs[0];
    const std::string missing = "no installed font has the character U+10FFFD; it is drawn as a box";
    const size_t first = logs[1].find(missing);
    ASSERT_NE(first, std::string::npos) << logs[1];
    // Searching again from one past the first hit finds any second copy: three equal code points
    // must give a single log line.
    EXPECT_EQ(logs[1].find(missing, first + 1), std::string::npos) << "named more than once";
}

TEST(Utf8ScriptReplay, AUtf8NameFileNamesItsScriptAndTheStateLogShowsTheText) {
    DataFolder data;
    // "森" is 90 58 in code page 932: the UTF-8 name finds the file the Shift-JIS name would.
    data.put("adv/firstload0", bom + "\xE6\xA3\xAE.txt");
    // The file name on disk is raw code page 932 bytes, and the text mixes one-, two- and
    // four-byte UTF-8 sequences.
    data.put("adv/\x90\x58.txt", bom + "caf\xC3\xA9 \xF0\x9F\x98\x80!@@pl@@end;");
    const HeadlessRun run = run_headless(data.path, "", {"--scene", "0", "--frames", "2"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    // The expected text ends where "@@pl@@end;" begins, so those commands are not part of the
    // shown text.
    EXPECT_EQ(run.frames[1]["story"]["text"], "caf\xC3\xA9 \xF0\x9F\x98\x80!");
}

}  // namespace
