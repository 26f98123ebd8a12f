// "ds" and "if": script variables, the operator field, and block skipping.
#include "story/engine/script_variables.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/story/story_test_support.h"
#include "story/engine/story_state.h"

namespace {

using namespace story_test;

// Each test starts from a fully reset engine, variables included.
class ScriptVariables : public ::testing::Test {
protected:
    void SetUp() override { reset_story_engine(); }

    // Steps until the interpreter waits for a click or 400 steps have run, so a script that never
    // stops still returns.
    static std::string play(const std::string& script) {
        set_script(script);
        for (int i = 0; i < 400 && !story_state.click_wait; ++i) step();
        return page_text();
    }
};

// Each case sets flag5 = 3, flag7 = 1 and data2 = 9. The operator is always two bytes: "< " and ">
// " carry a filler, so in "flag5<13" the value read is 3. Names ignore case, a bare number means a
// flag, an unknown operator tests equality, and index 1000 reads 0. A condition that holds shows
// "ABCD"; a failed one skips to "CD".
TEST_F(ScriptVariables, ConditionsTestTheVariableAgainstTheValue) {
    struct Case {
        std::string condition;
        bool holds;
    } cases
        [] =
            {
                {"flag5==3", true},    {"flag5==4", false}, {"FLAG5==3", true},
                {"flag5!=3", false},   {"flag5!=4", true},  {"flag5<=3", true},
                {"flag5<=2", false},   {"flag5>=3", true},  {"flag5>=4", false},
                {"flag5< 4", true},    {"flag5< 3", false}, {"flag5> 2", true},
                {"flag5> 3", false},   {"flag5<13", false},  // the "1" is the filler byte: 3 < 3
                {"flag5<14", true},    {"flag5=x3", true},   // anything else tests equality
                {"5==3", true},                              // a bare index is a flag
                {"7==1", true},        {"data2>=9", true},  {"Data2==10", false},
                {"flag1000==0", true},  // outside the table: reads 0
            };
    for (const Case& c : cases) {
        reset_story_engine();
        story_state.script_flags[5] = 3;
        story_state.script_flags[7] = 1;
        story_state.script_data[2] = 9;
        EXPECT_EQ(play("@@if " + c.condition + "{AB@@}CD"), c.holds ? "ABCD" : "CD") << c.condition;
    }
}

// A failed test skips to the first closing bracket, so in the nested case the inner one ends the
// skip and "EF" shows. Double-byte pairs are stepped over whole, so a trail byte 0x7D is not taken
// as "}" and a trail byte 0x7B is not taken as "{".
TEST_F(ScriptVariables, AFailingTestSkipsToTheFirstClosingBracket) {
    struct Case {
        const char* name;
        std::string script;
        std::string page;
    } cases[] = {
        {"nested block", "@@if flag5==0{AB@@if flag1==0{CD@@}EF@@}GH", "EFGH"},
        {"trail byte 0x7D inside the block", "@@if flag5==0{\x83\x7DXY@@}CD", "CD"},
        {"trail byte 0x7B in the condition", "@@if flag5==3\x83\x7B{AB@@}CD", "ABCD"},
    };
    for (const Case& c : cases) {
        reset_story_engine();
        story_state.script_flags[5] = 3;
        set_script(c.script);
        for (int i = 0; i < 400 && !story_state.click_wait; ++i) step();
        EXPECT_EQ(page_text(), c.page) << c.name;
    }
}

// "@@if " is 5 bytes. With no bracket found, the position moves 1001 bytes on from there, and the
// same step reveals "xx" as one place: 5 + 1001 + 2 = 1008.
TEST_F(ScriptVariables, AFailingTestWithoutBracketInReachGoesOn1001BytesAfterTheCondition) {
    story_state.script_flags[5] = 3;
    set_script("@@if flag5==0{" + std::string(1200, 'x'));
    step();
    EXPECT_EQ(story_state.script_state.script_pos, 5 + 1001 + 2);  // and one character revealed there
}

// data2 starts at 4 and flag9 at 77. "*" acts as "+" (4 + 2 = 6), a "-" before a literal gives 0,
// and literals wrap at 32 bits: 4294967297 stores 1, and 77 + 4294967295 gives 76.
TEST_F(ScriptVariables, AssignmentsSetCopyAddAndSubtract) {
    struct Case {
        std::string assignment;
        bool data;
        int index;
        int32_t value;
    } cases[] = {
        {"flag5=3;", false, 5, 3},           {"5=3;", false, 5, 3},
        {"FLAG5=3;", false, 5, 3},           {"data2=data2+1;", true, 2, 5},
        {"data2=data2-10;", true, 2, -6},    {"flag1=flag9;", false, 1, 77},
        {"flag1=data2*2;", false, 1, 6},                                  // any other operator adds
        {"data999=flag9+1;", true, 999, 78}, {"flag1=-5;", false, 1, 0},  // literals have no sign
        {"flag1=4294967297;", false, 1, 1},  {"data0=flag9+4294967295;", true, 0, 76},
    };
    for (const Case& c : cases) {
        reset_story_engine();
        story_state.script_data[2] = 4;
        story_state.script_flags[9] = 77;
        set_script("@@ds " + c.assignment);
        step();
        EXPECT_EQ(read_script_variable(c.data, c.index), c.value) << c.assignment;
    }
}

// Neither 1000 nor 4294967295 wraps into the tables, and the script still goes on to show "AB".
TEST_F(ScriptVariables, IndicesOutsideTheTablesAreNeverWritten) {
    set_script("@@ds flag1000=5;@@ds data4294967295=6;@@ds data1000=data999+1;AB");
    step();
    for (int i = 0; i < script_variable_count; ++i) {
        ASSERT_EQ(story_state.script_flags[i], 0) << i;
        ASSERT_EQ(story_state.script_data[i], 0) << i;
    }
    EXPECT_EQ(page_text(), "AB");
}

// The step runs through "@@end", leaving story_result 1. The later "if" blocks then pick the
// branch from the kept flag.
TEST_F(ScriptVariables, AChoiceInOneSceneSteersALaterOne) {
    set_script("@@ds flag3=1;@@end ");
    step();
    EXPECT_EQ(story_state.script_state.story_result, 1);
    reset_story_engine();
    story_state.script_flags[3] = 1;  // variables outlive the scene (reset_story_engine would clear them)
    EXPECT_EQ(play("@@if flag3==1{YE@@}@@if flag3==0{NO@@}!!"), "YE!!");
}

}  // namespace
