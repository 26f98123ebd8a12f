// Jumps to labels: "go", the "*" marker in the flow, prefixes and misses.
#include <gtest/gtest.h>

#include <string>

#include "tests/story/story_test_support.h"
#include "story/engine/story_state.h"

namespace {

using namespace story_test;

class ScriptLabels : public ::testing::Test {
protected:
    void SetUp() override { reset_story_engine(); }

    // Runs the script until it is exhausted; returns the page.
    static std::string play(const std::string& script) {
        reset_story_engine();
        set_script(script);
        // The 200-step bound keeps a script that loops from holding the test for good, and
        // stopping once click_wait is set returns the page as it stands when the engine waits for
        // the reader.
        for (int i = 0; i < 200 && !story_state.click_wait; ++i) step();
        return page_text();
    }
};

TEST_F(ScriptLabels, JumpsLandAfterTheFirstLabelThatBeginsWithTheName) {
    // Each case gives a name for the failure message, a script, and the page expected once it has
    // run; in the third case "*ab" comes first and begins with "a", so "go a" lands there rather
    // than at the exact "*a" further on.
    struct Case {
        const char* name;
        std::string script;
        std::string page;
    } cases[] = {
        {"forward", "@@go b;XX@@*b;YY", "YY"},
        {"a label in the flow goes on after itself", "AB@@*x;CD", "ABCD"},
        {"shorter name, longer label first", "@@go a;@@*ab;X1@@*a;Y2", ";X1@@*a;Y2"},
        {"shorter name, exact label first", "@@go a;@@*a;X1@@*ab;Y2", "X1Y2"},
        {"missing label: the name is text", "@@go zz;QQ", "zz;QQ"},
        {"index 0 is never examined", "*a;;@@go a;XY", "*a;;a;XY"},
        {"backward, once", "AB@@*top;@@if flag1==0{@@ds flag1=1;@@go top;@@}CD", "ABCD"},
    };
    // Each case starts from a fresh engine, because play resets it.
    for (const Case& c : cases) EXPECT_EQ(play(c.script), c.page) << c.name;
}

TEST_F(ScriptLabels, ALabelThatJumpsToItselfCannotHoldTheGame) {
    set_script("AB@@*loop;@@go loop;");
    for (int i = 0; i < 20; ++i) {
        // Twenty rounds of double click and call: the page must still read "AB" and story_result
        // must stay 0, so the self-jump neither adds text nor ends the story.
        double_click();
        run_script();  // every call returns
    }
    EXPECT_EQ(page_text(), "AB");
    EXPECT_EQ(story_state.script_state.story_result, 0);
}

}  // namespace
