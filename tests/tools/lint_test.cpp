// quillondra-lint: one broken input per kind of finding against the exact
// line it must print, the JSON form, the exit status, and the sample data,
// which must lint clean.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/headless_run.h"
#include "tests/support/lint_run.h"

namespace {

namespace fs = std::filesystem;

using Files = std::vector<std::pair<std::string, std::string>>;

// A scene 0 whose one script is `script` (UTF-8, written as code page 932).
Files scene(const std::string& script) { return {{"adv/firstload0", "s.txt"}, {"adv/s.txt", cp932(script)}}; }

// Returns `s` concatenated `n` times; an `n` of zero or less gives an empty string.
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A 21 x 21 map, closed by a ring of trees, the goal at column 10 of row 2, one
// imp of each kind near the bottom; `edit` changes a cell ([row][column]).
std::string map_text(void (*edit)(int (&)[21][21]) = nullptr) {
    // Trees (code 4) form the outer ring and every inner cell starts as 1. Below, code 5 goes at
    // [2][10] and 6 and 7 go at [18][5] and [18][15]; `edit` runs only after all of these, so it
    // can overwrite any of them.
    int cell[21][21];
    for (int r = 0; r < 21; ++r) {
        for (int c = 0; c < 21; ++c) cell[r][c] = (r == 0 || c == 0 || r == 20 || c == 20) ? 4 : 1;
    }
    cell[2][10] = 5;
    cell[18][5] = 6;
    cell[18][15] = 7;
    if (edit) edit(cell);
    std::string text;
    for (const auto& row : cell) {
        // Cells are comma-separated with no leading comma, and each of the 21 rows ends in CRLF.
        // One-digit cells put column c at text column 2c + 1.
        for (int c = 0; c < 21; ++c) text += (c ? "," : "") + std::to_string(row[c]);
        text += "\r\n";
    }
    return text;
}

const char* const good_settings =
    "60\r\n40\r\n100\r\n50\r\n150\r\n200\r\n0\r\n20\r\n1000\r\n5\r\n-5\r\n5\r\n10\r\n2\r\n0.3\r\n";

// One linter case: a data folder, the command-line arguments and the exact expected output.
struct Case {
    const char* kind;
    Files files;
    std::vector<std::string> arguments;  // the files named on the command line
    std::string expected;                // the whole output, line by line
};

// Each case is a minimal data folder with one defect, and the expected text is the linter's whole
// output. Some findings are followed by note lines that explain them.
std::vector<Case> cases() {
    // Script cases are linted by naming adv/firstload0, which lists s.txt as scene 0's script.
    const std::vector<std::string> scene0 = {"adv/firstload0"};
    return {
        {"unknown-command", scene("@@lv bg.jpg;@@end;"), scene0,
         "adv\\s.txt:1:1: warning: \"@@lv\" is no command; the game shows it as text (did you mean \"@@lb\"?)\n"},
        {"not-shift-jis",
         {{"adv/firstload0", "s.txt"}, {"adv/s.txt", "\xFD @@end;"}},
         scene0,
         "adv\\s.txt:1:1: error: byte 0xFD is no Shift-JIS character\n"},
        {"utf-8",
         {{"adv/firstload0", "s.txt"}, {"adv/s.txt", "// 序章\r\nああ@@end;"}},
         scene0,
         "adv\\s.txt:2:1: error: the file is UTF-8 without the byte-order mark, so the game reads it as Shift-JIS: "
         "save it as UTF-8 with the byte-order mark (EF BB BF), or convert it with iconv -f UTF-8 -t CP932\n"},
        {"not-utf-8",
         {{"adv/firstload0", "\xEF\xBB\xBFs.txt"},
          {"adv/s.txt", "\xEF\xBB\xBF// \xE5\xBA\x8F\r\n\xE3\x81\x82\xC3(\xE3\x81\x82@@end;"}},
         scene0,
         "adv\\s.txt:2:4: error: byte 0xC3 is no UTF-8 character (the file begins with UTF-8's byte-order mark)\n"},
        {"music-over-music",
         {{"adv/firstload0", "s.txt"},
          {"adv/s.txt", cp932("@@bgm_start m.wav;@@bgm_start m.wav;あ@@bgm_stop@@bgm_start m.wav;@@end;")},
          {"adv/m.wav", tiny_wave()}},
         scene0,
         "adv\\s.txt:1:19: warning: @@bgm_start: music started earlier on this path still plays, so the game does "
         "not start this one; stop the old one with @@bgm_stop first\n"},
        {"label-typo", scene("@@go woods;@@go woods;@@end;@@*wodos;"), scene0,
         "adv\\s.txt:1:29: error: label \"*wodos\" looks like a typo: 2 jumps ask for \"woods\", which is written "
         "nowhere\n"
         "adv\\s.txt:1:6: note: @@go: no label \"woods\"; the game shows the name as text\n"
         "adv\\s.txt:1:17: note: @@go: no label \"woods\"; the game shows the name as text\n"},
        {"no-end (a loop)", scene("@@*top;あ@@cp@@go top;"), scene0,
         "adv\\firstload0:1:1: error: scene 0 can never reach @@end: it goes round the loop that the jump to label "
         "\"top\" at adv\\s.txt:1:19 closes\n"},
        {"unclosed-if (a forgotten @@})", scene("@@if flag1==1{\nあ@@cp\n@@if flag2==1{\nい@@cp\n@@}\n@@end;"), scene0,
         "adv\\s.txt:1:1: error: @@if: the block never closes: there is no @@} before the next @@if (line 3), so a "
         "failing test skips to the end of that block instead; write @@} where this block ends\n"
         "adv\\s.txt:3:6: note: @@if: blocks do not nest: a failing outer @@if skips to the first \"}\", which is this "
         "one's\n"},
        {"bad-argument", scene("@@fc 300;255;255;あ@@end;"), scene0,
         "adv\\s.txt:1:6: error: @@fc: red 300 is outside 0..255; the game keeps only its low byte\n"},
        {"bad-argument (missing ;)", scene("@@ts 5\n@@end;"), scene0,
         "adv\\firstload0:1:1: error: scene 0 can never reach @@end\n"
         "adv\\s.txt:1:6: error: @@ts: \";\" expected after the speed; the game takes the next byte as its end\n"
         "adv\\s.txt:2:6: error: the script ends here without @@end: the scene waits until the reader presses Enter\n"},
        {"missing-label", scene("@@go nowhere;@@end;"), scene0,
         "adv\\s.txt:1:6: error: @@go: no label \"nowhere\"; the game shows the name as text\n"},
        {"label-prefix", scene("@@go a;@@*abc;@@end;"), scene0,
         "adv\\s.txt:1:6: error: @@go: \"a\" lands in the longer label \"*abc\", which comes first and begins with the "
         "same name; rename one of them\n"},
        {"duplicate-label", scene("@@end;@@*x;@@*x;"), scene0,
         "adv\\s.txt:1:12: warning: label \"*x\" is also written at line 1: every jump to it lands on the first\n"},
        {"unclosed-if", scene("@@if flag1==1{あ@@end;"), scene0,
         "adv\\s.txt:1:6: error: @@if: the block never closes: no \"}\" within 1,000 bytes of the condition\n"
         "adv\\s.txt:1:22: error: the script ends here without @@end: the scene waits until the reader presses Enter\n"},
        {"stray-brace", scene("あ@@}@@end;"), scene0,
         "adv\\s.txt:1:5: warning: a \"}\" with no @@if block open; it does nothing\n"},
        {"nested-if", scene("@@if flag1==1{@@if flag2==1{あ@@}@@end;"), scene0,
         "adv\\s.txt:1:1: error: @@if: the block never closes: there is no @@} before the next @@if (line 1), so a "
         "failing test skips to the end of that block instead; write @@} where this block ends\n"
         "adv\\s.txt:1:20: note: @@if: blocks do not nest: a failing outer @@if skips to the first \"}\", which is this one's\n"},
        {"bad-condition", scene("@@if flagx==1{あ@@}@@end;"), scene0,
         "adv\\s.txt:1:10: error: @@if: the condition must start with flag N, data N or N\n"},
        {"bad-variable", scene("@@ds flag1000=1;@@end;"), scene0,
         "adv\\s.txt:1:10: error: @@ds: flag 1000 is outside 0..999; the game ignores it\n"},
        {"bad-menu", scene("@@mn はい,a; いいえ,b;@@*a;@@*b;@@end;"), scene0,
         "adv\\s.txt:1:23: error: @@mn: the choice list must end with one more \";\"\n"},
        {"text-cut", scene(repeated("あ", 71) + "@@end;"), scene0,
         "adv\\s.txt:1:141: error: text is cut: it falls on line 3 of a size-16 page, and the window shows 2 lines "
         "of that size; start a new page with @@cp before it\n"},
        {"script-too-long", scene("@@end;" + repeated("あ", 25000)), scene0,
         "adv\\s.txt:1:50000: error: the script keeps more than 49999 bytes (line ends and comments not counted): "
         "the game cuts it here\n"},
        {"no-end", scene("あ"), scene0,
         "adv\\firstload0:1:1: error: scene 0 can never reach @@end\n"
         "adv\\s.txt:1:1: error: the script ends here without @@end: the scene waits until the reader presses Enter\n"},
        {"odd-text", scene("aあb@@end;"), scene0,
         "adv\\s.txt:1:1: error: a single-byte character \"a\" stands alone: text is shown two bytes at a time, so it "
         "takes the first byte of the next character\n"},
        {"missing-file", scene("@@lb none.jpg;@@end;"), scene0,
         "adv\\s.txt:1:6: error: picture \"adv\\none.jpg\" is missing\n"},
        {"undecodable-file",
         [] {
             // The file begins with the Ogg signature "OggS" but holds no real stream, so it must
             // fail decoding rather than be reported as missing.
             Files f = scene("@@sound_n bad.ogg;@@end;");
             f.push_back({"adv/bad.ogg", "OggS but not really"});
             return f;
         }(),
         scene0,
         "adv\\s.txt:1:11: error: sound \"adv\\bad.ogg\" cannot be decoded: not an Ogg Vorbis or WAVE sound the game "
         "decodes\n"},
        {"bad-name-file",
         {{"adv/firstload0", std::string(120, 'a')}},
         scene0,
         "adv\\firstload0:1:1: error: the name is longer than the 99 bytes the game reads\n"},
        {"map-shape",
         {{"map/MAP0.txt", map_text() + "1,1\r\n"}},
         {"map/MAP0.txt"},
         "map\\MAP0.txt:22:1: error: a line past the 21 rows; the game ignores it\n"},
        {"map-cell",
         {{"map/MAP0.txt", map_text([](int(&m)[21][21]) { m[5][3] = 12; })}},
         {"map/MAP0.txt"},
         "map\\MAP0.txt:6:7: error: 12 is not a cell code (0 to 9)\n"},
        {"map-goal",
         {{"map/MAP0.txt", map_text([](int(&m)[21][21]) { m[2][10] = 1; })}},
         {"map/MAP0.txt"},
         "map\\MAP0.txt:1:1: error: the map has no goal cell (code 5)\n"},
        {"map-start",
         {{"map/MAP0.txt", map_text([](int(&m)[21][21]) { m[2][11] = 4; })}},
         {"map/MAP0.txt"},
         "map\\MAP0.txt:3:23: error: the player starts here, beside the goal, on a cell the player cannot stand on "
         "(code 4); it must be ground, water or stone (1, 2 or 3)\n"},
        {"map-imps",
         {{"map/MAP0.txt", map_text([](int(&m)[21][21]) { m[17][5] = m[19][5] = m[18][4] = m[18][6] = 4; })}},
         {"map/MAP0.txt"},
         "map\\MAP0.txt:19:11: error: this imp can never reach the goal\n"},
        {"map-open",
         {{"map/MAP0.txt", map_text([](int(&m)[21][21]) { m[0][7] = 3; })}},
         {"map/MAP0.txt"},
         "map\\MAP0.txt:1:15: error: the field is not closed: an imp can walk off the grid here; close it with trees\n"
         "map\\MAP0.txt:1:15: error: the field is not closed: the player can walk off the grid here; close it with "
         "trees\n"},
        {"settings",
         {{"map/setting/setting0.txt", std::string(good_settings).replace(4, 2, "0")}},
         {"map/setting/setting0.txt"},
         "map\\setting\\setting0.txt:2:1: error: a capture chance below 1 means always: an imp catches the player in "
         "the first frame in reach\n"},
        {"settings (count)",
         {{"map/setting/setting0.txt", "60\r\n40\r\n"}},
         {"map/setting/setting0.txt"},
         "map\\setting\\setting0.txt:3:1: error: the file has 2 settings; 15 expected (the rest keep the values of the "
         "stage played before)\n"},
        {"save-file",
         {{"save/save00.dat", std::string("\x0B\0\0\0", 4)}},
         {"save/save00.dat"},
         "save\\save00.dat:1:1: warning: the progress is 11; 0 to 10 expected\n"},
        {"outside-data", scene("@@lb ..\\..\\secret.jpg;@@end;"), scene0,
         "adv\\s.txt:1:6: error: @@lb: the background's file name \"adv\\..\\..\\secret.jpg\" leads outside the data "
         "folder; the game does not open it\n"},
        {"escaped", scene("@@lb a\x1B[2Jb.jpg;@@end;"), scene0,
         "adv\\s.txt:1:6: error: picture \"adv\\a\\x1B[2Jb.jpg\" is missing\n"},
        {"archive",
         {{"adv.kpz", "not an archive"}},
         {"adv.kpz"},
         "adv.kpz:1:1: error: not an archive the game opens (broken, or made with another key); the game reads the "
         "folder adv in its place\n"},
    };
}

TEST(Lint, EachKindOfFindingGivesItsLine) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.kind);
        DataFolder data;
        // Each case gets its own fresh DataFolder, so files from one case cannot affect another.
        for (const auto& [path, bytes] : c.files) data.put(path, bytes);
        const LintRun run = run_lint(data.path, c.arguments);
        EXPECT_EQ(run.output, c.expected);
        // The exit code is 1 exactly when an error line is expected. Warnings and notes alone
        // leave it 0.
        const bool errors = c.expected.find(": error: ") != std::string::npos;
        EXPECT_EQ(run.exit_code, errors ? 1 : 0) << run.error_output;
    }
}

