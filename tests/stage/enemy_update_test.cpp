// The enemies: routes, walking, meeting each other and the player, captures,
// knock-backs, gauges and the lost stage.
#include "stage/enemy_update.h"

#include <gtest/gtest.h>

#include "stage/enemy_operations.h"
#include "stage/enemy_route.h"
#include "stage/player_update.h"
#include "story/engine/story_start.h"
#include "tests/stage/stage_fixture.h"
#include "shell/shared/game_state.h"
#include "stage/stage_state.h"
#include "story/engine/story_state.h"

namespace {

using stage_test::Settings;

class EnemyRoutes : public stage_test::StageTest {};

TEST_F(EnemyRoutes, ADeadEndIsLeftAndNeverEnteredAgain) {
    // Cells are 50 pixels with centres at 25 + 50k; in these maps 4 is a tree, 1 ground, 6 an
    // enemy's start and 5 the goal.
    set_up_stage({
        "4444444",
        "4116114",  // the enemy starts at (3, 1); (1, 1) looks closest to the goal but leads
                    // nowhere
        "4444414",
        "4511114",
        "4444444",
    });
    // The player sits in a tree cell and cannot be captured, so only the route is tested.
    place_player(25, 25);  // out of the way, inside a tree
    stage_state.player.invulnerable = 1000000;
    // Directions are 0 for +x, 1 for +y, 2 for -x and 3 for -y, so the enemy sets off toward the
    // dead end.
    ASSERT_EQ(enemy(0).direction, 2);
    int min_x_after_dead_end = 1000;
    bool reached_dead_end = false;
    int frames = 0;
    while (game.game_mode == mode_stage && frames < 5000) {
        update_stage();
        ++frames;
        if (game.game_mode != mode_stage) break;
        const Enemy& e = enemy(0);
        // Once the enemy has been at the dead end's centre (75, 75) and walked back out to x 125
        // or less, it must never again stand at x 75 on that row.
        if (e.x == 75 && e.y == 75) reached_dead_end = true;
        if (reached_dead_end && e.x > 75) min_x_after_dead_end = std::min(min_x_after_dead_end, e.x);
        if (reached_dead_end && min_x_after_dead_end <= 125 && e.y == 75) {
            EXPECT_GT(e.x, 75) << "back in the dead end at frame " << frames;
        }
    }
    EXPECT_TRUE(reached_dead_end);
    // route_memory is indexed [x][y]; 0 marks a closed cell and 1 an open one.
    EXPECT_EQ(enemy(0).route_memory[1][1], 0) << "the dead end is closed";
    EXPECT_EQ(enemy(0).route_memory[2][1], 1);
    // Reaching the goal switches to the story with story number 100.
    EXPECT_EQ(game.game_mode, mode_story) << "it went round and reached the goal";
    EXPECT_EQ(story_state.story_number, 100);
}

TEST_F(EnemyRoutes, OccupiedNeighboursOutsideCellsAndClosedCellsCostTheMost) {
    set_up_stage({
        "6164",
        "1414",
        "5114",
    });
    // Enemy 0 at (0, 0), enemy 1 at (2, 0); the goal at (0, 2).
    Enemy& e = enemy(0);
    // (1, 0) lies next to enemy 1 at (2, 0), which adds 2 to the base cost of 1.
    EXPECT_EQ(route_cost(e, 0), 3) << "(1, 0): 1 + 2";
    EXPECT_EQ(route_cost(e, 1), 1) << "(0, 1)";
    EXPECT_EQ(route_cost(e, 2), route_blocked) << "outside the grid";
    EXPECT_EQ(route_cost(e, 3), route_blocked) << "outside the grid";
    Enemy& other = enemy(1);
    // Moving enemy 1 to (25, 75) puts it in cell (0, 1), so that cell is blocked even though it is
    // finished.
    other.state = EnemyState::finished;
    other.x = 25;
    other.y = 75;
    EXPECT_EQ(route_cost(e, 1), route_blocked) << "an enemy in the cell, whatever its state";
    // Closing (1, 0) in the enemy's memory blocks it as well.
    e.route_memory[1][0] = 0;
    EXPECT_EQ(route_cost(e, 0), route_blocked);
    // Facing +y with both ways on blocked, the enemy turns back to -y and closes its own cell (0,
    // 0).
    e.direction = 1;
    EXPECT_EQ(choose_direction(e, false), 3) << "no way on: turn around";
    EXPECT_EQ(e.route_memory[0][0], 0);
}

class EnemyWalking : public stage_test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // An open field with enemies starting at (125, 175) and (225, 175) and the goal at (75,
        // 275); the player waits invulnerable in the tree cell at (425, 275).
        set_up_stage({
            "444444444",
            "411111114",
            "411111114",
            "416161114",
            "411111114",
            "451111114",
            "444444444",
        });
        place_player(425, 275);
        stage_state.player.invulnerable = 1000000;
    }
};

