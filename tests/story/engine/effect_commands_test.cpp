// The screen effects "w0".."w9" with their step counts, brightness, bars,
// flash and shake, and the music fade of "bgm_stop".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/test_hooks.h"
#include "story/engine/scene_records.h"
#include "tests/story/scene_test_support.h"
#include "story/engine/story_state.h"

namespace {

using namespace scene_test;
using story_test::set_script;
using story_test::step;

class StoryScreenEffects : public SceneTest {};

// The test platform's red draw brightness stands for the screen brightness the effect set.
int brightness() { return test_draw_settings().bright_r; }

// Steps until script_pos has passed `end`.
int steps_until(int end) {
    // Capped at 1000 steps, so an effect that never ends fails the test instead of looping.
    int n = 0;
    while (story_state.script_state.script_pos < end && n < 1000) {
        step();
        ++n;
    }
    return n;
}

// A fade already at its target takes a single step: w2 from 0, or w3 from 255. From any other
// start, w2 takes 33 steps, for 128 as for 255. w6 holds for 5 steps and w7 for 11. Every case
// ends with effect_kind back to 0.
TEST_F(StoryScreenEffects, EachEffectHoldsTheScriptForItsStepsAndLeavesItsBrightness) {
    struct Case {
        std::string script;
        int start_brightness;  // screen_brightness and the platform's before the script
        int steps;
        int screen_brightness;
        int platform_brightness;
    } cases[] = {
        {"@@w1@@w2", 0, 37, 0, 0},     {"@@w0@@w3", 255, 32, 255, 255},
        {"@@w8@@w3", 0, 64, 255, 255}, {"@@w4", 255, 17, 0, 0},
        {"@@w5", 0, 17, 255, 255},     {"@@w6", 77, 5, 77, 77},
        {"@@w7", 77, 11, 77, 77},      {"@@w8", 0, 32, 128, 128},
        {"@@w9", 255, 33, 128, 128},   {"@@w2", 128, 33, 0, 0},
        {"@@w2", 0, 1, 0, 0},          {"@@w3", 255, 1, 255, 255},
    };
    for (const Case& c : cases) {
        story_test::reset_story_engine();
        story_state.screen_effects.screen_brightness = c.start_brightness;
        SetDrawBrightness(c.start_brightness, c.start_brightness, c.start_brightness);
        set_script(c.script + "AB");
        // The step count runs until script_pos passes the whole command part, so it includes every
        // step the effects hold the script.
        EXPECT_EQ(steps_until(static_cast<int>(c.script.size())), c.steps) << c.script;
        EXPECT_EQ(story_state.screen_effects.screen_brightness, c.screen_brightness) << c.script;
        EXPECT_EQ(brightness(), c.platform_brightness) << c.script;
        EXPECT_EQ(story_state.screen_effects.effect_kind, 0) << c.script;
        EXPECT_EQ(story_test::page_text(), "") << c.script;  // the completing step ends there
        step();
        EXPECT_EQ(story_test::page_text(), "AB") << c.script;
    }
}

// w2 goes down by 7 a step and is cut to 0 at the end. w3 goes up by 8 and is cut to 255. w3 from
// 128 goes up by 4 a step. w8 jumps to 255 and falls by 4 to 128. w9 jumps to 0 and rises by 4 to
// 128.
TEST_F(StoryScreenEffects, FadesSetTheBrightnessStepByStep) {
    struct Case {
        std::string script;
        int start;
        std::vector<int> first_steps;
        std::vector<int> last_steps;
    } cases[] = {
        {"@@w2", 255, {255, 248, 241}, {17, 10, 0}},     {"@@w3", 0, {0, 8, 16}, {232, 240, 255}},
        {"@@w3", 128, {128, 132, 136}, {244, 248, 255}},  // as after "w8": step 4
        {"@@w8", 0, {255, 251, 247}, {139, 135, 128}},   {"@@w9", 255, {0, 4, 8}, {120, 124, 128}},
    };
    for (const Case& c : cases) {
        story_test::reset_story_engine();
        story_state.screen_effects.screen_brightness = c.start;
        set_script(c.script);
        std::vector<int> seen;
        // Each script is one four-byte command, so the fade is over once script_pos reaches 4; 100
        // is only a safety cap.
        while (story_state.script_state.script_pos < 4 && seen.size() < 100) {
            step();
            seen.push_back(brightness());
        }
        ASSERT_GE(seen.size(), 3u);
        EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 3), c.first_steps) << c.script;
        EXPECT_EQ(std::vector<int>(seen.end() - 3, seen.end()), c.last_steps) << c.script;
    }
}

