// No script, however malformed, crashes the interpreter, reads or writes
// outside its buffers, or holds a call for good.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "story/engine/script_loader.h"
#include "tests/story/story_test_support.h"
#include "tests/support/scratch_folder.h"
#include "story/engine/story_state.h"

namespace {

using namespace story_test;

// The scratch folder gives the script commands that load files ("ls ", "re_scr ") real files to
// find.
class ScriptMalformed : public scratch::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        reset_story_engine();
        // The fragments "a.txt" and "a" can name this file, and self.txt names itself, so "re_scr"
        // can reload the same script again and again.
        put_file("adv/a.txt", "@@go a;@@ls a.txt;\x82\xA0");
        put_file("adv/self.txt", "@@re_scr self.txt;");
    }
    void TearDown() override {
        // Data files are closed and the engine reset before the base TearDown removes the scratch
        // folder underneath them.
        close_all_data_files();
        reset_story_engine();
        ScratchFolderTest::TearDown();
    }

    // Runs calls with varied reader input and checks the engine's invariants after each.
    static void run_calls(std::mt19937& random, int calls) {
        // An ASSERT failure here returns only from this helper, so callers check HasFatalFailure
        // after each call.
        for (int i = 0; i < calls; ++i) {
            no_input();
            // r falls in 0..7, giving a click, a double click and a pad click one chance in eight
            // each; the other five leave no input.
            const unsigned r = random() % 8;
            if (r == 0) click();
            if (r == 1) double_click();
            if (r == 2) story_state.story_input.pad_click = 1;
            // The mouse coordinates stay within 640 by 400.
            story_state.story_input.story_mouse_x = static_cast<int>(random() % 640);
            story_state.story_input.story_mouse_y = static_cast<int>(random() % 400);
            run_script();
            // The invariants are checked after every call: script_pos may run up to 2000 bytes
            // past script_capacity but no further, script_length stays within script_max_length,
            // the text cursor is non-negative and even, and the font size is 12, 16 or 28.
            ASSERT_GE(story_state.script_state.script_pos, 0);
            ASSERT_LE(story_state.script_state.script_pos, script_capacity + 2000);
            ASSERT_GE(story_state.script_state.script_length, 0);
            ASSERT_LE(story_state.script_state.script_length, script_max_length);
            ASSERT_GE(story_state.text_page.text_cursor, 0);
            ASSERT_EQ(story_state.text_page.text_cursor % 2, 0);
            ASSERT_TRUE(story_state.text_page.font_size == 12 || story_state.text_page.font_size == 16 ||
                        story_state.text_page.font_size == 28);
            // A nonzero story_result means the story has ended, so further calls would test
            // nothing new.
            if (story_state.script_state.story_result != 0) return;
        }
    }
};

TEST_F(ScriptMalformed, RandomBytesAndCommandFragmentsNeverBreakTheInterpreter) {
    // Repeating "@@" three times makes command markers more frequent among the picks.
    static const char* const fragments[] = {
        "@@",       "@@",
        "@@",       "cr",
        "cp",       "ts ",
        "tw ",      "pl",
        "fs_s",     "fs_l",
        "fc ",      "ls ",
        "lb ",      "lc_bc ",
        "cw_fr ",   "go ",
        "mn ",      "ds ",
        "if ",      "w2",
        "bg_anime", "char_anime_fl ",
        "move_br ", "or_fc ",
        "l_face ",  "re_scr ",
        "fgc ",     "fdr ",
        "fgd ",     "end",
        "*",        "}",
        "{",        ";",
        ",",        "=",
        "==",       "<",
        ">",        "!=",
        "+",        "-",
        "flag",     "data",
        "DATA",     "9",
        "12",       "999",
        "1000",     "4294967296",
        "a.txt",    "a",
        "\x82\xA0", "\x83\x7D",
        "\x83\x7B", "\xFF",
        "\0",       "bar_off",
        "bar_on",   "star_off",
        "bgm_stop",
    };
    // The fixed seed makes every run draw the same scripts, so a failure repeats.
    std::mt19937 random(20240601);
    for (int round = 0; round < 300; ++round) {
        std::string script;
        // Each script has 1 to 300 pieces.
        const int pieces = 1 + static_cast<int>(random() % 300);
        for (int i = 0; i < pieces; ++i) {
            // About a third of the pieces are a single random byte from 0 to 255, NUL included.
            if (random() % 3 == 0) {
                script += static_cast<char>(random() % 256);
            } else {
                const char* f = fragments[random() % (sizeof fragments / sizeof fragments[0])];
                // std::string(f) of the "\0" entry would be empty, so a single NUL byte is
                // appended explicitly.
                script += f[0] == 0 ? std::string(1, '\0') : std::string(f);
            }
        }
        reset_story_engine();
        set_script(script);
        run_calls(random, 200);
        // This stops at the first failing script instead of piling up more failures.
        if (HasFatalFailure()) return;
    }
}

