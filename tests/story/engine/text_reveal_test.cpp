// Text of UTF-8 scripts: whole characters into the cells, code page 932's
// characters with its bytes, others by their width; single-byte letters never
// throw the text out of step.
#include "story/engine/text_reveal.h"

#include <gtest/gtest.h>

#include <string>

#include "story/engine/story_state.h"
#include "tests/story/story_test_support.h"

namespace {

using namespace story_test;

class Utf8Reveal : public ::testing::Test {
protected:
    void SetUp() override { reset_story_engine(); }

    void set_utf8_script(const std::string& bytes) {
        set_script(bytes);
        story_state.script_state.utf8 = true;
    }
    const TextCell& cell(int k) const { return story_state.text_page.text_cells[k]; }
};

struct RevealCase {
    const char* what;
    std::string script;
    std::string cells;           // the codes of the first cells
    std::u32string unicode;      // the code points of the first cells
    int32_t pos_after_one_turn;  // bytes taken by the first text turn
};

TEST_F(Utf8Reveal, EachTurnFillsOneCharacterPlaceAsTheTableSays) {
    const RevealCase cases[] = {
        // "あ" is 82 A0 in code page 932: its two cells and bytes, as in Shift-JIS.
        {"a kana", "\xE3\x81\x82", "\x82\xA0", {0x3042, 0}, 3},
        // Two letters share a place, as a Shift-JIS pair does.
        {"two letters", "AB", "AB", {'A', 'B'}, 2},
        // A letter before a kana has its place to itself: the kana stays whole.
        {"a letter before a kana", "A\xE3\x81\x82", std::string("A\0", 2), {'A', 0}, 1},
        // A letter before a command has its place to itself: the command runs.
        {"a letter before a command", "A@@cr", std::string("A\0", 2), {'A', 0}, 1},
        // An emoji (wide, not in code page 932) takes both cells of a place.
        {"an emoji", "\xF0\x9F\x98\x80", std::string("\xFF\0", 2), {0x1F600, 0}, 4},
        // A Latin letter code page 932 lacks is one cell and pairs with a letter.
        {"an accented letter", "\xC3\xA9x", "\xFFx", {0xE9, 'x'}, 3},
        // A byte that is no UTF-8 character is one cell of U+FFFD.
        {"a stray byte", "\xFE!", "\xFF!", {0xFFFD, '!'}, 2},
    };
    for (const RevealCase& c : cases) {
        SCOPED_TRACE(c.what);
        reset_story_engine();
        set_utf8_script(c.script + "\xE3\x81\x84");
        step();
        EXPECT_EQ(story_state.script_state.script_pos, c.pos_after_one_turn);
        EXPECT_EQ(story_state.text_page.text_cursor, 2);
        EXPECT_EQ(cell(0).code, static_cast<uint8_t>(c.cells[0]));
        EXPECT_EQ(cell(1).code, static_cast<uint8_t>(c.cells[1]));
        EXPECT_EQ(cell(0).unicode, c.unicode[0]);
        EXPECT_EQ(cell(1).unicode, c.unicode[1]);
    }
}

TEST_F(Utf8Reveal, LettersNeverThrowTheTextOutOfStep) {
    // "Aあ@@crい": in Shift-JIS the lone "A" would take the first byte of "あ".
    set_utf8_script("A\xE3\x81\x82@@cr\xE3\x81\x84");
    steps(3);
    EXPECT_EQ(page_character_utf8(0), "A");
    EXPECT_EQ(page_character_utf8(1), "\xE3\x81\x82");
    EXPECT_EQ(story_state.text_page.text_cells[2 * 35].code, 0x82);  // "い" starts the second line
    EXPECT_EQ(story_state.text_page.text_cells[2 * 35 + 1].code, 0xA2);
}

TEST_F(Utf8Reveal, APlaceHoldsACharacterOutsideCodePage932OnlyWhenOneIsThere) {
    set_utf8_script("AB\xF0\x9F\x98\x80");
    steps(2);
    EXPECT_FALSE(page_character_outside_cp932(0));
    EXPECT_TRUE(page_character_outside_cp932(1));
    EXPECT_EQ(page_character_utf8(1), "\xF0\x9F\x98\x80");
}

TEST_F(Utf8Reveal, ConditionsLookForBracesByteByByte) {
    // "ぽ" is E3 81 BD in UTF-8: read two bytes at a time as in Shift-JIS, the
    // "}" after it would be passed over.
    set_utf8_script("@@if flag1==1{\xE3\x81\xBD@@}\xE3\x81\x82");
    step();
    EXPECT_EQ(page_character_utf8(0), "\xE3\x81\x82");
}

TEST_F(Utf8Reveal, FileNamesOfAUtf8ScriptNameTheFilesTheShiftJisOnesName) {
    set_utf8_script("\xE6\xA3\xAE.png;");
    const AssetName name = cp932_name(AssetName{"\xE6\xA3\xAE.png", 7});
    EXPECT_EQ(std::string(name.text, static_cast<size_t>(name.length)), "\x90\x58.png");
    // A name with a character code page 932 lacks is kept as written.
    const AssetName kept = cp932_name(AssetName{"\xF0\x9F\x98\x80.png", 8});
    EXPECT_EQ(std::string(kept.text, static_cast<size_t>(kept.length)), "\xF0\x9F\x98\x80.png");
}

}  // namespace
