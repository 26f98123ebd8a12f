// Script files, name files and the start of a scene, read from a scratch data folder.
#include "story/engine/script_loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/data_files.h"
#include "story/engine/story_start.h"
#include "tests/story/story_test_support.h"
#include "tests/support/scratch_folder.h"
#include "story/engine/story_state.h"

namespace {

using namespace story_test;

// Each test runs in its own scratch folder with a freshly reset engine; TearDown closes every open
// data file before the base class removes the folder.
class ScriptLoader : public scratch::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        reset_story_engine();
    }
    void TearDown() override {
        close_all_data_files();
        ScratchFolderTest::TearDown();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the saved settings
    // come back only once the test is over.
    PlatformDrawGuard draw_guard_;  // a scene start sets the colour key and brightness

    // Loads adv/<name> holding the bytes; returns the kept bytes.
    std::string load(const std::string& bytes) {
        // Every call writes the same file, so each load replaces the last; on disk the path uses
        // "/", while the loader is given the "\\" form the scripts use.
        put_file("adv/s.txt", bytes);
        const int32_t length = load_script_file("adv\\s.txt");
        // The byte at the returned length must be the terminator, even for an empty file where the
        // length is 0.
        EXPECT_EQ(script_byte(length), 0);
        // Built from the returned length rather than up to a terminator, so the comparison covers
        // exactly the kept bytes.
        return std::string(reinterpret_cast<const char*>(story_state.script_state.script_text),
                           static_cast<size_t>(length));
    }
};

// Line ends are removed before comments are found, so "ab/\r\n/cd" still forms "//" and loses
// "cd". A comment drops everything up to and including its line end, a lone "/" is kept, and 0xFF
// ends the file. Double-byte pairs pass through unchanged.
TEST_F(ScriptLoader, LineEndsCommentsAndTheEndByteFollowTheFileRules) {
    struct Case {
        const char* name;
        std::string file;
        std::string kept;
    } cases[] = {
        {"CR LF", "ab\r\ncd\r\n", "abcd"},
        {"LF", "ab\ncd\n", "abcd"},
        {"comment", "text // a remark\nmore", "text more"},
        {"comment to the end", "ab//cd", "ab"},
        {"slash across lines", "ab/\r\n/cd\r\nef", "abef"},
        {"single slash", "a/b\n/c", "a/b/c"},
        {"three slashes", "a///b\nc", "ac"},
        {"0xFF ends",
         "ab\xFF"
         "cd",
         "ab"},
        {"only comments", "// one\r\n//two\n\n", ""},
        {"empty", "", ""},
        {"double-byte text", "\x82\xA0\x82\xA2@@cr\r\n", "\x82\xA0\x82\xA2@@cr"},
    };
    for (const Case& c : cases) EXPECT_EQ(load(c.file), c.kept) << c.name;
}

// The "// speed" comment goes, leaving "@@ts 2;", and the space after "@@end" stays in both forms.
TEST_F(ScriptLoader, CrLfAndLfScriptsLoadToIdenticalBuffers) {
    const std::string lines[] = {"\x82\xA0\x82\xA2@@cr", "@@ts 2;// speed", "\x82\xA4@@pl", "@@end "};
    std::string crlf, lf;
    for (const std::string& l : lines) {
        crlf += l + "\r\n";
        lf += l + "\n";
    }
    const std::string a = load(crlf);
    const std::string b = load(lf);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, "\x82\xA0\x82\xA2@@cr@@ts 2;\x82\xA4@@pl@@end ");
}

// 60000 bytes keep 49999, with the terminator at index 49999. In the second load the 30000 line
// ends and the trailing comment are dropped before counting, so all 49999 'b's fit.
TEST_F(ScriptLoader, ALongScriptIsCutAt49999KeptBytes) {
    const std::string kept = load(std::string(60000, 'a'));
    EXPECT_EQ(kept.size(), 49999u);
    EXPECT_EQ(story_state.script_state.script_text[49999], 0);
    // Comments and line ends do not count toward the limit.
    EXPECT_EQ(load(std::string(30000, '\n') + std::string(49999, 'b') + "//x").size(), 49999u);
}

