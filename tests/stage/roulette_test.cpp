// The capture roulette: its timing from the start to the outcome, and what
// each outcome does to the player, the captor, the fill rate and the score.
#include <gtest/gtest.h>

#include <set>

#include "stage/enemy_update.h"
#include "stage/player_update.h"
#include "tests/stage/stage_fixture.h"
#include "shell/shared/game_state.h"
#include "stage/stage_state.h"

namespace {

using stage_test::Settings;

class Roulette : public stage_test::StageTest {
protected:
    // An imp of the given kind at (125, 125) that has just captured the player
    // standing in front of it; the roulette is at its start.
    void capture_player(int imp_code = 6) {
        Settings settings;
        settings.values[setting_walk_chance] = 1e9;
        settings.values[setting_capture_chance] = 0;
        // The imp's code becomes the third character of row 2, so imp_code 6 gives "4161114" and
        // the imp stands at cell (2, 2), centre (125, 125).
        const std::string imp_row = std::string("41") + static_cast<char>('0' + imp_code) + "1114";
        set_up_stage({"4444444", "4111114", imp_row, "4111114", "4511114", "4444444"}, settings);
        Enemy& captor = enemy(0);
        captor.direction = 0;
        captor.think_delay = 1000;
        // The player at (168, 130) stands to the right of the imp, which faces right (direction
        // 0).
        place_player(168, 130);
        stage_state.player.facing = 3;
        hold_keys({});
        // Only the imp is updated, up to 100 frames, until it opens the roulette; the asserts then
        // fail the setup if it never does.
        for (int f = 0; f < 100 && !stage_state.roulette; ++f) update_enemy(0);
        ASSERT_TRUE(stage_state.roulette.has_value());
        ASSERT_EQ(stage_state.player.state, PlayerState::roulette);
        ASSERT_EQ(captor.state, EnemyState::capturing);
    }

    // Unlike step, this only sets the key table and advances the hold counts, so a frame of keys
    // can pass without a roulette step.
    static void set_keys(const std::vector<int>& keys) {
        std::memset(game.key_table, 0, sizeof game.key_table);
        for (int k : keys) game.key_table[k] = 1;
        update_key_hold_frames();
    }

    // One frame of the roulette with these keys.
    static int32_t step(std::initializer_list<int> keys) {
        // Returns roulette_running while the spin goes on, otherwise the outcome.
        hold_keys(keys);
        return step_roulette();
    }
};

// The first entry of each keys list stands for the frame the roulette starts and is not stepped;
// the rest are steps. Presses there or in the first step leave the roulette in phase 1 and
// visible.
TEST_F(Roulette, PressesAtTheStartOrInTheFirstStepAreIgnored) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> keys;  // the frame of the start, then each step
    } cases[] = {
        {"Z pressed as it starts and held", {{scan_z}, {scan_z}, {scan_z}, {scan_z}}},
        {"Z pressed in the first step and held", {{}, {scan_z}, {scan_z}, {scan_z}}},
        {"Space pressed in the first step", {{}, {scan_space}, {}, {}}},
    };
    for (const Case& c : cases) {
        capture_player();
        ASSERT_EQ(static_cast<int>(stage_state.roulette->phase), 0);
        for (size_t f = 0; f < c.keys.size(); ++f) {
            set_keys(c.keys[f]);
            if (f > 0) {
                EXPECT_EQ(step_roulette(), roulette_running);
            }
        }
        EXPECT_EQ(static_cast<int>(stage_state.roulette->phase), 1) << c.name;
        EXPECT_TRUE(stage_state.roulette->visible) << c.name;
        // Pressing, releasing and pressing Z again without stepping makes a new press, which the
        // next step accepts, moving to phase 2.
        set_keys({scan_z});
        set_keys({});
        set_keys({scan_z});
        step_roulette();
        EXPECT_EQ(static_cast<int>(stage_state.roulette->phase), 2) << c.name << ": a press while it spins";
    }
}

