// The record of how far the reader has come: pages completed and choices
// taken, counted from the scene's start; and choice plans.
#include "story/engine/page_progress.h"

#include <gtest/gtest.h>

#include <string>

#include "story/engine/story_state.h"
#include "tests/story/story_test_support.h"

namespace {

using namespace story_test;

class PageProgressTest : public ::testing::Test {
protected:
    void SetUp() override { reset_story_engine(); }
};

TEST_F(PageProgressTest, APageIsCompletedWhenTheReaderGoesOnPastItAndNotBefore) {
    set_script("\x82\xA0@@cp\x82\xA2@@pl\x82\xA4");
    steps(3);
    EXPECT_EQ(story_state.page_progress.completed_pages, 0);  // waiting at the page break
    click();
    run_script();
    EXPECT_EQ(story_state.page_progress.completed_pages, 1);
    steps(2);  // "い", then the pause
    click();
    run_script();  // a pause is no page
    EXPECT_EQ(story_state.page_progress.completed_pages, 1);
    // A double click fills the page and does not complete it.
    steps(3);
    double_click();
    run_script();
    EXPECT_EQ(story_state.page_progress.completed_pages, 1);
}

TEST_F(PageProgressTest, ChoicesAreKeptInOrderAndAPlanAnswersMenus) {
    const std::string menu = "@@mn \x82\xA0,a; \x82\xA2,b;;";
    set_script(menu + "@@*a;" + menu + "@@*b;@@end;");
    story_state.choice_plan.choices = {1, 7};  // the second, then one the menu does not have
    step();
    EXPECT_EQ(story_state.page_progress.choices_taken, std::vector<int32_t>{1});
    EXPECT_FALSE(story_state.menu_open);
    // The second menu: the entry 7 is spent unused, and the menu waits.
    set_script(menu);
    step();
    EXPECT_TRUE(story_state.menu_open);
    EXPECT_EQ(story_state.choice_plan.next, 2u);
    story_state.choice_plan.first_otherwise = true;
    step();
    EXPECT_FALSE(story_state.menu_open);
    EXPECT_EQ(story_state.page_progress.choices_taken, (std::vector<int32_t>{1, 0}));
}

TEST_F(PageProgressTest, AStartedSceneCountsFromNothing) {
    PlatformDrawGuard guard;
    story_state.page_progress.completed_pages = 5;
    story_state.page_progress.choices_taken = {1, 2};
    start_story(3);
    EXPECT_EQ(story_state.page_progress.completed_pages, 0);
    EXPECT_TRUE(story_state.page_progress.choices_taken.empty());
}

}  // namespace
