// The fast run of a scene: to a page, to a line or a label, bounded however
// the script is written, silent, and stopping before the scene's end.
#include "story/view/scene_replay.h"

#include <gtest/gtest.h>

#include <string>

#include "story/engine/page_progress.h"
#include "story/engine/story_state.h"
#include "tests/story/story_test_support.h"

namespace {

using namespace story_test;

// Every test starts from a reset engine, so state left by an earlier run cannot change where the
// next run stops.
class SceneReplayTest : public ::testing::Test {
protected:
    void SetUp() override { reset_story_engine(); }
    PlatformDrawGuard guard;
};

// Three pages, each a short text closed by @@cp, so the page a run stops on can be told apart by
// page_text().
const std::string page1 = "\x82\xA0\x82\xA0@@cp", page2 = "\x82\xA2\x82\xA2@@cp", page3 = "\x82\xA4\x82\xA4@@cp";

TEST_F(SceneReplayTest, ARunToAPageStopsWhenThatPageWaitsForTheReader) {
    set_script(page1 + page2 + page3 + "@@end;");
    ReplayTarget target;
    target.pages = 1;
    // One completed page means the run stops while the second page waits for a click, and replay
    // mode is off again afterwards.
    EXPECT_EQ(replay_scene(target), ReplayEnd::arrived);
    EXPECT_EQ(story_state.page_progress.completed_pages, 1);
    EXPECT_TRUE(story_state.click_wait);
    EXPECT_EQ(page_text(), "\x82\xA2\x82\xA2");
    EXPECT_FALSE(story_state.replay.active);
}

TEST_F(SceneReplayTest, ASceneThatBecameShorterLandsOnItsLastPageBeforeItsEnd) {
    set_script(page1 + page2 + "@@end;");
    ReplayTarget target;
    target.pages = 5;
    // The script has only two pages, so asking for five stops at_end on the last page without
    // running @@end, which leaves story_result at 0.
    EXPECT_EQ(replay_scene(target), ReplayEnd::at_end);
    EXPECT_EQ(story_state.script_state.story_result, 0);  // the end is still to come
    EXPECT_EQ(page_text(), "\x82\xA2\x82\xA2");
    EXPECT_TRUE(story_state.click_wait);
}

TEST_F(SceneReplayTest, EveryScriptEndsTheRunWithinItsBound) {
    // The first three scripts loop back to label a through @@go and the last never reaches the
    // label either, so with an unreachable target the run can only end by its bound.
    for (const std::string script : {std::string("@@*a;@@go a;"), std::string("@@*a;@@tw 10;@@go a;"),
                                     std::string("@@*a;\x82\xA0@@go a;"), std::string("@@mn ;;")}) {
        SCOPED_TRACE(script);
        reset_story_engine();
        set_script(script);
        ReplayTarget target;
        target.label = "nowhere";
        EXPECT_EQ(replay_scene(target), ReplayEnd::bounded);
    }
}

TEST_F(SceneReplayTest, ARunToALabelTakesTheFirstChoiceAndNoTimedWaitLasts) {
    // The first choice leads to x, which sets flag 3 and completes one page before reaching goal;
    // choosing y would skip both. The 100000 wait must not stop the run.
    set_script("@@tw 100000;@@mn \x82\xA0,x; \x82\xA2,y;;@@*x;@@ds flag3=1;\x82\xA0@@cp@@*y;@@*goal;@@pl\x82\xA4");
    ReplayTarget target;
    target.label = "goal";
    EXPECT_EQ(replay_scene(target), ReplayEnd::arrived);
    EXPECT_EQ(story_state.page_progress.choices_taken, std::vector<int32_t>{0});
    EXPECT_EQ(story_state.script_flags[3], 1);
    EXPECT_EQ(story_state.page_progress.completed_pages, 1);
    EXPECT_FALSE(story_state.timed_wait_active);
}

}  // namespace