TEST(Lint, WarningsFailOnlyUnderWerror) {
    DataFolder data;
    for (const auto& [path, bytes] : scene("@@lv bg.jpg;@@end;")) data.put(path, bytes);
    // The same unknown-command warning exits with 0 normally and with 1 under --werror.
    EXPECT_EQ(run_lint(data.path, {"adv/firstload0"}).exit_code, 0);
    EXPECT_EQ(run_lint(data.path, {"--werror", "adv/firstload0"}).exit_code, 1);
}

TEST(Lint, FilesMayBeNamedAsTheGameNamesThemOrByTheirPath) {
    DataFolder data;
    for (const auto& [path, bytes] : scene("@@lb none.jpg;@@end;")) data.put(path, bytes);
    const std::string expected = "adv\\s.txt:1:6: error: picture \"adv\\none.jpg\" is missing\n";
    // The game's backslash name relative to the data folder and the absolute filesystem path must
    // give identical output.
    EXPECT_EQ(run_lint(data.path, {"adv\\s.txt"}).output, expected);
    EXPECT_EQ(run_lint(data.path, {(data.path / "adv" / "s.txt").string()}).output, expected);
}

TEST(Lint, JsonGivesOneObjectPerFinding) {
    DataFolder data;
    for (const auto& [path, bytes] : scene("@@lv ab;@@lb none.jpg;@@end;")) data.put(path, bytes);
    // The error about the missing file makes the exit code 1 even though the first finding is a
    // warning.
    const LintRun run = run_lint(data.path, {"--json", "adv/firstload0"});
    EXPECT_EQ(run.exit_code, 1);
    std::istringstream lines(run.output);
    std::vector<nlohmann::json> objects;
    // Every output line must parse as JSON; a line that does not makes parse throw and fails the
    // test.
    for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(objects.size(), 2u) << run.output;
    const nlohmann::json first = {
        {"path", "adv\\s.txt"},
        {"line", 1},
        {"column", 1},
        {"severity", "warning"},
        {"kind", "unknown-command"},
        {"message", "\"@@lv\" is no command; the game shows it as text (did you mean \"@@lb\"?)"}};
    // The path is a field of its own and is not repeated in the message. The second finding's
    // column 14 follows because "@@lv ab;@@lb " is 13 bytes, so "none.jpg" starts at byte 14.
    EXPECT_EQ(objects[0], first);
    EXPECT_EQ(objects[1]["severity"], "error");
    EXPECT_EQ(objects[1]["kind"], "missing-file");
    EXPECT_EQ(objects[1]["line"], 1);
    EXPECT_EQ(objects[1]["column"], 14);
}

