// The typed arguments of the platform operations stand for fixed numbers, and
// numbers kept in data convert to them as the operations always took them.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/test_hooks.h"

// These numbers are the ones stored in data and passed as arguments, so changing an enumerator's
// value would change what stored numbers mean.
TEST(TypedArguments, KeepTheNumbersTheyStandFor) {
    EXPECT_EQ(static_cast<int>(PlayMode::wait), 0);
    EXPECT_EQ(static_cast<int>(PlayMode::once), 1);
    EXPECT_EQ(static_cast<int>(PlayMode::loop), 3);
    EXPECT_EQ(static_cast<int>(BlendMode::none), 0);
    EXPECT_EQ(static_cast<int>(BlendMode::alpha), 1);
    EXPECT_EQ(static_cast<int>(BlendMode::additive), 2);
    EXPECT_EQ(static_cast<int>(BlendMode::subtractive), 3);
    EXPECT_EQ(static_cast<int>(Transparency::opaque), 0);
    EXPECT_EQ(static_cast<int>(Transparency::keyed), 1);
    EXPECT_EQ(static_cast<int>(Mirror::none), 0);
    EXPECT_EQ(static_cast<int>(Mirror::left_right), 1);
    EXPECT_EQ(static_cast<int>(BoxFill::outline), 0);
    EXPECT_EQ(static_cast<int>(BoxFill::filled), 1);
    EXPECT_EQ(static_cast<int>(FontType::plain), 0);
    EXPECT_EQ(static_cast<int>(FontType::anti_aliased), 2);
}

// In these cases play_mode_from turns 2, 4, -1 and 345 into once and keeps 0, 1 and 3.
// blend_mode_from gives nothing for numbers outside 0 to 3.
TEST(TypedArguments, StoredNumbersConvertAsTheOperationsTookThem) {
    const struct {
        int32_t number;
        PlayMode play;
        bool blend_known;
    } cases[] = {
        {0, PlayMode::wait, true},    {1, PlayMode::once, true},  {2, PlayMode::once, true},
        {3, PlayMode::loop, true},    {4, PlayMode::once, false}, {-1, PlayMode::once, false},
        {345, PlayMode::once, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(play_mode_from(c.number), c.play) << c.number;
        const std::optional<BlendMode> blend = blend_mode_from(c.number);
        ASSERT_EQ(blend.has_value(), c.blend_known) << c.number;
        if (blend) {
            // A blend mode that is recognised keeps exactly the number it was read from.
            EXPECT_EQ(static_cast<int>(*blend), c.number);
        }
    }
}

TEST(TypedArguments, AnUnknownBlendModeFailsAndDrawsAsNone) {
    // A known mode succeeds, and its parameter of 300 is stored as 255.
    ASSERT_EQ(SetBlendMode(BlendMode::additive, 300), 0);
    EXPECT_EQ(test_draw_settings().blend_mode, 2);
    EXPECT_EQ(test_draw_settings().blend_param, 255);
    // Mode 7 is unknown: the call returns -1, yet the settings still change, to mode 0 (none) with
    // the parameter 90 kept as given.
    EXPECT_EQ(SetBlendMode(static_cast<BlendMode>(7), 90), -1);
    EXPECT_EQ(test_draw_settings().blend_mode, 0);
    EXPECT_EQ(test_draw_settings().blend_param, 90);
    // Puts the draw state back to none so that later tests in the same process do not inherit mode
    // 0 with parameter 90.
    SetBlendMode(BlendMode::none, 0);
}