// w0's black and w3's set-up happen in the same step, so the first step draws 0. effect_value and
// effect_step are already 8, and the next step draws 8.
TEST_F(StoryScreenEffects, BlackBeforeAFadeUpRunsInTheFadesFirstStep) {
    story_state.screen_effects.screen_brightness = 255;
    set_script("@@w0@@w3AB");
    step();
    EXPECT_EQ(story_state.script_state.script_pos, 4);  // held at the fade's "@@"
    EXPECT_EQ(story_state.screen_effects.effect_kind, 3);
    EXPECT_EQ(story_state.screen_effects.effect_value, 8);
    EXPECT_EQ(story_state.screen_effects.effect_step, 8);
    EXPECT_EQ(brightness(), 0);
    step();
    EXPECT_EQ(brightness(), 8);
}

// Blind bars start every 16 rows from y 0 and grow one row per step. So 37 bars fit fully in 600
// rows and the 38th, at y 592, has only 8 rows. That gives 37k + min(k, 8) black rows, or 600 at k
// = 16. The flash then draws white for four steps and lets the black fill show on the fifth, when
// the script moves past w6.
TEST_F(StoryScreenEffects, BlindsGrowSixteenPixelBarsAndTheFlashIsFourWhiteSteps) {
    set_script("@@w4@@w6AB");
    std::vector<int> black_rows_per_step;
    for (int k = 0; k < 17; ++k) {
        fill_screen(0xFFFFFF);
        step();
        int rows = 0;
        for (int y = 0; y < 600; ++y) rows += pixel(400, y) == 0 ? 1 : 0;
        black_rows_per_step.push_back(rows);
        if (k == 1) {
            EXPECT_EQ(pixel(0, 16), 0u);
            EXPECT_EQ(pixel(799, 592), 0u);
            EXPECT_EQ(pixel(0, 17), 0xFFFFFFu);
        }
    }
    // 38 bars of height k, the last cut off at the bottom of the screen.
    for (int k = 0; k <= 16; ++k) {
        EXPECT_EQ(black_rows_per_step[k], std::min(600, 37 * k + std::min(k, 8))) << k;
    }
    EXPECT_EQ(story_state.script_state.script_pos, 4);
    EXPECT_EQ(brightness(), 0);
    // The blinds leave brightness at 0, so it is raised again for the flash's white to be seen.
    SetDrawBrightness(255, 255, 255);
    std::vector<uint32_t> flash;
    for (int k = 0; k < 5; ++k) {
        fill_screen(0x000000);
        step();
        flash.push_back(pixel(123, 456));
    }
    EXPECT_EQ(flash, (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0}));
    EXPECT_EQ(story_state.script_state.script_pos, 8);
}

// The shake steps bg_offset_x through ±24 and ±8, then a smaller ±4 swing, and ends at 0. The 11th
// step also moves the script past the command. bg_offset_y, set to 5 before, ends at 0.
TEST_F(StoryScreenEffects, TheShakeMovesTheBackgroundAndWindowThenPutsThemBack) {
    story_state.story_background.bg_offset_y = 5;
    set_script("@@w7AB");
    std::vector<int> offsets;
    for (int k = 0; k < 11; ++k) {
        step();
        offsets.push_back(story_state.story_background.bg_offset_x);
    }
    EXPECT_EQ(offsets, (std::vector<int>{24, 8, -8, -24, -8, 0, 8, 4, 0, -4, 0}));
    EXPECT_EQ(story_state.story_background.bg_offset_y, 0);
    EXPECT_EQ(story_state.script_state.script_pos, 4);
}

// bgm_stop lowers the volume by 8 a step: 247 after the first step and 255 - 8*31 = 7 after the
// 31st. The 32nd step puts the volume back to 255 and moves script_pos past the 10-byte command.
TEST_F(StoryScreenEffects, TheMusicFadeTakes32StepsAndEndsAtFullVolume) {
    set_script("@@bgm_stopAB");
    std::vector<int> volumes;
    for (int k = 0; k < 32; ++k) {
        step();
        volumes.push_back(story_state.story_sound.bgm_volume);
        EXPECT_EQ(story_state.script_state.script_pos, k < 31 ? 0 : 10) << k;
    }
    EXPECT_EQ(volumes[0], 247);
    EXPECT_EQ(volumes[30], 7);  // the last volume set
    EXPECT_EQ(volumes[31], 255);
    step();
    EXPECT_EQ(story_test::page_text(), "AB");
}

}  // namespace
