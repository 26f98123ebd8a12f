// The choice menu: parsing, the hover geometry, and taking a choice.
#include "story/engine/choices.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/story/story_test_support.h"
#include "story/engine/story_state.h"

namespace {

using namespace story_test;

// Every test starts from a freshly reset story engine.
class ScriptChoices : public ::testing::Test {
protected:
    void SetUp() override { reset_story_engine(); }

    static const std::string& menu_script() {
        // parse_choices is called at offset 5, just past the "@@mn " prefix. Each choice is text,
        // a comma, a label and ";". An empty entry (";;") ends the menu, and the labels follow as
        // "@@*name;" blocks.
        static const std::string script = "@@mn \x82\xA0,a; \x82\xA2,b; \x82\xA4,c;;@@*a;AA@@*b;BB@@*c;CC";
        return script;
    }
};

TEST_F(ScriptChoices, ParsesTextAndLabelOfEachChoice) {
    set_script(menu_script());
    Choice choices[max_choices];
    // label_pos points at the label's first letter in the script, as the script_byte checks show.
    ASSERT_EQ(parse_choices(5, choices), 3);
    EXPECT_EQ(std::string(choices[1].text), "\x82\xA2");
    EXPECT_EQ(script_byte(choices[1].label_pos), 'b');
    EXPECT_EQ(script_byte(choices[2].label_pos), 'c');

    struct Case {
        std::string menu;
        int count;
    } cases[] = {
        {";", 0},
        {"x,a;;", 1},
        {"x,a; y,b", 1},  // the second choice has no ";": not a choice
        {"0,a;-1,b;-2,c;-3,d;-4,e;-5,f;-6,g;-7,h;-8,i;-9,j;-10,k;;", 10},
        {"no comma anywhere", 0},
    };
    // A case with eleven choices yields 10, so anything past the tenth is dropped.
    for (const Case& c : cases) {
        set_script(c.menu);
        EXPECT_EQ(parse_choices(0, choices), c.count) << c.menu;
    }
}

TEST_F(ScriptChoices, ALongChoiceTextIsCutTo40Bytes) {
    // 30 two-byte characters make 60 bytes of text. They are cut to 40, and the label after the
    // comma is still found.
    set_script(kana(30) + ",a;;");
    Choice choices[max_choices];
    ASSERT_EQ(parse_choices(0, choices), 1);
    EXPECT_EQ(choices[0].text_length, 40);
    EXPECT_EQ(script_byte(choices[0].label_pos), 'a');
}

TEST_F(ScriptChoices, ALineIsHoveredStrictlyInsideItsSixteenPixels) {
    struct Case {
        int x, y;
        int line;  // -1: none
    } cases[] = {
        {300, 161, 0},  {300, 175, 0}, {300, 160, -1}, {300, 176, -1}, {300, 177, 1}, {161, 170, 0},
        {160, 170, -1}, {479, 170, 0}, {480, 170, -1}, {300, 193, 2},  {300, 207, 2}, {300, 208, -1},
    };
    for (const Case& c : cases) {
        int line = -1;
        for (int i = 0; i < max_choices; ++i) {
            if (choice_hovered(i, c.x, c.y)) line = i;
        }
        EXPECT_EQ(line, c.line) << c.x << "," << c.y;
    }
}

TEST_F(ScriptChoices, TheMenuHoldsUntilAChoiceIsClicked) {
    set_script(menu_script());
    story_state.story_input.story_mouse_x = 300;
    story_state.story_input.story_mouse_y = 193;
    steps(3);  // hovered, not clicked
    EXPECT_EQ(story_state.script_state.script_pos, 0);
    EXPECT_EQ(story_state.text_page.text_cursor, 0);
    story_state.story_input.story_mouse_y = 176;  // between two lines
    click();
    run_script();
    EXPECT_EQ(story_state.script_state.script_pos, 0);
    story_state.story_input.story_mouse_y = 193;
    no_input();
    story_state.story_input.pad_click = 1;  // the pad does not choose
    run_script();
    EXPECT_EQ(story_state.script_state.script_pos, 0);
    click();
    run_script();  // choice 2: its label
    EXPECT_EQ(story_state.text_page.text_cursor, 0);
    step();
    EXPECT_EQ(page_text(), "CC");
}

// A double click reveals the two characters before the menu (cursor 4) and then stops with
// script_pos at the menu's "@@".
TEST_F(ScriptChoices, AMenuEndsTheFastForward) {
    set_script(kana(2) + menu_script());
    double_click();
    run_script();
    EXPECT_EQ(story_state.text_page.text_cursor, 4);
    EXPECT_EQ(story_state.script_state.script_pos, 4);
}

}  // namespace