TEST_F(EnemyWalking, TwoEnemiesWalkingTowardEachOtherBothTurn) {
    Enemy& a = enemy(0);
    Enemy& b = enemy(1);
    a.state = b.state = EnemyState::walking;
    a.x = 125;
    a.direction = 0;
    b.x = 225;
    b.direction = 2;
    // At one pixel a frame each, 25 frames bring them from 100 to 50 apart, where their squares
    // only touch; the next frame makes them overlap and both turn.
    for (int f = 0; f < 25; ++f) {
        update_enemy(0);
        update_enemy(1);
    }
    EXPECT_EQ(a.x, 150);
    EXPECT_EQ(b.x, 200);
    EXPECT_EQ(a.direction, 0) << "squares 50 apart do not overlap yet";
    update_enemy(0);
    update_enemy(1);
    EXPECT_EQ(a.direction, 2);
    EXPECT_EQ(b.direction, 0);
    EXPECT_EQ(a.x, 151);
    EXPECT_EQ(b.x, 201);
    update_enemy(0);
    update_enemy(1);
    EXPECT_EQ(a.x, 150) << "they part again";
    EXPECT_EQ(b.x, 202);
}

// Enemy a steps one pixel to 126 into b's square and turns alone; b's long think delay keeps it
// idle and facing +x.
TEST_F(EnemyWalking, AnEnemyRunningIntoTheBackOfAnotherTurnsAlone) {
    Enemy& a = enemy(0);
    Enemy& b = enemy(1);
    a.state = EnemyState::walking;
    a.direction = 0;
    b.x = 175;
    b.direction = 0;
    b.think_delay = 1000;
    update_enemy(0);
    update_enemy(1);
    EXPECT_EQ(a.x, 76 + 50);
    EXPECT_EQ(a.direction, 2);
    EXPECT_EQ(b.direction, 0);
    EXPECT_EQ(b.state, EnemyState::idle);
}

TEST_F(EnemyWalking, AnEnemyDoesNotStartWalkingIntoAnother) {
    Enemy& a = enemy(0);
    Enemy& b = enemy(1);
    // a stands between two centres (so it keeps its direction); b stands
    // inside the square ahead of it but clear of its own square.
    a.x = 130;
    a.direction = 0;
    a.think_delay = 0;
    b.x = 190;
    b.think_delay = 1000;
    // With b inside the square ahead, a does not move, stays idle and waits a fresh think delay of
    // 50.
    update_enemy(0);
    EXPECT_EQ(a.state, EnemyState::idle);
    EXPECT_EQ(a.think_delay, 50);
    EXPECT_EQ(a.x, 130);

    b.x = 205;  // now clear of the square ahead
    a.think_delay = 0;
    update_enemy(0);
    EXPECT_EQ(a.state, EnemyState::walking);
    EXPECT_EQ(a.x, 131);
}

TEST_F(EnemyWalking, AnEnemyStoppedByThePlayerKeepsItsDirection) {
    Enemy& a = enemy(0);
    stage_state.enemy_slots[1].reset();
    a.state = EnemyState::walking;
    a.direction = 0;  // toward (3, 3); from (2, 3) the goal lies down and left
    // The player stands in a's path, so it stops where its square first reaches the player's box,
    // at x 136.
    place_player(170, 175);
    int frames = 0;
    while (a.state == EnemyState::walking && frames < 100) {
        update_enemy(0);
        ++frames;
    }
    EXPECT_EQ(a.state, EnemyState::idle);
    EXPECT_EQ(a.x, 136) << "its square reaches the player's box";
    // Three tries, one every 51 frames, each move it one pixel, from 136 to 139, and it keeps
    // facing +x although the goal lies elsewhere.
    for (int f = 0; f < 51 * 3; ++f) update_enemy(0);
    EXPECT_EQ(a.x, 139) << "after each think delay it tries again, one pixel at a time";
    EXPECT_EQ(a.state, EnemyState::idle);
    EXPECT_EQ(a.direction, 0);
    // With the player gone, a walks on without turning until it reaches the centre of (3, 3).
    place_player(425, 275);
    frames = 0;
    while (!at_cell_centre(a.x, a.y) && frames < 200) {
        update_enemy(0);
        ++frames;
        ASSERT_EQ(a.direction, 0) << "frame " << frames;
    }
    EXPECT_EQ(a.x, 175);
    EXPECT_EQ(a.y, 175);
}

