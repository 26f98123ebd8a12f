// The score events of stage play and the moment at which each takes the chain.
#include <gtest/gtest.h>

#include <functional>

#include "stage/player_update.h"
#include "stage/scoring.h"
#include "tests/stage/stage_fixture.h"
#include "shell/shared/game_state.h"
#include "stage/stage_state.h"

namespace {

using stage_test::Settings;

class Scoring : public stage_test::StageTest {};

TEST_F(Scoring, EventsAddPlainValuesAtChainZeroAndMultiplyOtherwise) {
    // Settings: grab 10, escape 20, grab stunned 30, finish 40, defeat 50, smoke 60, all 70.
    struct Case {
        const char* name;
        int32_t chain;
        std::function<void()> event;
        int32_t added;
    } cases[] = {
        {"grab from behind, chain 0", 0, [] { add_grab_score(false); }, 10},
        {"grab from behind, chain 1", 1, [] { add_grab_score(false); }, 2 * 1 * 10},
        {"grab from behind, chain 3", 3, [] { add_grab_score(false); }, 2 * 3 * 10},
        {"grab of a stunned imp, chain 0", 0, [] { add_grab_score(true); }, 30},
        {"grab of a stunned imp, chain 2", 2, [] { add_grab_score(true); }, 3 * 2 * 30},
        {"last grab, chain 0", 0, [] { add_last_grab_score(); }, 40},
        {"last grab, chain 2", 2, [] { add_last_grab_score(); }, 2 * 40},
        {"one finished, chain 0", 0, [] { add_finish_bonus(1); }, 40},
        {"one finished, chain 2", 2, [] { add_finish_bonus(1); }, 2 * 40},
        {"three finished, chain 0", 0, [] { add_finish_bonus(3); }, 4 * 3 * 40},
        {"three finished, chain 2", 2, [] { add_finish_bonus(3); }, 2 * (4 * 3 * 40)},
        {"none finished", 2, [] { add_finish_bonus(0); }, 0},
        {"escape, chain 0", 0, [] { add_roulette_score(outcome_escape); }, 20},
        {"smoke, chain 3", 3, [] { add_roulette_score(outcome_smoke); }, 3 * 60},
        {"defeat, chain 1", 1, [] { add_roulette_score(outcome_defeat); }, 50},
        {"all finished, chain 2", 2, [] { add_all_finished_bonus(); }, 2 * 70},
    };
    set_up_stage({"444", "451", "444"});
    for (const Case& c : cases) {
        game.score = 1000;
        game.score_chain = c.chain;
        c.event();
        EXPECT_EQ(game.score - 1000, c.added) << c.name;
        EXPECT_EQ(game.score_chain, c.chain) << c.name << ": only grabs raise the chain";
    }
}

TEST_F(Scoring, SettingsAreTruncatedAndNegativeOnesTakeTheScoreBelowZero) {
    struct Case {
        double grab;
        int32_t chain;
        int32_t start, end;
    } cases[] = {
        {10.9, 0, 0, 10},
        {-10.9, 0, 0, -10},
        {-10, 1, 5, 5 - 20},
        {-3, 4, -100, -100 - 24},
        {1e12, 0, 0, 2147483647},            // beyond 32 bits: the largest value
        {1000, 3, 2147483000, -2147478296},  // 32-bit arithmetic wraps
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.values[setting_score_grab] = c.grab;
        set_up_stage({"444", "451", "444"}, settings);
        game.score = c.start;
        game.score_chain = c.chain;
        add_grab_score(false);
        EXPECT_EQ(game.score, c.end) << c.grab << " with chain " << c.chain;
    }
}

// The player at (125, 75) facing +y; the imp below it at (125, 125) faces
// away, so Z grabs it from behind in the first frame.
const std::vector<std::string> grab_field = {
    "44444", "45014", "44644", "44144", "44444",
};

TEST_F(Scoring, TheLastGrabEarnsTheFinishScoreTwiceWithTheChainBeforeAndAfterTheGrab) {
    Settings settings;
    settings.values[setting_walk_chance] = 1e9;
    struct Case {
        int32_t chain_before;
        int32_t added;
    } cases[] = {
        // finish (chain before) + grab (chain before) + finish bonus (chain after the grab)
        {0, 40 + 10 + 1 * 40},
        {2, 2 * 40 + 2 * 2 * 10 + 3 * 40},
    };
    for (const Case& c : cases) {
        set_up_stage(grab_field, settings);
        ASSERT_EQ(enemy(0).direction, 1);
        game.score = 500;
        game.score_chain = c.chain_before;
        hold_keys({scan_z});
        update_stage();
        EXPECT_EQ(stage_state.player.state, PlayerState::finished);
        EXPECT_EQ(enemy(0).state, EnemyState::finished);
        EXPECT_EQ(game.score - 500, c.added) << "chain " << c.chain_before;
        EXPECT_EQ(game.score_chain, c.chain_before + 1);

        // Thirty frames later the stage is won with every imp finished.
        const int32_t before_win = game.score;
        for (int f = 1; f <= 30; ++f) {
            hold_keys({});
            update_stage();
        }
        EXPECT_EQ(stage_state.player.state, PlayerState::done);
        EXPECT_EQ(game.clear_active, 1);
        EXPECT_EQ(game.score - before_win, (c.chain_before + 1) * 70);
    }
}

TEST_F(Scoring, ImpsFinishedTogetherByTheFillRateShareOneBonus) {
    set_up_stage({
        "4444444",
        "4666114",
        "4111114",
        "4511114",
        "4444444",
    });
    for (int slot = 0; slot < 3; ++slot) {
        enemy(slot).state = EnemyState::held;
        enemy(slot).gauge = 99.8;  // let go by the player; the free player's fill rate fills it
    }
    place_player(275, 125);
    game.score = 0;
    game.score_chain = 2;
    hold_keys({});
    update_stage();
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(enemy(slot).state, EnemyState::finished);
    EXPECT_EQ(game.score, 2 * (4 * 3 * 40));
}

TEST_F(Scoring, AGrabThatDoesNotFinishRaisesTheChainForTheNextOne) {
    // Two imps in a row below the player, both facing away; the second is not the last.
    Settings settings;
    settings.values[setting_walk_chance] = 1e9;
    set_up_stage({"44444", "45014", "44644", "44144", "44644", "44444"}, settings);
    ASSERT_EQ(enemy(0).direction, 1);
    game.score = 0;
    hold_keys({scan_z});
    update_stage();
    EXPECT_EQ(stage_state.player.state, PlayerState::holding);
    EXPECT_EQ(game.score, 10);
    EXPECT_EQ(game.score_chain, 1);
    // Holding still fills the gauge: the fill on grab, then 1 per frame.
    int frames = 0;
    while (enemy(0).state == EnemyState::held && frames < 200) {
        hold_keys({});
        update_stage();
        ++frames;
    }
    EXPECT_EQ(frames, 95);
    EXPECT_EQ(game.score, 10 + 1 * 40) << "the finish bonus with chain 1";
}

}  // namespace