TEST_F(ScriptLoader, AMissingFileLeavesTheBufferAsItWas) {
    load("keep me");
    EXPECT_EQ(load_script_file("adv\\missing.txt"), 0);
    // Read up to the terminator, so this also shows that the terminator after "keep me" was left
    // in place.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(story_state.script_state.script_text)), "keep me");
}

// A line end inside the name is removed, so "sc\nene.txt" reads as "scene.txt"; 150 bytes keep 99,
// and the length matches the text in each case. A missing file gives length 0.
TEST_F(ScriptLoader, NameFilesDropLineEndsStopAt0xFFAndKeep99Bytes) {
    struct Case {
        std::string file;
        std::string name;
    } cases[] = {
        {"s0.txt", "s0.txt"},
        {"s0.txt\r\n", "s0.txt"},
        {"sc\nene.txt\xFFjunk", "scene.txt"},
        {std::string(150, 'n'), std::string(99, 'n')},
        {"", ""},
    };
    for (const Case& c : cases) {
        put_file("adv/firstload3", c.file);
        const AssetName name = read_name_file("adv\\firstload3");
        EXPECT_EQ(std::string(name.text), c.name);
        EXPECT_EQ(name.length, static_cast<int32_t>(c.name.size()));
    }
    EXPECT_EQ(read_name_file("adv\\nothing").length, 0);
}

// "adv\\" is put in front; given 200 bytes, the path is cut to 99 characters, prefix included.
TEST_F(ScriptLoader, AssetPathsAreCutToTheirBuffer) {
    char path[path_capacity];
    make_asset_path("bg\\a.png", path);
    EXPECT_STREQ(path, "adv\\bg\\a.png");
    make_asset_path(std::string(200, 'x').c_str(), path);
    EXPECT_EQ(std::strlen(path), 99u);
}

// Story 7 takes its script name from adv\firstload7, while -7 takes it from adv\set\gly\g_load7
// and sets gallery_replay; both store 7. The lengths 5 and 8 are those of "scene" and "gallery!".
TEST_F(ScriptLoader, StartStoryUsesTheSceneOrTheGalleryNameFile) {
    put_file("adv/firstload7", "scene7.txt");
    put_file("adv/set/gly/g_load7", "gallery7.txt");
    put_file("adv/scene7.txt", "scene");
    put_file("adv/gallery7.txt", "gallery!");
    start_story(7);
    EXPECT_EQ(story_state.story_number, 7);
    EXPECT_FALSE(story_state.gallery_replay);
    EXPECT_EQ(story_state.script_state.script_length, 5);
    // Cleared between the starts so that the terminator-based check below sees only the gallery
    // script.
    clear_script_text();
    start_story(-7);
    EXPECT_EQ(story_state.story_number, 7);
    EXPECT_TRUE(story_state.gallery_replay);
    EXPECT_EQ(story_state.script_state.script_length, 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(story_state.script_state.script_text)), "gallery!");
}

// start_story puts the position, result, text page, bar mode and waits back to their scene-start
// values (font size 16, red 255), but script_flags keep their values.
TEST_F(ScriptLoader, StartStoryResetsTheSceneState) {
    put_file("adv/firstload1", "s.txt");
    put_file("adv/s.txt", "ab");
    story_state.script_state.script_pos = 40;
    story_state.script_state.story_result = 4;
    story_state.text_page.text_cursor = 88;
    story_state.text_page.font_size = 28;
    story_state.text_page.text_speed = 9;
    story_state.text_page.text_red = 3;
    story_state.bar_mode = 2;
    story_state.click_wait = true;
    story_state.timed_wait_active = true;
    story_state.timed_wait_start = 1234;
    story_state.script_flags[4] = 6;  // the variables outlive the scene
    start_story(1);
    EXPECT_EQ(story_state.script_state.script_pos, 0);
    EXPECT_EQ(story_state.script_state.story_result, 0);
    EXPECT_EQ(story_state.text_page.text_cursor, 0);
    EXPECT_EQ(story_state.text_page.font_size, 16);
    EXPECT_EQ(story_state.text_page.text_speed, 0);
    EXPECT_EQ(story_state.text_page.text_red, 255);
    EXPECT_EQ(story_state.bar_mode, 0);
    EXPECT_FALSE(story_state.click_wait);
    EXPECT_FALSE(story_state.timed_wait_active);
    EXPECT_EQ(story_state.timed_wait_start, 0);
    EXPECT_EQ(story_state.script_flags[4], 6);
    EXPECT_EQ(story_state.script_state.script_length, 2);
}