TEST_F(EnemyWalking, AnEnemyReachingTheGoalEndsTheStageAtOnceEvenWhileThePlayerHoldsAnother) {
    load_stage_sounds();
    Enemy& held = enemy(1);
    // Facing +y from (225, 125), the player grabs enemy 1 in the cell below with Z, so one enemy
    // is held when the other reaches the goal.
    held.direction = 1;
    stage_state.player.facing = 1;
    place_player(225, 125);
    stage_state.player.invulnerable = 0;
    hold_keys({scan_z});
    update_player();
    ASSERT_EQ(stage_state.player.state, PlayerState::holding);
    ASSERT_EQ(held.state, EnemyState::held);

    Enemy& runner = enemy(0);
    runner.state = EnemyState::walking;
    runner.direction = 2;
    runner.x = 76;
    runner.y = 275;  // one pixel short of the goal's centre (75, 275)
    take_sound_events();
    hold_keys({});
    // A single stage frame carries the runner onto the goal: the stage ends, the music and both
    // looping sounds stop and the goal sound plays once.
    update_stage();
    EXPECT_EQ(game.game_mode, mode_story);
    EXPECT_EQ(story_state.story_number, 100);
    EXPECT_EQ(runner.state, EnemyState::idle);
    const auto events = take_sound_events();
    EXPECT_EQ(count_sound(events, "sound\\g_bgm01.ogg", "stop"), 1);
    EXPECT_EQ(count_sound(events, "sound\\ero01.ogg", "stop"), 1);
    EXPECT_EQ(count_sound(events, "sound\\em_f02.ogg", "stop"), 1);
    EXPECT_EQ(count_sound(events, "sound\\go.ogg", "play"), 1);
}

class EnemyCapture : public stage_test::StageTest {};

TEST_F(EnemyCapture, AWindUpOf61FramesEndsInTheRouletteWithThePlayerAtItsCellCentre) {
    Settings settings;
    // A chance of 0 lets every possible capture happen, so only position and player state decide.
    settings.values[setting_capture_chance] = 0;  // captures whenever it can
    set_up_stage(
        {
            "4444444",
            "4111114",
            "4161114",
            "4111114",
            "4511114",
            "4444444",
        },
        settings);
    Enemy& e = enemy(0);  // at (125, 125)
    e.direction = 0;
    e.think_delay = 1000;
    // The player at (168, 130) stands inside the square ahead of the enemy at (125, 125) facing
    // +x.
    place_player(168, 130);  // inside the square ahead of it
    stage_state.player.facing = 3;
    update_enemy(0);
    EXPECT_EQ(e.state, EnemyState::wind_up);
    EXPECT_EQ(stage_state.player.state, PlayerState::captured);
    EXPECT_DOUBLE_EQ(stage_state.fill_rate, 6.0);
    // The wind-up holds for 60 more frames, and on the 61st the roulette begins with player and
    // enemy moved to the centre (175, 125) while the enemy's home stays at x 125.
    for (int f = 1; f <= 60; ++f) {
        update_enemy(0);
        ASSERT_EQ(e.state, EnemyState::wind_up) << "frame " << f;
    }
    update_enemy(0);
    EXPECT_EQ(e.state, EnemyState::capturing);
    EXPECT_EQ(stage_state.player.state, PlayerState::roulette);
    EXPECT_TRUE(stage_state.roulette.has_value());
    EXPECT_EQ(stage_state.player.x, 175);
    EXPECT_EQ(stage_state.player.y, 125);
    EXPECT_EQ(e.x, 175);
    EXPECT_EQ(e.home_x, 125);
    EXPECT_EQ(e.capture_set, 8);
    EXPECT_EQ(stage_state.player.enemy_slot, 0);
}

TEST_F(EnemyCapture, OnlyAFreeVulnerablePlayerInsideTheSquareAheadIsCaptured) {
    Settings settings;
    settings.values[setting_capture_chance] = 0;
    struct Case {
        const char* name;
        int player_x, player_y;
        PlayerState player_state;
        int invulnerable;
        bool captured;
    } cases[] = {
        {"edge of the square ahead", 184, 125, PlayerState::idle, 0, true},
        {"just beyond it (half-open)", 185, 125, PlayerState::idle, 0, false},
        {"beside the enemy's own square", 150, 159, PlayerState::walked, 0, true},
        {"one pixel lower", 150, 160, PlayerState::walked, 0, false},
        {"behind the enemy", 90, 125, PlayerState::idle, 0, false},
        {"invulnerable", 160, 125, PlayerState::idle, 1, false},
        {"wading", 160, 125, PlayerState::wading, 0, false},
        {"holding", 160, 125, PlayerState::holding, 0, false},
    };
    // The stage is set up afresh for each case so no capture carries over.
    for (const Case& c : cases) {
        set_up_stage({"4444444", "4111114", "4161114", "4111114", "4511114", "4444444"}, settings);
        Enemy& e = enemy(0);
        e.direction = 0;
        e.think_delay = 1000;
        place_player(c.player_x, c.player_y);
        stage_state.player.state = c.player_state;
        stage_state.player.invulnerable = c.invulnerable;
        update_enemy(0);
        EXPECT_EQ(e.state == EnemyState::wind_up, c.captured) << c.name;
    }
}

