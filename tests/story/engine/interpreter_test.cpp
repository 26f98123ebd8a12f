// The interpreter's step: text reveal, page wait, the text and flow commands
// and fast-forward, with scripts put straight into the buffer.
#include "story/engine/interpreter.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/story/story_test_support.h"
#include "story/engine/story_state.h"

namespace {

using namespace story_test;

// Every test starts from a freshly reset story engine.
class ScriptInterpreter : public ::testing::Test {
protected:
    void SetUp() override { reset_story_engine(); }
};

// At the default size a page holds 140 two-byte characters, 280 cells. The 141st step reveals
// nothing and sets click_wait. A click clears the page. The next character starts at cell 0 with
// size 16 and red 255.
TEST_F(ScriptInterpreter, ANormalPageFillsIn140StepsAndTheNextWaitsForTheReader) {
    set_script(kana(150) + "\x82\xA2");
    steps(140);
    EXPECT_EQ(story_state.text_page.text_cursor, 280);
    EXPECT_EQ(story_state.script_state.script_pos, 280);
    EXPECT_FALSE(story_state.click_wait);
    step();  // the 141st step: the page is full
    EXPECT_EQ(story_state.text_page.text_cursor, 280);
    EXPECT_EQ(story_state.script_state.script_pos, 280);
    EXPECT_TRUE(story_state.click_wait);
    steps(5);  // without a click nothing happens
    EXPECT_EQ(story_state.script_state.script_pos, 280);
    click();
    run_script();  // the click clears the page; the next step goes on
    EXPECT_EQ(story_state.text_page.text_cursor, 0);
    EXPECT_EQ(page_text(), "");
    step();
    EXPECT_EQ(story_state.text_page.text_cursor, 2);
    EXPECT_EQ(story_state.text_page.text_cells[0].code, 0x82);
    EXPECT_EQ(story_state.text_page.text_cells[0].size, 16);
    EXPECT_EQ(story_state.text_page.text_cells[0].red, 255);
    EXPECT_FALSE(story_state.click_wait);
}

// A line is 70 cells at this size. @@cr always moves to the next line start. When the cursor is
// already at a line start, as at cell 0 or after 35 characters at cell 70, the next character
// lands a whole line further on.
TEST_F(ScriptInterpreter, ANewLineAtALineStartLeavesAWholeEmptyLine) {
    struct Case {
        std::string script;
        int cell_of_next;  // where the character after the line breaks lands
        int characters;    // characters on the page by then
    } cases[] = {
        {"@@cr" + kana(1), 70, 1},
        {kana(3) + "@@cr" + kana(1), 70, 4},
        {kana(35) + "@@cr" + kana(1), 140, 36},  // already at the start of line 2
        {"@@cr@@cr" + kana(1), 140, 1},
    };
    for (const Case& c : cases) {
        reset_story_engine();
        set_script(c.script);
        // Steps until the target cell holds a character; 60 steps is only a cap.
        for (int i = 0; i < 60 && story_state.text_page.text_cells[c.cell_of_next].code == 0; ++i) step();
        EXPECT_EQ(story_state.text_page.text_cursor, c.cell_of_next + 2) << c.characters;
        EXPECT_EQ(page_text(), kana(c.characters));
    }
}

// The step that runs ts also reveals the first character after it, so the page shows one
// character.
TEST_F(ScriptInterpreter, KeywordsMatchInAnyLetterCase) {
    for (const std::string keyword : {"ts", "TS", "tS", "Ts"}) {
        reset_story_engine();
        set_script("@@" + keyword + " 3;" + kana(2));
        step();
        EXPECT_EQ(story_state.text_page.text_speed, 3) << keyword;
        EXPECT_EQ(page_text(), kana(1)) << keyword;
    }
}

// The "@@" is dropped and the unknown letters are shown as page text in that step; the following
// character needs another step.
TEST_F(ScriptInterpreter, AnUnknownKeywordIsRevealedAsText) {
    set_script("@@xy" + kana(1));
    step();
    EXPECT_EQ(story_state.script_state.script_pos, 4);
    EXPECT_EQ(page_text(), "xy");
    step();
    EXPECT_EQ(page_text(), "xy" + kana(1));
}

TEST_F(ScriptInterpreter, KeywordsAreTestedOnceInTableOrderAtTheMovingPosition) {
    // "ts" comes after "cr" in the table, so it runs in the same pass...
    set_script("@@crts 5;" + kana(1));
    step();
    EXPECT_EQ(story_state.text_page.text_speed, 5);
    EXPECT_EQ(story_state.text_page.text_cursor, 72);
    // ...but "cr" after "ts" is not tested again: its letters are text.
    reset_story_engine();
    set_script("@@ts 5;cr" + kana(1));
    step();
    EXPECT_EQ(story_state.text_page.text_speed, 5);
    EXPECT_EQ(page_text(), "cr");
}

// With speed 2, one character is revealed every 3 steps, starting in the first step.
TEST_F(ScriptInterpreter, TextSpeedRevealsOneCharacterEverySpeedPlusOneSteps) {
    set_script("@@ts 2;" + kana(4));
    std::string cursors;
    for (int i = 0; i < 10; ++i) {
        step();
        cursors += std::to_string(story_state.text_page.text_cursor) + " ";
    }
    EXPECT_EQ(cursors, "2 2 2 4 4 4 6 6 6 8 ");
}

TEST_F(ScriptInterpreter, ACommandThatUsesTheTurnCountsTheDelayDownWithoutRevealing) {
    set_script("@@ts 1;" + kana(1) + "@@sound_n a.ogg;" + kana(2));
    step();  // "ts", then the first character
    EXPECT_EQ(story_state.text_page.text_cursor, 2);
    step();  // the sound command uses the turn; the delay falls to 0
    EXPECT_EQ(story_state.text_page.text_cursor, 2);
    EXPECT_EQ(story_state.text_page.text_delay, 0);
    step();
    EXPECT_EQ(story_state.text_page.text_cursor, 4);
}

// fc stores 300 as given, but the cells keep only its low byte: 300 - 256 = 44. The colour applies
// to both cells of the next character, and the character revealed before fc keeps red 255.
TEST_F(ScriptInterpreter, TextColourAppliesToLaterCharactersWithTheLowByteKept) {
    set_script(kana(1) + "@@fc 300;2;3;" + kana(1));
    steps(2);
    EXPECT_EQ(story_state.text_page.text_red, 300);
    EXPECT_EQ(story_state.text_page.text_cells[0].red, 255);
    EXPECT_EQ(story_state.text_page.text_cells[2].red, 44);
    EXPECT_EQ(story_state.text_page.text_cells[3].red, 44);
    EXPECT_EQ(story_state.text_page.text_cells[2].green, 2);
    EXPECT_EQ(story_state.text_page.text_cells[2].blue, 3);
}

// Each of these keywords forces a page end: the cursor goes to 500 and click_wait is set, while
// the page still shows the old three characters. After a click, a new page fills with 230, 140 or
// 40 characters for small, medium and large, plus one waiting step. cp keeps size 16.
TEST_F(ScriptInterpreter, SizeChangesAndPageBreaksStartANewPageAfterTheReadersClick) {
    struct Case {
        const char* keyword;
        int size;
        int page_characters;
    } cases[] = {{"fs_s", 12, 230}, {"fs_m", 16, 140}, {"fs_l", 28, 40}, {"cp", 16, 140}};
    for (const Case& c : cases) {
        reset_story_engine();
        story_state.text_page.font_size = 28;
        set_script(kana(3) + "@@" + c.keyword + kana(300));
        steps(3);
        step();
        EXPECT_EQ(story_state.text_page.font_size, c.size) << c.keyword;
        EXPECT_EQ(story_state.text_page.text_cursor, 500) << c.keyword;
        EXPECT_TRUE(story_state.click_wait) << c.keyword;
        step();
        EXPECT_EQ(page_text(), kana(3)) << c.keyword;  // waits on the old page
        click();
        run_script();
        EXPECT_EQ(story_state.text_page.text_cursor, 0) << c.keyword;
        int steps_taken = 0;
        do {
            step();
            ++steps_taken;
        } while (!story_state.click_wait && steps_taken < 400);
        EXPECT_EQ(steps_taken, c.page_characters + 1) << c.keyword;
        EXPECT_EQ(story_state.text_page.text_cells[0].size, c.size) << c.keyword;
    }
}

// The size keyword ends the page at once, so a click clears it. The next two steps reveal one
// character and then the break with its character, so the cursor lands at the line length plus 2.
TEST_F(ScriptInterpreter, LineBreaksFollowTheLineLengthOfTheTextSize) {
    struct Case {
        const char* size_keyword;
        int line_cells;
    } cases[] = {{"fs_s", 92}, {"fs_m", 70}, {"fs_l", 40}};
    for (const Case& c : cases) {
        reset_story_engine();
        set_script(std::string("@@") + c.size_keyword + kana(1) + "@@cr" + kana(1));
        step();
        click();
        run_script();
        steps(2);
        EXPECT_EQ(story_state.text_page.text_cursor, c.line_cells + 2) << c.size_keyword;
    }
}

// pl puts script_pos back on its own "@@" (2) and waits. A click, here the pad's button 1, moves
// past the 4-byte command to 6 without revealing anything in that step.
TEST_F(ScriptInterpreter, PauseHoldsUntilTheReaderClicksAndEndsThatStep) {
    set_script(kana(1) + "@@pl" + kana(1));
    steps(3);
    EXPECT_EQ(story_state.script_state.script_pos, 2);  // back at its "@@"
    EXPECT_TRUE(story_state.click_wait);
    EXPECT_EQ(page_text(), kana(1));
    story_state.story_input.pad_click = 1;  // the pad's button 1 counts as well
    run_script();
    EXPECT_EQ(story_state.script_state.script_pos, 6);
    EXPECT_FALSE(story_state.click_wait);
    EXPECT_EQ(story_state.text_page.text_cursor, 2);  // nothing revealed in that step
    step();
    EXPECT_EQ(page_text(), kana(2));
}

// With the click already present, pl is passed in the same step and no character is revealed.
TEST_F(ScriptInterpreter, PauseWithTheClickAlreadyPresentMovesOnAtOnce) {
    set_script("@@pl" + kana(1));
    click();
    run_script();
    EXPECT_EQ(story_state.script_state.script_pos, 4);
    EXPECT_EQ(story_state.text_page.text_cursor, 0);
}

// Without replay, numbers 0 and 3 give result 1, 10 gives 4 and 100 gives 3. With replay, 7 and 10
// give 2 while 100 still gives 3. In every case the script stops just after "@@end " (position
// 10), and both the page and the script buffer are cleared.
TEST_F(ScriptInterpreter, EndGivesTheResultByNumberThenReplay) {
    struct Case {
        int32_t number;
        bool replay;
        int32_t result;
    } cases[] = {{0, false, 1},   {3, false, 1},  {10, false, 4}, {10, true, 2},
                 {100, false, 3}, {100, true, 3}, {7, true, 2}};
    for (const Case& c : cases) {
        reset_story_engine();
        story_state.story_number = c.number;
        story_state.gallery_replay = c.replay;
        set_script(kana(2) + "@@end " + kana(3));
        double_click();  // "end" stops the call even under fast-forward
        run_script();
        EXPECT_EQ(story_state.script_state.story_result, c.result) << c.number << " " << c.replay;
        EXPECT_EQ(story_state.script_state.script_pos, 10);
        EXPECT_EQ(page_text(), "");
        bool empty = true;
        for (uint8_t b : story_state.script_state.script_text) empty = empty && b == 0;
        EXPECT_TRUE(empty);
    }
}

// The zero bytes after the last command are revealed as one character with code 0, moving the
// cursor to 4. The next step finds the script exhausted and waits, and a click leaves the page as
// it is.
TEST_F(ScriptInterpreter, AfterTheLastCommandTheZeroBytesBehindItAreOneEmptyCharacter) {
    set_script(kana(1) + "@@ts 0;");
    steps(2);
    EXPECT_EQ(story_state.text_page.text_cursor, 4);
    EXPECT_EQ(story_state.text_page.text_cells[2].code, 0);
    EXPECT_FALSE(story_state.click_wait);
    step();
    EXPECT_TRUE(story_state.click_wait);  // the script is exhausted
    click();
    run_script();
    EXPECT_EQ(story_state.text_page.text_cursor, 4);  // an exhausted script keeps its page
}

// The first fast-forward reveals 10 characters (cursor 20) and stops after the sound command at 10
// + 18 + 10 + 16 = 54. The next fills the page to 280 and waits. A third double click does not
// clear it, but a single click does.
TEST_F(ScriptInterpreter, DoubleClickFillsThePageAndStopsAtTheFirstCommandThatEndsIt) {
    set_script(kana(5) + "@@ts 3;@@fc 1;2;3;" + kana(5) + "@@sound_n a.ogg;" + kana(300));
    double_click();
    run_script();
    EXPECT_EQ(story_state.text_page.text_cursor, 20);
    EXPECT_EQ(story_state.script_state.script_pos, 10 + 18 + 10 + 16);
    double_click();
    run_script();  // on to the full page, which a double click does not clear
    EXPECT_EQ(story_state.text_page.text_cursor, 280);
    EXPECT_TRUE(story_state.click_wait);
    double_click();
    run_script();
    EXPECT_EQ(story_state.text_page.text_cursor, 280);
    click();
    run_script();
    EXPECT_EQ(story_state.text_page.text_cursor, 0);
}

// bar_mode 2 limits a double click to a single step, revealing one character.
TEST_F(ScriptInterpreter, DoubleClickWhileTheWindowIsHiddenRevealsOnlyOneStep) {
    set_script(kana(20));
    story_state.bar_mode = 2;
    double_click();
    run_script();
    EXPECT_EQ(story_state.text_page.text_cursor, 2);
}

// bar_off sets bar_mode 2, and after 141 steps the page is full and waits. A click then leaves it
// full; once bar_mode is 0, a click clears it.
TEST_F(ScriptInterpreter, AClickWhileTheWindowIsHiddenDoesNotClearTheFullPage) {
    set_script("@@bar_off" + kana(150));
    steps(141);
    EXPECT_EQ(story_state.bar_mode, 2);
    EXPECT_TRUE(story_state.click_wait);
    click();
    run_script();
    EXPECT_EQ(story_state.text_page.text_cursor, 280);
    story_state.bar_mode = 0;
    click();
    run_script();
    EXPECT_EQ(story_state.text_page.text_cursor, 0);
}

// Cursor 2 after one step means the command and the next character ran in one step; 0 means the
// command took the step. The four later steps show that every argument was consumed, because "AB"
// is shown. Under a double click, a cursor of 20 or more means fast-forward ran on through the
// following characters.
TEST_F(ScriptInterpreter, TheLaterCommandsKeepTheirArgumentsAndStepKinds) {
    // Each line: a command, then "AB"; what a step shows tells the kind.
    struct Case {
        std::string command;
        int cursor_after_one_step;  // 2: instant, 0: used the turn or ended the step
        bool ends_fast_forward;
        bool repeats;  // holds the script for some steps
    } cases[] = {
        {"@@lb bg\\a.jpg;", 0, true, false},
        {"@@lc_fr ch.png;-10;20;", 0, true, false},
        {"@@cw_bl 1;", 0, true, false},
        {"@@cw_fr 3;", 0, true, true},
        {"@@bgm_start m.ogg;", 0, true, false},
        {"@@bgm_stop", 0, true, true},
        {"@@sound_b s.ogg;", 0, true, false},
        {"@@sound_l s.ogg;", 0, true, false},
        {"@@w0", 0, true, false},
        {"@@w1", 0, true, false},
        {"@@w5", 0, true, true},
        {"@@rain_on", 2, false, false},
        {"@@star_off", 2, false, false},
        {"@@bg_anime an\\f;4;2;1;", 2, false, false},
        {"@@char_anime_bc an\\c;3;", 2, false, false},
        {"@@move_fc 10;-20;1.5;", 2, false, false},
        {"@@l_face bar\\w.png;", 2, false, false},
        {"@@fgc 3 0 pic.png;", 2, false, false},
        {"@@fgd 3 ", 2, false, false},
        {"@@fgc 2 0 p.png;@@fdr 2 1 2 data7 4 0 128 1 1 ", 2, true, false},
    };
    for (const Case& c : cases) {
        reset_story_engine();
        set_script(c.command + "AB" + kana(10));
        step();
        EXPECT_EQ(story_state.text_page.text_cursor, c.cursor_after_one_step) << c.command;
        if (!c.repeats) {
            steps(4);
            EXPECT_EQ(page_text().substr(0, 2), "AB") << c.command;  // all arguments consumed
        }
        reset_story_engine();
        set_script(c.command + "AB" + kana(10));
        double_click();
        run_script();
        EXPECT_EQ(story_state.text_page.text_cursor >= 20, !c.ends_fast_forward) << c.command;
    }
}

// or_bc does not set a step kind of its own. After sound_n the step still reveals nothing; alone,
// the text after it shows in the same step.
TEST_F(ScriptInterpreter, CrossFadeCommandLeavesTheKindOfTheCommandBeforeIt) {
    set_script("@@sound_n a;@@or_bc b.png;AB");
    step();
    EXPECT_EQ(story_state.text_page.text_cursor, 0);  // still the sound's "uses the turn"
    reset_story_engine();
    set_script("@@or_bc b.png;AB");
    step();
    EXPECT_EQ(page_text(), "AB");
}

// Without a picture loaded at index 4, fdr is not applied and its values become page text. With
// fgc loading index 4, both "data7" and "DATA7" read script_data[7], so x and blend_mode are 345.
// The picture path gets the "adv\\" prefix.
TEST_F(ScriptInterpreter, FreePictureSettingsReadDataVariablesAndNeedALoadedIndex) {
    story_state.script_data[7] = 345;
    set_script("@@fdr 4 1 2 3 4 5 6 1 2 AB");
    step();
    EXPECT_EQ(page_text(), "1 ");  // nothing at index 4: the values are text
    reset_story_engine();
    story_state.script_data[7] = 345;
    set_script("@@fgc 4 9 p.png;@@fdr 4 data7 20 150 90 1 200 0 DATA7 AB");
    step();
    const ForegroundPicture& p = story_state.foreground_pictures[4];
    EXPECT_EQ(static_cast<int>(p.state), 2);  // the plain flag 0: drawn scaled and rotated
    EXPECT_EQ(p.x, 345);
    EXPECT_EQ(p.y, 20);
    EXPECT_EQ(p.scale, 150);
    EXPECT_EQ(p.angle, 90);
    EXPECT_EQ(p.flip, 1);
    EXPECT_EQ(p.blend_param, 200);
    EXPECT_EQ(p.blend_mode, 345);
    EXPECT_STREQ(p.picture_path, "adv\\p.png");
    EXPECT_EQ(page_text(), "AB");
}

// cw_fc followed by a byte other than a mode digit moves script_pos past the 8-byte "@@cw_fc " and
// leaves "9;" to be revealed as text.
TEST_F(ScriptInterpreter, SlotFadeWithAnotherByteThanAModeDigitLeavesItAsText) {
    set_script("@@cw_fc 9;" + kana(1));
    step();
    EXPECT_EQ(story_state.script_state.script_pos, 8);
    step();
    EXPECT_EQ(page_text(), "9;");
}

}  // namespace