TEST_F(Roulette, SpinsEveryFourFramesThenSlowsDownOverFourStepsAndBlinks) {
    capture_player();
    load_stage_sounds();
    // Step numbers from 1; the press at step 9 falls on a move of the highlight.
    std::vector<int> moves, hidden;
    int r_up = 0, r_up_step = 0, phase3_from = 0, done_at = 0;
    int32_t outcome = roulette_running;
    int32_t slot = stage_state.roulette->slot;
    // Up to 80 steps are taken, stopping at the first one that returns an outcome.
    for (int s = 1; s <= 80 && outcome == roulette_running; ++s) {
        outcome = step(s == 9 ? std::initializer_list<int>{scan_z} : std::initializer_list<int>{});
        if (outcome != roulette_running) {
            done_at = s;
            break;
        }
        if (stage_state.roulette->slot != slot) moves.push_back(s);
        slot = stage_state.roulette->slot;
        if (!stage_state.roulette->visible) hidden.push_back(s);
        if (static_cast<int>(stage_state.roulette->phase) == 3 && !phase3_from) phase3_from = s;
        // Sound events are drained each step, so the step of the r_up sound is known.
        const int n = count_sound(take_sound_events(), "sound\\r_up.ogg", "play");
        if (n) {
            r_up += n;
            r_up_step = s;
        }
    }
    // The highlight moves every 4 frames at steps 5 and 9; the press at 9 starts the slowdown, and
    // the following moves are 5, 7, 9 and 11 frames apart: 14, 21, 30, 41.
    EXPECT_EQ(moves, (std::vector<int>{5, 9, 14, 21, 30, 41})) << "every 4 frames, then after 5, 7, 9 and 11 frames";
    EXPECT_EQ(phase3_from, 41);
    std::vector<int> blink;
    for (int tick = 4; tick <= 28; tick += 4) blink.push_back(41 + tick);
    // From step 41, in phase 3, the board is hidden every fourth step, at 45, 49 and on up to 69,
    // and the outcome comes at step 73, 32 steps after the last move.
    EXPECT_EQ(hidden, blink);
    EXPECT_EQ(r_up, 1);
    EXPECT_EQ(r_up_step, 43);
    EXPECT_EQ(done_at, 73);
    // Six moves from slot 0 bring the highlight back to slot 0; slots 0 and 3 share the escape
    // image in the board test.
    EXPECT_EQ(outcome, outcome_escape) << "six moves from slot 0";
}

// The moves after the press land at 14, 21 and 30, the same steps as with the press at step 9, and
// at step 40 the fourth slow move is not yet due, so the phase stays 2.
TEST_F(Roulette, APressBetweenMovesShortensOnlyTheFirstSlowStep) {
    capture_player();
    std::vector<int> moves;
    int32_t slot = stage_state.roulette->slot;
    for (int s = 1; s <= 40; ++s) {
        step(s == 11 ? std::initializer_list<int>{scan_space} : std::initializer_list<int>{});
        if (stage_state.roulette->slot != slot) moves.push_back(s);
        slot = stage_state.roulette->slot;
    }
    // At step 11 the spin is two frames into its step; the slowing counts on from there.
    EXPECT_EQ(moves, (std::vector<int>{5, 9, 14, 21, 30}));
    EXPECT_EQ(static_cast<int>(stage_state.roulette->phase), 2);
}