class EnemyOperations : public stage_test::StageTest {};

TEST_F(EnemyOperations, AKnockedBackEnemyGoesOneCellBackOnlyOntoGround) {
    struct Case {
        int back_code;
        bool outside;
        int x, y;
    } cases[] = {
        {1, false, 75, 125},  {3, false, 75, 125},  {2, false, 175, 175}, {4, false, 175, 175},
        {5, false, 175, 175}, {0, false, 175, 175}, {7, false, 175, 175}, {1, true, 175, 175},
    };
    // stage_grid is indexed [x][y]: codes 1 and 3 behind the enemy let it land one cell back at
    // (75, 125); any other code, or no cell at all when the enemy stands at the left edge, sends
    // it to the centre of its home cell, (175, 175) for home (180, 190).
    for (const Case& c : cases) {
        set_up_stage({"41111", "41611", "41111", "45111"});
        Enemy& e = enemy(0);  // at (125, 75)
        e.y = 125;
        e.x = c.outside ? 25 : 125;
        e.direction = 0;
        stage_state.stage_grid[c.outside ? 0 : 1][2].code = c.back_code;
        e.home_x = 180;
        e.home_y = 190;  // inside cell (3, 3)
        knock_back_enemy(e);
        EXPECT_EQ(e.state, EnemyState::stunned);
        EXPECT_EQ(e.x, c.x) << "code " << c.back_code << (c.outside ? " outside" : "");
        EXPECT_EQ(e.y, c.y) << "code " << c.back_code;
        EXPECT_EQ(e.home_x, e.x);
        EXPECT_EQ(e.direction, 0);
        EXPECT_EQ(e.timer, 180);
    }
}

TEST_F(EnemyOperations, AStunnedEnemyIsReleasedAfter181FramesTurnedAround) {
    set_up_stage({"41111", "41611", "41111", "45111"});
    Enemy& e = enemy(0);
    e.direction = 0;
    // A stunned enemy stays stunned for 180 frames, then turns from +x to -x and waits a think
    // delay of 50.
    knock_back_enemy(e);
    for (int f = 1; f <= 180; ++f) {
        update_enemy(0);
        ASSERT_EQ(e.state, EnemyState::stunned) << "frame " << f;
    }
    update_enemy(0);
    EXPECT_EQ(e.state, EnemyState::idle);
    EXPECT_EQ(e.direction, 2);
    EXPECT_EQ(e.think_delay, 50);
}

TEST_F(EnemyOperations, GaugesFillOnlyWhileHeldAndAnEmptyGaugeLosesTheEnemyAndAChainStep) {
    set_up_stage({"41111", "41661", "41111", "45111"});
    Enemy& a = enemy(0);
    Enemy& b = enemy(1);
    // A free enemy's gauge ignores additions; a held one reports true only when it reaches 100,
    // here 99.5 and then 0.5.
    EXPECT_FALSE(add_to_gauge(a, 50.0));
    EXPECT_DOUBLE_EQ(a.gauge, 0.0) << "a free enemy's gauge does not move";
    hold_enemy(a, a.x, a.y, false);
    hold_enemy(b, b.x, b.y, true);
    EXPECT_FALSE(add_to_gauge(a, 99.5));
    EXPECT_TRUE(add_to_gauge(a, 0.5));
    EXPECT_DOUBLE_EQ(a.gauge, 100.0);

    // A held stunned enemy filled by the frame's rate turns around, then is finished.
    b.direction = 1;
    b.gauge = 99.0;
    stage_state.fill_rate = 0.0;
    stage_state.player.state = PlayerState::idle;
    stage_state.stage_settings.values[setting_fill_while_free] = 2.0;
    update_stage();
    EXPECT_EQ(b.state, EnemyState::finished);
    EXPECT_EQ(b.direction, 3);
    EXPECT_EQ(stage_state.finished_this_frame, 2) << "the full one too";

    // Running out: gone at once, the slot emptied, the chain one lower but never below 0.
    set_up_stage({"41111", "41661", "41111", "45111"});
    hold_enemy(enemy(0), 125, 75, false);
    hold_enemy(enemy(1), 175, 75, false);
    game.score_chain = 1;
    stage_state.stage_settings.values[setting_fill_while_free] = -1.0;
    update_stage();
    EXPECT_EQ(enemy_in_slot(0), nullptr);
    EXPECT_EQ(enemy_in_slot(1), nullptr);
    EXPECT_EQ(game.score_chain, 0);
}

}  // namespace