TEST(Lint, BadUseExitsWith2) {
    DataFolder data;
    // An unknown option, a missing data folder, a name that is no data file and a path outside the
    // data folder each exit with 2.
    EXPECT_EQ(run_lint(data.path, {"--no-such-option"}).exit_code, 2);
    EXPECT_EQ(run_lint(data.path / "missing", {}).exit_code, 2);
    EXPECT_EQ(run_lint(data.path, {"notes.doc"}).exit_code, 2);
    EXPECT_EQ(run_lint(data.path, {"/elsewhere/adv/s.txt"}).exit_code, 2);
}

TEST(Lint, AnArchiveWithNamesThatDifferOnlyInCaseAndAFolderBesideIt) {
    DataFolder data;
    // Two names that differ only in case are packed into gra.kpz, with a loose gra folder beside
    // it.
    data.put("src/Title.png", "one");
    data.put("src/title.png", "two");
    data.put("gra/x.png", "loose");
    // The command packs src into gra.kpz; both streams go to /dev/null and only the status is
    // checked.
    const std::string command = std::string("'") + QUILLONDRA_KPZ + "' pack '" + (data.path / "src").string() + "' '" +
                                (data.path / "gra.kpz").string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const LintRun run = run_lint(data.path, {"gra.kpz"});
    EXPECT_NE(run.output.find(": warning: the folder gra is ignored: gra.kpz takes its place\n"), std::string::npos)
        << run.output;
    // The linter must warn that the folder is ignored because the archive replaces it, and report
    // the case clash as an error, which makes the exit code 1.
    EXPECT_NE(run.output.find(": error: in gra.kpz this name differs from \""), std::string::npos) << run.output;
    EXPECT_EQ(run.exit_code, 1);
}