// With no name file the script is empty; the first step finds nothing to run and waits for a click
// without setting a result.
TEST_F(ScriptLoader, AMissingScriptGivesAnEmptySceneThatWaits) {
    start_story(5);
    EXPECT_EQ(story_state.script_state.script_length, 0);
    step();
    EXPECT_TRUE(story_state.click_wait);
    EXPECT_EQ(story_state.script_state.story_result, 0);
}

// kana(10) is 20 bytes and "@@ls short.txt;" is 15, so after ten reveals the command is at 20. The
// new 11-byte script is written over the start of the buffer, leaving its terminator at 11 and the
// old bytes from 12 on.
TEST_F(ScriptLoader, LoadingTheNextScriptKeepsTheOldRemainderAndReplacingClearsIt) {
    put_file("adv/short.txt", "\x82\xA0@@go far;");
    put_file("adv/other.txt", "\x82\xA2");
    const std::string long_script = kana(10) + "@@ls short.txt;" + kana(20) + "@@*far;" + kana(5);
    set_script(long_script);
    steps(10);
    step();  // "ls" uses the turn: the new script's text starts at the next step
    EXPECT_EQ(story_state.script_state.script_pos, 0);
    EXPECT_EQ(story_state.script_state.script_length, 11);
    EXPECT_EQ(script_byte(11), 0);
    EXPECT_EQ(script_byte(12), static_cast<uint8_t>(long_script[12]));  // the old script's remainder
    step();
    step();  // "go far" finds the label behind the end of the new script...
    // "*far;" starts at 20 + 15 + 40 + 2 = 77, so label_end is 82 and the position after one kana
    // is 84, well past the length of 11.
    const int32_t label_end = static_cast<int32_t>(long_script.find("*far;")) + 5;
    EXPECT_EQ(story_state.script_state.script_pos, label_end + 2);  // ...and reveals what follows it
    EXPECT_GT(label_end, story_state.script_state.script_length);
    step();
    EXPECT_TRUE(story_state.click_wait);  // beyond the length: the script is exhausted

    // "re_scr" clears the whole buffer before loading: byte 12, which "ls" left alone, is 0
    // afterwards.
    set_script(long_script + "@@re_scr other.txt;");
    story_state.script_state.script_pos = static_cast<int32_t>(long_script.size());
    step();  // "re_scr" is instant: the new script's first character comes at once
    EXPECT_EQ(story_state.script_state.script_length, 2);
    EXPECT_EQ(story_state.script_state.script_pos, 2);
    EXPECT_EQ(script_byte(12), 0);
}

// A double click lets one run_script call keep revealing, through "ls" into next.txt, until "lb".
// Cursor 18 is nine characters of two cells each; position 19 is 12 kana bytes plus the 7 of "@@lb
// x;".
TEST_F(ScriptLoader, FastForwardGoesOnThroughTheNextScript) {
    put_file("adv/next.txt", kana(6) + "@@lb x;" + kana(4));
    set_script(kana(3) + "@@ls next.txt;");
    double_click();
    run_script();
    EXPECT_EQ(story_state.text_page.text_cursor, 18);  // 3 + 6 characters, stopped by "lb"
    EXPECT_EQ(story_state.script_state.script_pos, 19);
}

}  // namespace