TEST_F(ScriptMalformed, PathologicalScriptsEndEveryCall) {
    // Most scripts approach 50000 bytes, so each command parser runs to the end of the buffer with
    // no terminator in sight.
    const std::vector<std::string> scripts = {
        "@@go " + std::string(300, 'a'),    // a label name without ";"
        "@@ls " + std::string(49990, 'x'),  // a file name running to the end
        "@@mn " + std::string(49990, 'x'),  // choices without "," or ";"
        "@@mn a," + std::string(49990, 'x'),
        "@@ts 99999999999999999999999999999999999999;" + kana(300),  // a huge number
        "@@ts 2147483647;" + kana(300),                              // the longest delay there is
        "@@ts 2147483648;" + kana(300),                              // a negative delay
        "AB@@*loop;@@go loop;",                                      // a label that jumps to itself
        "@@*" + std::string(49990, '*'),
        std::string(49999, '@'),  // nothing but markers
        [] {
            std::string s;
            while (s.size() < 49990) s += "@@cr";
            return s;
        }(),  // line breaks far past the page
        [] {
            std::string s;
            while (s.size() < 49990) s += "@@fs_l@@cr@@cr@@cr";
            return s;
        }(),
        "@@if " + std::string(2000, '('),  // a condition without brackets
        "@@if flag5" + std::string(200, '=') + "{",
        "@@if \x82" + std::string(3000, '\x82'),  // lead bytes only
        "@@ds " + std::string(49990, '9'),
        "@@ds flag" + std::string(400, '9') + "=data" + std::string(400, '9') + "-" + std::string(400, '9') + ";",
        "@@fgc 9999999999 1 a.png;@@fdr 4294967295 data99999 1 2 3 4 5 6 7 @@fgd 10 ",
        "@@fc 999999;999999;999999;" + kana(10),
        "@@tw 4294967295;",
        "@@bg_anime" + std::string(49990, 'z'),
        "@@move_bc 99999999999999999999;-99999999999999999999;1e999;",
        "@@re_scr self.txt;",  // a script that loads itself over and over
        "@@cw_bc",
        std::string(49997, 'x') + "@@",
    };
    // The seed fixes the input sequence that run_calls draws for these scripts.
    std::mt19937 random(7);
    for (const std::string& s : scripts) {
        reset_story_engine();
        set_script(s);
        // Forty calls per script are enough to show that none holds a call for good.
        run_calls(random, 40);
        if (HasFatalFailure()) return;
    }
}

TEST_F(ScriptMalformed, RandomFilesLoadWithinTheBuffer) {
    std::mt19937 random(99);
    for (int round = 0; round < 50; ++round) {
        // Lengths run from 0 to 69999 bytes, so some files exceed script_max_length and must be
        // cut.
        std::string bytes(static_cast<size_t>(random() % 70000), '\0');
        for (char& b : bytes) {
            const unsigned r = random() % 10;
            // Slashes and line breaks are each weighted one in ten; random() % 255 gives 0 to 254,
            // so the byte 255 never appears.
            b = static_cast<char>(r == 0 ? '/' : r == 1 ? '\n' : r == 2 ? '\r' : random() % 255);
        }
        put_file("adv/r.txt", bytes);
        // The file is written as "adv/r.txt" and loaded as "adv\\r.txt", so the loader must accept
        // backslash paths.
        const int32_t length = load_script_file("adv\\r.txt");
        ASSERT_GE(length, 0);
        ASSERT_LE(length, script_max_length);
        // A zero byte must follow the loaded text.
        ASSERT_EQ(script_byte(length), 0);
        // The loader drops every CR and LF from the loaded text.
        for (int32_t i = 0; i < length; ++i) {
            ASSERT_NE(script_byte(i), '\n');
            ASSERT_NE(script_byte(i), '\r');
        }
    }
}

}  // namespace