// Scripts, maps and settings put together from pieces of commands, numbers and
// stray bytes: whatever they hold, the linter finishes with a report.
TEST(Lint, NeverFailsOnScrambledInput) {
    // Pieces of commands, separators, numbers and stray bytes, including lone and invalid lead
    // bytes, joined at random into scripts.
    static const char* const pieces[] = {
        "@@",
        "@@if ",
        "flag",
        "data",
        "==",
        "<",
        "{",
        "}",
        "@@}",
        "@@mn ",
        ",",
        ";",
        ";;",
        "@@go ",
        "@@*",
        "a",
        "b",
        "@@ls ",
        "s1.txt",
        "@@re_scr ",
        "s2.txt",
        "@@end",
        "@@cr",
        "@@cp",
        "@@fs_l",
        "@@fdr ",
        "@@fgc ",
        "@@cw_bc ",
        "@@bg_anime ",
        "@@char_anime_fr ",
        "@@move_bl ",
        "-3",
        "999999999999",
        "0",
        "7",
        "\x82\xA0",
        "\x82",
        "\xFF",
        "\xFD",
        " ",
        "\r\n",
        "//",
        "/",
        "@@ds ",
        "=",
        "+",
        "-",
        "@@lv",
        "@@tw ",
        "@@ts ",
        "@@fc ",
        "@@lb ",
        "bg\\x.jpg",
        "@@sound_l ",
        "@@bgm_start ",
        "@@w7",
        "@@l_face ",
    };
    uint64_t seed = 12345;
    // A linear congruential step with a fixed start, so every run builds the same scrambled
    // inputs. It returns bits 33 to 63 of the state.
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(seed >> 33);
    };
    for (int round = 0; round < 3; ++round) {
        DataFolder data;
        std::vector<std::string> names;
        for (int scene = 0; scene < 10; ++scene) {
            std::string script;
            // Each script gets between 20 and 419 pieces.
            const int count = 20 + static_cast<int>(next() % 400);
            for (int k = 0; k < count; ++k) script += pieces[next() % (sizeof pieces / sizeof pieces[0])];
            const std::string name = "r" + std::to_string(scene) + ".txt";
            // Ten scenes, firstload0 to firstload9, each naming its own r<k>.txt.
            data.put("adv/firstload" + std::to_string(scene), name);
            data.put("adv/" + name, script);
            names.push_back("adv/firstload" + std::to_string(scene));
        }
        // s1.txt and s2.txt refer to each other, and the pieces include @@ls and @@re_scr with
        // these names, so scripts can form chains and cycles.
        data.put("adv/s1.txt", "@@go a;@@*a;@@ls s2.txt;");
        data.put("adv/s2.txt", "@@re_scr s1.txt;");
        std::string map, settings;
        // Map text is 600 characters drawn from 18, three of which are commas; the settings text
        // is 80 characters drawn from 15.
        for (int k = 0; k < 600; ++k) map += ",,,0123456789-.x\r\n"[next() % 18];
        for (int k = 0; k < 80; ++k) settings += "0123456789-.e\r\n"[next() % 15];
        data.put("map/MAP0.txt", map);
        data.put("map/setting/setting0.txt", settings);
        names.push_back("map/MAP0.txt");
        names.push_back("map/setting/setting0.txt");
        const LintRun run = run_lint(data.path, names);
        // Only 0 or 1 are accepted. Exit code 2, or any other status, fails the test.
        EXPECT_TRUE(run.exit_code == 0 || run.exit_code == 1) << run.exit_code << run.error_output;
        // Each run must also put a line with the tool's name prefix on its error stream.
        EXPECT_NE(run.error_output.find("quillondra-lint: "), std::string::npos);
    }
}

TEST(Lint, TheSampleDataLintsCleanLooseAndPacked) {
    const fs::path sample = QUILLONDRA_SAMPLE_DATA;
    if (!fs::is_directory(sample)) GTEST_SKIP() << "no sample data at " << sample;
    // Loose sample data must produce no output at all, even with warnings treated as errors.
    const LintRun loose = run_lint(sample, {"--werror"});
    EXPECT_EQ(loose.exit_code, 0) << loose.output;
    EXPECT_EQ(loose.output, "");

    DataFolder packed;
    // The same sample folders are packed into archives that stand alone in a new DataFolder and
    // are linted again, with the same expectation of silence.
    for (const char* folder : {"gra", "sound", "map", "adv"}) {
        const std::string command = std::string("'") + QUILLONDRA_KPZ + "' pack '" + (sample / folder).string() +
                                    "' '" + (packed.path / (std::string(folder) + ".kpz")).string() + "' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << folder;
    }
    const LintRun run = run_lint(packed.path, {"--werror"});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

}  // namespace
