#include "shell/modes/mode_change.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/asset_catalogue.h"
#include "platform/sound_events.h"
#include "shell/shared/game_state.h"
#include "tests/stage/stage_fixture.h"

namespace {

// The sound events of one change, as "event file" lines in order.
std::vector<std::string> lines_of(const std::vector<SoundEvent>& events) {
    std::vector<std::string> out;
    for (const SoundEvent& e : events) out.push_back(e.event + " " + e.file);
    return out;
}

std::string music(int id) { return sound_files[id]; }

struct ModeChangeCase {
    GameMode from;
    GameMode to;
    uint8_t bgm_muted;
    std::vector<std::string> events;
};

class ModeChangeTest : public stage_test::StageTest, public ::testing::WithParamInterface<ModeChangeCase> {};

TEST_P(ModeChangeTest, SwitchesTheMusicOfTheChangeAndSetsTheMode) {
    const ModeChangeCase& c = GetParam();
    load_stage_sounds();
    game.game_mode = c.from;
    game.bgm_muted = c.bgm_muted;
    change_mode(c.to);
    EXPECT_EQ(game.game_mode, c.to);
    EXPECT_EQ(lines_of(take_sound_events()), c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ModeChangeTest,
    ::testing::Values(
        // Stage play lost or retried: its music stops and the story brings its own.
        ModeChangeCase{mode_stage, mode_story, 0, {"stop " + music(sound_stage_bgm)}},
        // The stage's music starts with stage play, unless B switched it off.
        ModeChangeCase{mode_story, mode_stage, 0, {"loop " + music(sound_stage_bgm)}},
        ModeChangeCase{mode_story, mode_stage, 1, {}},
        // Back to the title: the stage's music stops first, then the title's loops.
        ModeChangeCase{mode_story, mode_title, 1, {"stop " + music(sound_stage_bgm), "loop " + music(sound_title_bgm)}},
        ModeChangeCase{
            mode_ranking, mode_title, 0, {"stop " + music(sound_ranking_bgm), "loop " + music(sound_title_bgm)}},
        ModeChangeCase{
            mode_title, mode_gallery, 0, {"stop " + music(sound_title_bgm), "loop " + music(sound_gallery_bgm)}},
        // The title's music goes on at the stage select; stage play hands over
        // to the stage advance with no music change.
        ModeChangeCase{mode_title, mode_stage_select, 0, {}}, ModeChangeCase{mode_stage, mode_stage_advance, 0, {}},
        ModeChangeCase{mode_game_over, mode_story, 0, {}}));

class LaunchModeTest : public stage_test::StageTest {};

TEST_F(LaunchModeTest, TheFirstModeSwitchesNoMusic) {
    load_stage_sounds();
    start_in_mode(mode_story);
    EXPECT_EQ(game.game_mode, mode_story);
    EXPECT_TRUE(take_sound_events().empty());
}

}  // namespace
