// The character slot commands through the interpreter and the scene drawing:
// fades with their step counts, loading and placing, cross-fades, glides and
// the slot flip-book.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/engine/scene_records.h"
#include "story/engine/story_pictures.h"
#include "tests/story/scene_test_support.h"
#include "story/engine/story_state.h"

namespace {

using namespace scene_test;
using story_test::set_script;
using story_test::step;

// SceneTest supplies the scratch folder, an 800 x 600 screen, a scene with every picture released,
// and the picture count at the start.
class StorySlots : public SceneTest {};

// Steps until the script has moved past the command that starts at 0.
int steps_to_complete(int command_length) {
    int n = 0;
    while (story_state.script_state.script_pos < command_length && n < 1000) {
        step();
        ++n;
    }
    return n;
}

// "@@cw_fl d;" is 10 bytes and acts on slot 4. Modes 2 to 5 fade over several steps: '2' from 255
// is 248 after the first and reaches 0 after 37. When the slot already stands at or beyond the
// target, as '4' from 100 or '5' from 128, the alpha jumps there in one step. Modes '0' and '1'
// finish at once and record their digit as effect_kind.
TEST_F(StorySlots, FadesHoldTheScriptForTheirStepsAndJumpFromTheWrongSide) {
    struct Case {
        char mode;
        int start_alpha;
        int steps;
        int final_alpha;
        int alpha_after_first;
    } cases[] = {
        {'2', 255, 37, 0, 248},  {'3', 0, 32, 255, 8},  {'4', 255, 43, 128, 252}, {'5', 0, 33, 128, 4},
        {'5', 128, 1, 128, 128}, {'4', 0, 1, 128, 128}, {'2', 0, 1, 0, 0},        {'3', 255, 1, 255, 255},
        {'4', 100, 1, 128, 128}, {'0', 200, 1, 0, 0},   {'1', 0, 1, 255, 255},
    };
    for (const Case& c : cases) {
        story_test::reset_story_engine();
        story_state.screen_effects = ScreenEffects{};
        story_state.character_slots[4].alpha = c.start_alpha;
        const std::string command = std::string("@@cw_fl ") + c.mode + ";";
        set_script(command + "AB");
        step();
        EXPECT_EQ(story_state.character_slots[4].alpha, c.alpha_after_first) << c.mode << " from " << c.start_alpha;
        // If the first step left the position at 0 the fade is holding the script, so the
        // remaining steps are counted and the first is added; otherwise it finished in that step.
        const int held = story_state.script_state.script_pos == 0 ? 1 + steps_to_complete(10) : 1;
        EXPECT_EQ(held, c.steps) << c.mode << " from " << c.start_alpha;
        EXPECT_EQ(story_state.character_slots[4].alpha, c.final_alpha) << c.mode << " from " << c.start_alpha;
        EXPECT_EQ(story_state.script_state.script_pos, 10);  // past the digit and its byte
        const bool instant_mode = c.mode <= '1';
        EXPECT_EQ(story_state.screen_effects.effect_kind, instant_mode ? c.mode - '0' : 0);
        if (!instant_mode) {
            EXPECT_EQ(story_state.screen_effects.effect_value, 0);
        }
        // The step after the fade reveals "AB" as one place, showing the fade used none of the
        // text.
        step();
        EXPECT_EQ(story_test::page_text(), "AB") << c.mode;
        // Only slot 4 is changed by the command.
        for (int other : {0, 1, 2, 3, 5}) EXPECT_EQ(story_state.character_slots[other].alpha, 0);
    }
}

// Slot 1 gets the picture at (-10, 20), and the stored path gains the "adv\\" prefix. The 30 x 30
// picture then covers columns 0-19 and rows 20-49, which the pixel checks bound from each side.
TEST_F(StorySlots, ALoadedPictureShowsAtItsPlaceOnceMadeVisible) {
    put_file("adv/ch/red.bmp", solid_picture(30, 30, 0xFF0000));
    set_script("@@lc_bl ch\\red.bmp;-10;20;" + story_test::kana(3) + "@@cw_bl 1;" + story_test::kana(20));
    tick();
    const CharacterSlot& slot = story_state.character_slots[1];
    EXPECT_STREQ(slot.picture_path, "adv\\ch\\red.bmp");
    EXPECT_GT(handle_number(slot.picture), 0);
    EXPECT_EQ(slot.x, -10.0f);
    EXPECT_EQ(slot.y, 20.0f);
    EXPECT_EQ(pictures_held(), 1);
    ticks(3);  // the text before "cw_": the slot is loaded but not visible
    EXPECT_EQ(pixel(0, 20), 0u);
    tick();  // "cw_bl 1"
    EXPECT_EQ(slot.alpha, 255);
    // A tick draws before it steps, so the alpha set in the previous tick shows only now.
    tick();
    EXPECT_EQ(pixel(0, 20), 0xFF0000u);  // partly off the left edge
    EXPECT_EQ(pixel(19, 49), 0xFF0000u);
    EXPECT_EQ(pixel(20, 20), 0u);
    EXPECT_EQ(pixel(0, 19), 0u);
    EXPECT_EQ(pixel(0, 50), 0u);
}

// Each of the four loads into slot 5 releases the picture before it, so the count stays at 1. The
// missing file leaves none held and ImageHandle::none, while its path is still recorded.
TEST_F(StorySlots, LoadingAgainReleasesThePictureItReplaces) {
    put_file("adv/a.bmp", solid_picture(8, 8, 0xFF0000));
    put_file("adv/b.bmp", solid_picture(8, 8, 0x00FF00));
    const std::string a = story_test::kana(1);
    set_script("@@lc_fr a.bmp;0;0;" + a + "@@lc_fr b.bmp;5;6;" + a + "@@lc_fr a.bmp;1;2;" + a +
               "@@lc_fr missing.bmp;0;0;" + a);
    std::vector<int> held;
    for (int i = 0; i < 4; ++i) {
        step();  // the load
        held.push_back(pictures_held());
        step();  // the character after it
    }
    EXPECT_EQ(held, (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(story_state.character_slots[5].picture, ImageHandle::none);
    EXPECT_STREQ(story_state.character_slots[5].picture_path, "adv\\missing.bmp");
}

// After "or_bc" both pictures are held, the path already names b, and alpha drops by 10 a tick:
// 255 - 120 = 135 after 12 ticks and 5 after 25. The 26th switches to b at full alpha and releases
// a.
TEST_F(StorySlots, ACrossFadeBlendsFor26TicksThenShowsTheNewPictureAndReleasesTheOld) {
    put_file("adv/a.bmp", solid_picture(10, 10, 0xFF0000));
    put_file("adv/b.bmp", solid_picture(10, 10, 0x0000FF));
    set_script("@@lc_bc a.bmp;100;100;@@cw_bc 1;@@or_bc b.bmp;" + story_test::kana(100));
    // No text lies between the two commands, so both run in one step.
    tick();  // "lc_bc" and "cw_bc 1" in one step
    const CharacterSlot& slot = story_state.character_slots[0];
    EXPECT_EQ(slot.alpha, 255);
    const ImageHandle first = slot.picture;
    tick();  // "or_bc"
    ASSERT_TRUE(slot.cross_fading);
    const ImageHandle second = slot.next_picture;
    EXPECT_GT(handle_number(second), 0);
    EXPECT_NE(second, first);
    EXPECT_STREQ(slot.picture_path, "adv\\b.bmp");
    EXPECT_EQ(pictures_held(), 2);
    ticks(12);
    EXPECT_EQ(slot.alpha, 135);
    // Drawn at the next tick: a at 135 over nothing, then b at 120 over that.
    tick();
    // Red and blue both above 0x40 show that both pictures are in the blend.
    const uint32_t mixed = pixel(105, 105);
    EXPECT_GT(mixed >> 16, 0x40u);
    EXPECT_GT(mixed & 255, 0x40u);
    ticks(12);  // 25 ticks since "or_"
    EXPECT_TRUE(slot.cross_fading);
    EXPECT_EQ(slot.alpha, 5);
    EXPECT_EQ(slot.picture, first);
    tick();  // the 26th: the switch
    EXPECT_FALSE(slot.cross_fading);
    EXPECT_EQ(slot.alpha, 255);
    EXPECT_EQ(slot.picture, second);
    EXPECT_EQ(slot.next_picture, ImageHandle::unset);
    EXPECT_EQ(pictures_held(), 1);
    tick();
    // Checked one tick after the switch, since drawing comes before the step.
    EXPECT_EQ(pixel(105, 105), 0x0000FFu);
}

// At alpha 0 nothing is drawn and the switch comes at the next tick; b shows at full alpha one
// tick after that.
TEST_F(StorySlots, ACrossFadeOnAnInvisibleSlotSwitchesAtTheNextTick) {
    put_file("adv/b.bmp", solid_picture(10, 10, 0x0000FF));
    set_script("@@or_fc b.bmp;" + story_test::kana(10));
    tick();
    EXPECT_TRUE(story_state.character_slots[3].cross_fading);
    tick();  // draws nothing, switches
    EXPECT_EQ(pixel(5, 5), 0u);
    EXPECT_FALSE(story_state.character_slots[3].cross_fading);
    EXPECT_EQ(story_state.character_slots[3].alpha, 255);
    tick();
    EXPECT_EQ(pixel(5, 5), 0x0000FFu);
}

// Slot 2 moves 5 pixels a tick: 19 ticks after the command's own give 95, and the twentieth ends
// exactly on 103 rather than at 100.
TEST_F(StorySlots, AGlideOf103PixelsAtSpeed5ArrivesAfter20TicksOnItsTarget) {
    set_script("@@move_br 103;0;5;" + story_test::kana(100));
    tick();
    const CharacterSlot& slot = story_state.character_slots[2];
    EXPECT_TRUE(slot.moving);
    EXPECT_EQ(slot.move_speed, 5.0f);
    ticks(19);
    EXPECT_TRUE(slot.moving);
    EXPECT_EQ(slot.x, 95.0f);
    tick();
    EXPECT_FALSE(slot.moving);
    EXPECT_EQ(slot.x, 103.0f);
    EXPECT_EQ(slot.y, 0.0f);
}

// The first glide moved 4 x 2.5 = 10 before the second took over. The new path runs from (10, 0)
// to (50, -40), 40 pixels on each axis, with y falling on every tick.
TEST_F(StorySlots, ANewerGlideTurnsFromWhereTheSlotStands) {
    set_script("@@move_fl 100;0;2.5;" + story_test::kana(4) + "@@move_fl 50;-40;2.5;" + story_test::kana(100));
    ticks(5);  // the first glide moved in the four ticks after its own
    const CharacterSlot& slot = story_state.character_slots[4];
    EXPECT_EQ(slot.x, 10.0f);
    EXPECT_EQ(slot.target_x, 50.0f);
    EXPECT_EQ(slot.target_y, -40.0f);
    int n = 0;
    while (slot.moving && n < 100) {
        const float before_y = slot.y;
        tick();
        ++n;
        EXPECT_LT(slot.y, before_y);  // now heading up and right
    }
    EXPECT_EQ(slot.x, 50.0f);
    EXPECT_EQ(slot.y, -40.0f);
    EXPECT_EQ(n, 21);  // 40 pixels on each axis at 2.5 / sqrt(2), within 3.5 after 21
}

// The three frames cycle on slot 3 each tick. The later "lc_bc" load, though it goes to slot 0,
// stops the flip-book, and slot 3 keeps the last frame it showed. The two pictures held at the end
// are that frame and x.bmp.
TEST_F(StorySlots, TheSlotFlipBookLoopsUntilALoadStopsItAndKeepsOnlyItsFrame) {
    for (int i = 0; i < 3; ++i) put_file("adv/an/c" + std::to_string(i) + ".png", solid_picture(4, 4, 0x00FF00));
    put_file("adv/x.bmp", solid_picture(4, 4, 0xFF0000));
    set_script("@@char_anime_fc an\\c;0;" + story_test::kana(6) + "@@lc_bc x.bmp;0;0;" + story_test::kana(50));
    tick();  // started after this tick's drawing
    std::vector<std::string> frames;
    for (int i = 0; i < 8; ++i) {
        tick();
        frames.push_back(story_state.character_slots[3].picture_path);
        // In the first five ticks each new frame releases the one it replaces.
        if (i < 5) {
            EXPECT_EQ(pictures_held(), 1) << i;  // each frame replaces the one before
        }
    }
    // c0..c2 every tick (interval 0 taken as 1); the step of the sixth runs "lc_".
    EXPECT_EQ(frames,
              (std::vector<std::string>{"adv\\an\\c0.png", "adv\\an\\c1.png", "adv\\an\\c2.png", "adv\\an\\c0.png",
                                        "adv\\an\\c1.png", "adv\\an\\c2.png", "adv\\an\\c2.png", "adv\\an\\c2.png"}));
    EXPECT_FALSE(story_state.character_anime.char_anime_active);
    EXPECT_EQ(pictures_held(), 2);
}

}  // namespace