// Slots 0 and 3 escape, 1 and 4 smoke, 2 and 5 defeat; each pair is tried with both imp kinds and
// once with effects muted. With chain 2 the score rises by 40, 120 and 100, so the outcome
// settings are 20, 60 and 50.
TEST_F(Roulette, OutcomesActOnThePlayerTheCaptorTheFillRateAndTheScore) {
    struct Case {
        int slot;
        int imp_code;
        uint8_t se_muted;
        PlayerState player_state;
        EnemyState captor_state;
        double fill;
        int score;  // with chain 2: 2 x the outcome's setting
        const char* voice;
        const char* effect;
    } cases[] = {
        {0, 6, 0, PlayerState::idle, EnemyState::stunned, 7, 40, "sound\\em_d01.ogg", nullptr},
        {3, 7, 1, PlayerState::idle, EnemyState::stunned, 7, 40, "sound\\em_d02.ogg", nullptr},
        {1, 6, 0, PlayerState::smoke, EnemyState::capturing, 9, 120, nullptr, nullptr},
        {4, 7, 0, PlayerState::smoke, EnemyState::capturing, 9, 120, nullptr, nullptr},
        {2, 6, 0, PlayerState::defeated, EnemyState::idle, 0, 100, nullptr, "sound\\grelp_s.ogg"},
        {5, 7, 1, PlayerState::defeated, EnemyState::idle, 0, 100, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        capture_player(c.imp_code);
        load_stage_sounds();
        game.se_muted = c.se_muted;
        game.score = 1000;
        game.score_chain = 2;
        // The roulette is forced to its done phase on the chosen slot, so the next player update
        // applies that outcome at once.
        stage_state.roulette->phase = RoulettePhase::done;
        stage_state.roulette->slot = c.slot;
        // The player's screen anchor is read before the outcome, to compare with where the smoke
        // puff appears.
        const int anchor_x = stage_state.player.screen_x, anchor_y = stage_state.player.screen_y;
        hold_keys({});
        update_player();
        const Enemy& captor = enemy(0);
        EXPECT_FALSE(stage_state.roulette.has_value()) << "slot " << c.slot;
        EXPECT_EQ(stage_state.player.state, c.player_state) << "slot " << c.slot;
        EXPECT_EQ(captor.state, c.captor_state) << "slot " << c.slot;
        EXPECT_DOUBLE_EQ(stage_state.fill_rate, c.fill) << "slot " << c.slot;
        EXPECT_EQ(game.score, 1000 + c.score) << "slot " << c.slot;
        // Every outcome leaves the chain at 2.
        EXPECT_EQ(game.score_chain, 2);
        const auto events = take_sound_events();
        // An escape plays the voice of the captor's kind, em_d01 for code 6 and em_d02 for code 7,
        // even with effects muted; the other outcomes play neither.
        for (const char* voice : {"sound\\em_d01.ogg", "sound\\em_d02.ogg"}) {
            const bool expected = c.voice && std::string(c.voice) == voice;
            EXPECT_EQ(count_sound(events, voice, "play"), expected ? 1 : 0) << "slot " << c.slot;
        }
        // The grelp_s effect plays only for the defeat that is not muted.
        EXPECT_EQ(count_sound(events, "sound\\grelp_s.ogg", "play"), c.effect ? 1 : 0) << "slot " << c.slot;
        if (c.player_state == PlayerState::smoke) {
            EXPECT_TRUE(stage_state.player.smoke.active);
            EXPECT_EQ(stage_state.player.smoke.x, anchor_x);
            EXPECT_EQ(stage_state.player.smoke.y, anchor_y);
            EXPECT_EQ(static_cast<int>(stage_state.player.escape_phase), 0);
        }
        // After a defeat the captor is back at (125, 125), its home cell centre, facing left.
        if (c.player_state == PlayerState::defeated) {
            EXPECT_EQ(captor.x, 125) << "back home, a cell centre: idle";
            EXPECT_EQ(captor.direction, 2) << "turned around";
        }
    }
}

// The captor's kind picks the spin voice and muting effects silences it; two steps are enough for
// it to be played.
TEST_F(Roulette, TheSpinVoiceIsTheCaptorsKindAndAnEffect) {
    struct Case {
        int imp_code;
        uint8_t se_muted;
        const char* played;
    } cases[] = {{6, 0, "sound\\em_a01.ogg"}, {7, 0, "sound\\em_a02.ogg"}, {7, 1, nullptr}};
    for (const Case& c : cases) {
        capture_player(c.imp_code);
        load_stage_sounds();
        game.se_muted = c.se_muted;
        step({});
        step({});
        const auto events = take_sound_events();
        for (const char* file : {"sound\\em_a01.ogg", "sound\\em_a02.ogg"}) {
            const bool expected = c.played && std::string(c.played) == file;
            EXPECT_EQ(count_sound(events, file, "play"), expected ? 1 : 0) << file;
        }
    }
}

// The board sits 225 pixels above a player whose screen y exceeds 300 (301 gives 76) and 25 pixels
// below otherwise (300 gives 325, -40 gives -15).
TEST(RouletteBoard, ShowsAbovePlayersOnTheLowerHalfAndBelowOthers) {
    EXPECT_EQ(roulette_board_y(301), 76);
    EXPECT_EQ(roulette_board_y(300), 325);
    EXPECT_EQ(roulette_board_y(-40), -15);
    // Slots pair up by outcome, each pair sharing one image; slot 6, beyond the last, gives -1.
    const std::set<int> escape = {roulette_slot_image(0), roulette_slot_image(3)};
    const std::set<int> smoke = {roulette_slot_image(1), roulette_slot_image(4)};
    const std::set<int> defeat = {roulette_slot_image(2), roulette_slot_image(5)};
    EXPECT_EQ(escape, std::set<int>{195});
    EXPECT_EQ(smoke, std::set<int>{196});
    EXPECT_EQ(defeat, std::set<int>{197});
    EXPECT_EQ(roulette_slot_image(6), -1);
}

}  // namespace
