// The story's mouse, pad and key input: clicks, double clicks, the hidden
// window, and the story keys.
#include "story/view/story_input.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/story/story_test_support.h"
#include "story/engine/story_state.h"

namespace {

using namespace story_test;

class StoryInputTest : public ::testing::Test {
protected:
    // Each test begins from a reset engine, so click times and hold counts from another test
    // cannot pair up.
    void SetUp() override { reset_story_engine(); }

    // A left click: down at one tick, released at the next, at time ms.
    static void left_click_at(int32_t ms) {
        // The third argument carries the mouse buttons (1 left, 2 right in these tests) and the
        // fourth the pad bits; the click is reported after the release call.
        apply_story_input(0, 0, 1, 0, ms);
        apply_story_input(0, 0, 0, 0, ms);
    }

    // One tick of keys: count_story_keys updates the hold counts and act_on_story_keys reacts to
    // them, so calling this again with the same code counts as holding the key.
    static void keys_down(std::initializer_list<int> codes) {
        uint8_t keys[256] = {};
        for (int c : codes) keys[c] = 1;
        count_story_keys(keys);
        act_on_story_keys();
    }
};

TEST_F(StoryInputTest, TwoClicksLessThan500MsApartMakeADoubleClick) {
    struct Case {
        int32_t gap;
        bool double_click;
    } cases[] = {{1, true}, {499, true}, {500, false}, {900, false}};
    for (const Case& c : cases) {
        reset_story_engine();
        left_click_at(20000);
        EXPECT_EQ(story_state.story_input.left_click, 1);
        EXPECT_EQ(story_state.story_input.double_click, 0);
        left_click_at(20000 + c.gap);
        EXPECT_EQ(story_state.story_input.left_click, 1);
        EXPECT_EQ(story_state.story_input.double_click != 0, c.double_click) << c.gap;
        // A third call with no button clears both flags, so each lasts a single tick.
        apply_story_input(0, 0, 0, 0, 20000 + c.gap);
        EXPECT_EQ(story_state.story_input.left_click, 0);  // one tick only
        EXPECT_EQ(story_state.story_input.double_click, 0);
    }
}

TEST_F(StoryInputTest, AThirdQuickClickStartsANewPair) {
    std::string pattern;
    for (int k = 0; k < 4; ++k) {
        // Clicks 100 ms apart: the second pairs with the first, the third starts over, giving
        // cDcD.
        left_click_at(30000 + 100 * k);
        pattern += story_state.story_input.double_click ? "D" : "c";
    }
    EXPECT_EQ(pattern, "cDcD");
}

TEST_F(StoryInputTest, AReleaseWhileTheWindowIsHiddenOnlyShowsIt) {
    // bar_mode 2 is the hidden window; the release that shows it sets no click and leaves
    // last_click_ms at 0, so the next click is a single one.
    story_state.bar_mode = 2;
    left_click_at(40000);
    EXPECT_EQ(story_state.bar_mode, 0);
    EXPECT_EQ(story_state.story_input.left_click, 0);
    EXPECT_EQ(story_state.story_input.last_click_ms, 0);  // does not count toward a double click
    left_click_at(40100);
    EXPECT_EQ(story_state.story_input.left_click, 1);
    EXPECT_EQ(story_state.story_input.double_click, 0);

    story_state.bar_mode = 2;  // the pad's button likewise
    apply_story_input(0, 0, 0, 0x10, 40200);
    apply_story_input(0, 0, 0, 0, 40200);
    EXPECT_EQ(story_state.bar_mode, 0);
    EXPECT_EQ(story_state.story_input.pad_click, 0);
}

TEST_F(StoryInputTest, TheRightButtonsReleaseTogglesTheWindow) {
    // Pressing the right button changes nothing; its release flips bar_mode between 0 and 2.
    apply_story_input(0, 0, 2, 0, 1000);
    EXPECT_EQ(story_state.bar_mode, 0);
    apply_story_input(0, 0, 0, 0, 1000);
    EXPECT_EQ(story_state.bar_mode, 2);
    apply_story_input(0, 0, 2, 0, 1000);
    apply_story_input(0, 0, 0, 0, 1000);
    EXPECT_EQ(story_state.bar_mode, 0);
}

TEST_F(StoryInputTest, PadClicksNeverMakeADoubleClick) {
    for (int k = 0; k < 3; ++k) {
        apply_story_input(0, 0, 0, 0x10, 5000 + k);
        apply_story_input(0, 0, 0, 0, 5000 + k);
        EXPECT_EQ(story_state.story_input.pad_click, 16);
        EXPECT_EQ(story_state.story_input.left_click, 0);
        EXPECT_EQ(story_state.story_input.double_click, 0);
    }
}

TEST_F(StoryInputTest, ZOrSpaceClicksAtTheNextInputStepAndHoldingDoesNotRepeat) {
    for (int key : {44, 57}) {
        reset_story_engine();
        // A key press becomes a click at the next input step; pressing it again each tick counts
        // as holding, which makes no new click.
        keys_down({key});
        apply_story_input(0, 0, 0, 0, 7000);
        EXPECT_EQ(story_state.story_input.left_click, 1) << key;
        for (int tick = 0; tick < 5; ++tick) {
            keys_down({key});
            apply_story_input(0, 0, 0, 0, 7000);
            EXPECT_EQ(story_state.story_input.left_click, 0) << key;
        }
    }
    // A key press counts toward a double click as well.
    reset_story_engine();
    keys_down({44});
    apply_story_input(0, 0, 0, 0, 8000);
    // Releasing in between lets code 57 count as a new press 200 ms after the first, which pairs
    // into a double click.
    keys_down({});
    apply_story_input(0, 0, 0, 0, 8100);
    keys_down({57});
    apply_story_input(0, 0, 0, 0, 8200);
    EXPECT_NE(story_state.story_input.double_click, 0);
}

TEST_F(StoryInputTest, CtrlShowsAndHidesTheWindow) {
    // Code 29 hides the window on its first tick only; code 157, after a release, shows it again.
    keys_down({29});
    EXPECT_EQ(story_state.bar_mode, 2);
    keys_down({29});  // held: no effect
    EXPECT_EQ(story_state.bar_mode, 2);
    keys_down({});
    keys_down({157});
    EXPECT_EQ(story_state.bar_mode, 0);
}

TEST_F(StoryInputTest, EnterAbandonsTheSceneWithTheScenesResult) {
    struct Case {
        int32_t number;
        bool replay;
        int32_t result;
    } cases[] = {{2, false, 1}, {10, false, 4}, {10, true, 2}, {100, true, 3}};
    for (const Case& c : cases) {
        reset_story_engine();
        story_state.story_number = c.number;
        story_state.gallery_replay = c.replay;
        set_script(kana(40));
        steps(12);
        // Code 28 mid-text ends the scene: the page text is emptied and the script's first byte is
        // zeroed.
        keys_down({28});
        EXPECT_EQ(story_state.script_state.story_result, c.result);
        EXPECT_EQ(page_text(), "");
        EXPECT_EQ(script_byte(0), 0);
    }
}

TEST_F(StoryInputTest, DuringATimedWaitInputAndKeysHaveNoEffect) {
    left_click_at(9000);
    EXPECT_EQ(story_state.story_input.left_click, 1);
    story_state.timed_wait_active = true;
    // With a timed wait active, polling leaves the last tick's click in place, and
    // handle_story_keys leaves key 28's hold count and the result unchanged.
    poll_story_input();  // keeps the previous tick's event
    EXPECT_EQ(story_state.story_input.left_click, 1);
    story_state.story_key_hold[28] = 0;
    handle_story_keys();
    EXPECT_EQ(story_state.story_key_hold[28], 0);
    EXPECT_EQ(story_state.script_state.story_result, 0);
}

}  // namespace
