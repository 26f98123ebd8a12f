// The player: direction keys, walking with the field and the enemies, grabbing,
// holding, wading, and the timed states.
#include "stage/player_update.h"

#include <gtest/gtest.h>

#include "stage/enemy_operations.h"
#include "stage/enemy_update.h"
#include "stage/stage_frame.h"
#include "tests/stage/stage_fixture.h"
#include "shell/shared/game_state.h"
#include "stage/stage_state.h"

namespace {

using stage_test::Settings;

// An open field of ground inside a ring of trees, the goal at its left edge.
const std::vector<std::string> open_field = {
    "4444444444", "4111111114", "4111111114", "4111111114", "4111111114",
    "4111111114", "4511111114", "4111111114", "4444444444",
};

class PlayerKeys : public stage_test::StageTest {};

TEST_F(PlayerKeys, DirectionKeysFollowThePreviousFramesKeys) {
    // The expected directions read 0 for right, 1 for down, 2 for left and 3 for up, as the
    // one-key frames show, and -1 where no direction is taken.
    const int R = key_bit_right, D = key_bit_down, L = key_bit_left, U = key_bit_up;
    struct Case {
        const char* name;
        std::vector<int> keys;       // held key bits per frame
        std::vector<int> direction;  // direction taken per frame, -1 none
    } cases[] = {
        {"opposite keys from nothing go right", {L | R, L | R}, {0, 0}},
        {"a second key takes over, releasing it returns", {R, R | D, R | D, R, 0}, {0, 1, 1, 0, -1}},
        {"left then right too takes over", {L, L | R, L}, {2, 0, 2}},
        {"three keys stop", {R, R | D | U, R | D | U, R}, {0, -1, -1, 0}},
        {"four keys stop", {R | D | L | U, U}, {-1, 3}},
        {"two fresh keys at once take the first by priority", {U | L}, {2}},
        {"a new pair not holding the chosen key", {R, D | U}, {0, 0}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh Player and reset_player(), because take_direction judges
        // each frame against the keys of the frame before, so the last keys of the previous case
        // could otherwise decide this case's first frame.
        stage_state.player = Player{};
        reset_player();
        for (size_t f = 0; f < c.keys.size(); ++f) {
            // Trace of the second case: right alone gives 0, adding down gives 1 and keeps giving
            // 1 while both are held, dropping down returns to 0, and an empty frame gives -1.
            EXPECT_EQ(take_direction(c.keys[f]), c.direction[f]) << c.name << ", frame " << f;
            // Facing is only checked on frames where a direction is taken; on -1 frames the test
            // makes no claim about it.
            if (c.direction[f] >= 0) {
                EXPECT_EQ(stage_state.player.facing, c.direction[f]) << c.name;
            }
        }
    }
}

TEST_F(PlayerKeys, ArrowKeysWalkTwoPixelsAFrame) {
    // (225, 225) is the centre of cell (4, 4) in the open ground, so none of the four two-pixel
    // steps meets a tree.
    set_up_stage(open_field);
    place_player(225, 225);
    struct Step {
        int key;
        int dx, dy;
    } steps[] = {{scan_right, 2, 0}, {scan_down, 0, 2}, {scan_left, -2, 0}, {scan_up, 0, -2}};
    for (const Step& s : steps) {
        const int x = stage_state.player.x, y = stage_state.player.y;
        hold_keys({s.key});
        update_player();
        EXPECT_EQ(stage_state.player.x - x, s.dx);
        EXPECT_EQ(stage_state.player.y - y, s.dy);
        EXPECT_EQ(stage_state.player.state, PlayerState::walked);
        // The screen x follows the field position as x - y + 400 after every step, e.g. 227 - 225
        // + 400 = 402 after the first step right.
        EXPECT_EQ(stage_state.player.screen_x, stage_state.player.x - stage_state.player.y + 400);
    }
    // A frame with nothing held drops the walked state back to idle.
    hold_keys({});
    update_player();
    EXPECT_EQ(stage_state.player.state, PlayerState::idle);
}

class PlayerMovement : public stage_test::StageTest {};

// Each case holds one key over several frames. When one of the two side probes ahead hits the
// tree, the player slides two pixels a frame away from it without advancing until both probes
// clear, then steps forward: from (236, 240) going right it slides to 238, then 236, then moves to
// x 238. With both probes on the tree it neither slides nor advances.
TEST_F(PlayerMovement, CornersOfTreesAreSlidAround) {
    // A tree at cell (5, 5): x and y in [250, 300).
    struct Case {
        const char* name;
        int x, y, key;
        std::vector<std::pair<int, int>> positions;  // after each frame
    } cases[] = {
        {"right, lower probe blocked", 236, 240, scan_right, {{236, 238}, {236, 236}, {238, 236}}},
        {"right, upper probe blocked", 236, 310, scan_right, {{236, 312}, {238, 312}}},
        {"down, right probe blocked", 240, 236, scan_down, {{238, 236}, {236, 236}, {236, 238}}},
        {"left, both probes on the tree: stay", 313, 275, scan_left, {{313, 275}, {313, 275}}},
        {"up into the grid's edge: stay", 75, 62, scan_up, {{75, 62}}},
    };
    for (const Case& c : cases) {
        // The stage is built again for each case so every case starts from the same field.
        set_up_stage({
            "4444444444",
            "4111111114",
            "4111111114",
            "4111111114",
            "4111111114",
            "4111141114",
            "4511111114",
            "4444444444",
        });
        place_player(c.x, c.y);
        for (size_t f = 0; f < c.positions.size(); ++f) {
            hold_keys({c.key});
            update_player();
            EXPECT_EQ(std::make_pair(stage_state.player.x, stage_state.player.y), c.positions[f])
                << c.name << ", frame " << f;
        }
        // An empty frame ends the case, so the next case's first key is not seen as still held
        // from this one.
        hold_keys({});
        update_player();
    }
}

// On a map whose cells touch the border of the grid, the area beyond it blocks like a tree: (125,
// 12) lies in the top row and (12, 75) in the leftmost column, and neither step moves the player.
TEST_F(PlayerMovement, OutsideTheGridBlocksTheWayOnAMapWithoutARing) {
    set_up_stage({"511", "111"});
    place_player(125, 12);
    hold_keys({scan_up});
    update_player();
    EXPECT_EQ(stage_state.player.y, 12) << "the probes at y 10 - 12 lie outside the grid";
    place_player(12, 75);
    hold_keys({scan_left});
    update_player();
    EXPECT_EQ(stage_state.player.x, 12);
}

TEST_F(PlayerMovement, ThePlayerWalksOutOfAnEnemyButNotIntoOne) {
    // Enemy 0 comes from the 6 in row 3, column 5, and stands at that cell's centre, as the
    // asserts check.
    set_up_stage({
        "444444444",
        "411111114",
        "411111114",
        "411116114",
        "411111114",
        "451111114",
        "444444444",
    });
    ASSERT_EQ(enemy(0).x, 275);
    ASSERT_EQ(enemy(0).y, 175);
    // Traces: from x 200 walking right the player reaches 244, 31 short of 275, because the next
    // step to 246 would leave only 29; a vertical gap of 30 while passing is not blocked; and a
    // player whose centre already lies within the enemy's reach walks freely in any direction,
    // toward the centre as well, so only entering from outside is refused.
    struct Case {
        const char* name;
        int x, y, key, frames, end_x, end_y;
    } cases[] = {
        {"toward it from the left stops 31 pixels short", 200, 175, scan_right, 30, 244, 175},
        {"toward it from below stops 31 pixels short", 275, 260, scan_up, 40, 275, 206},
        {"passing diagonally 30 pixels off is free", 200, 205, scan_right, 60, 320, 205},
        {"out of it is free", 270, 170, scan_left, 10, 250, 170},
        {"inside it, even toward its centre, is free", 262, 175, scan_right, 5, 272, 175},
    };
    for (const Case& c : cases) {
        place_player(c.x, c.y);
        // State and key memory are reset by hand instead of rebuilding the stage, so the previous
        // case's walked state and last keys do not carry into this one.
        stage_state.player.state = PlayerState::idle;
        stage_state.player.last_keys = stage_state.player.chosen_key = 0;
        for (int f = 0; f < c.frames; ++f) {
            hold_keys({c.key});
            update_player();
        }
        EXPECT_EQ(stage_state.player.x, c.end_x) << c.name;
        EXPECT_EQ(stage_state.player.y, c.end_y) << c.name;
    }
}

class PlayerGrab : public stage_test::StageTest {
protected:
    // Two enemies, so that a grab holds rather than wins. Enemy 0 stands at (275, 175).
    void SetUp() override {
        StageTest::SetUp();
        set_up_stage({
            "444444444",
            "411111114",
            "411111114",
            "411116114",
            "411111114",
            "451111164",
            "444444444",
        });
    }
};

// Each case places the player so that the point 50 pixels ahead along its facing lies off_x, off_y
// from the enemy's centre; in these cases a grab succeeds when both offsets fall in [-25, 26].
// Idle and walking enemies are taken from behind (their direction equal to the facing) and refused
// face to face, stunned ones the other way round, and wind-up, finished and held ones are refused.
TEST_F(PlayerGrab, TheGrabWindowLiesFiftyPixelsAheadFromMinus25ToPlus26) {
    struct Case {
        EnemyState enemy_state;
        int enemy_direction, player_facing;
        int off_x, off_y;  // enemy centre minus the point 50 pixels ahead of the player
        bool grabbed;
    } cases[] = {
        {EnemyState::idle, 0, 0, 0, 0, true},      {EnemyState::idle, 0, 0, 26, 0, true},
        {EnemyState::idle, 0, 0, 27, 0, false},    {EnemyState::idle, 0, 0, -25, 0, true},
        {EnemyState::idle, 0, 0, -26, 0, false},   {EnemyState::idle, 0, 0, 0, 26, true},
        {EnemyState::idle, 0, 0, 0, -26, false},   {EnemyState::walking, 3, 3, 10, -25, true},
        {EnemyState::idle, 2, 0, 0, 0, false},    // facing the player: not from behind
        {EnemyState::stunned, 2, 0, 0, 0, true},  // stunned: from the front
        {EnemyState::stunned, 0, 0, 0, 0, false},  {EnemyState::wind_up, 0, 0, 0, 0, false},
        {EnemyState::finished, 0, 0, 0, 0, false}, {EnemyState::held, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        // The field is rebuilt per case because a successful grab moves the player, changes the
        // enemy's state and lowers the count of remaining enemies.
        set_up_stage({
            "444444444",
            "411111114",
            "411111114",
            "411116114",
            "411111114",
            "451111164",
            "444444444",
        });
        Enemy& e = enemy(0);
        e.state = c.enemy_state;
        e.direction = c.enemy_direction;
        stage_state.player.facing = c.player_facing;
        // Subtracting the offset and 50 steps of the facing direction from the enemy's centre puts
        // the player's look-ahead point exactly at the requested offset.
        place_player(e.x - c.off_x - 50 * direction_step_x(c.player_facing),
                     e.y - c.off_y - 50 * direction_step_y(c.player_facing));
        const int chain = game.score_chain;
        EXPECT_EQ(try_grab(), c.grabbed) << "state " << static_cast<int>(c.enemy_state) << " offset " << c.off_x << ","
                                         << c.off_y;
        if (!c.grabbed) continue;
        const bool stunned = c.enemy_state == EnemyState::stunned;
        EXPECT_EQ(stage_state.player.state, stunned ? PlayerState::holding_stunned : PlayerState::holding);
        EXPECT_EQ(e.state, stunned ? EnemyState::held_stunned : EnemyState::held);
        // A grab pulls the player onto the enemy's cell centre, (275, 175), while the enemy stays
        // where it was.
        EXPECT_EQ(stage_state.player.x, 275);
        EXPECT_EQ(stage_state.player.y, 175);
        EXPECT_EQ(e.x, 275);
        EXPECT_EQ(stage_state.player.enemy_slot, 0);
        // With two enemies the grab only holds: one remains, the chain rises by one, and the fill
        // rate is 8 for a stunned enemy and 5 otherwise.
        EXPECT_EQ(stage_state.enemies_remaining, 1);
        EXPECT_EQ(game.score_chain, chain + 1);
        EXPECT_DOUBLE_EQ(stage_state.fill_rate, stunned ? 8.0 : 5.0);
    }
}

TEST_F(PlayerGrab, AnEnemyInsideTheGoalCellIsHeldAtThePlayersOwnCell) {
    // The goal at (1, 5); the enemy has walked 10 pixels into it.
    Enemy& e = enemy(0);
    // The goal cell spans x [50, 100); the player at 118 facing left looks 50 pixels ahead to 68,
    // 3 pixels from the enemy at 65, so the grab is in range.
    e.x = 65;
    e.y = 275;
    e.direction = 2;
    e.state = EnemyState::walking;
    place_player(118, 275);
    stage_state.player.facing = 2;
    ASSERT_TRUE(try_grab());
    // Both end at 125, the centre of the player's own cell [100, 150), instead of the enemy's
    // position inside the goal.
    EXPECT_EQ(stage_state.player.x, 125);
    EXPECT_EQ(stage_state.player.y, 275);
    EXPECT_EQ(e.x, 125);
    EXPECT_EQ(e.y, 275);
}

TEST_F(PlayerGrab, AFailedGrabPlaysTheGrabSoundAndLocksThePlayerFor13Frames) {
    load_stage_sounds();
    place_player(125, 125);
    stage_state.player.facing = 1;
    // Z together with an arrow key walks, and no grab is tried in that frame.
    hold_keys({scan_z, scan_right});
    update_player();
    EXPECT_EQ(stage_state.player.state, PlayerState::walked) << "walking and the key in one frame: no grab";
    // An empty frame comes between, so the next Z is pressed alone.
    hold_keys({});
    update_player();
    // From (125, 125) facing down the player looks at (125, 175), where no enemy stands, so this
    // grab misses.
    hold_keys({scan_z});
    update_player();
    EXPECT_EQ(stage_state.player.state, PlayerState::missed);
    auto events = take_sound_events();
    EXPECT_EQ(count_sound(events, "sound\\grelp_a.ogg", "play"), 1);
    const int x = stage_state.player.x;
    // The miss frame counts as the first of 13: the next 12 frames keep the player locked,
    // ignoring both the arrow and Z, and play no further sound.
    for (int f = 1; f <= 12; ++f) {
        hold_keys({scan_z, scan_right});  // neither walks nor grabs again
        update_player();
        EXPECT_EQ(stage_state.player.state, PlayerState::missed) << "frame " << f;
        EXPECT_EQ(stage_state.player.x, x);
    }
    // On the 14th frame the state returns to idle but the player does not move yet; the held right
    // key moves it only on the frame after.
    hold_keys({scan_right});
    update_player();
    EXPECT_EQ(stage_state.player.state, PlayerState::idle) << "the 14th frame is free again";
    hold_keys({scan_right});
    update_player();
    EXPECT_EQ(stage_state.player.x, x + 2);
    EXPECT_EQ(count_sound(take_sound_events(), "sound\\grelp_a.ogg", "play"), 0);
}

TEST_F(PlayerGrab, HoldingFillsTheGaugeByOneAFrameUntilTheEnemyIsFinished) {
    Enemy& e = enemy(0);
    e.direction = 1;
    stage_state.player.facing = 1;
    // Enemy direction 1 and facing 1 put the player behind the enemy, looking 50 pixels down onto
    // its centre.
    place_player(275, 125);
    hold_keys({scan_z});
    update_stage();
    ASSERT_EQ(stage_state.player.state, PlayerState::holding);
    EXPECT_DOUBLE_EQ(e.gauge, 5.0) << "the grab's fill rate in the frame of the grab";
    // 5 from the grab frame plus 1 for each of these 94 frames makes 99; the next frame reaches
    // 100 and finishes the enemy.
    for (int f = 0; f < 94; ++f) {
        hold_keys({});
        update_stage();
    }
    EXPECT_EQ(stage_state.player.state, PlayerState::holding);
    EXPECT_DOUBLE_EQ(e.gauge, 99.0);
    hold_keys({});
    update_stage();
    EXPECT_EQ(stage_state.player.state, PlayerState::finished);
    EXPECT_EQ(e.state, EnemyState::finished);
    // The finished enemy keeps the direction it had when grabbed.
    EXPECT_EQ(e.direction, 1);
    EXPECT_EQ(stage_state.enemies_finished, 1);
}

TEST_F(PlayerGrab, WalkingAwayLeavesTheEnemyHeldAndFedByTheFreeFillRate) {
    Enemy& e = enemy(0);
    e.direction = 1;
    stage_state.player.facing = 1;
    place_player(275, 125);
    hold_keys({scan_z});
    update_stage();
    // Walking up the frame after the grab leaves the enemy held; from then on its gauge rises by
    // 0.5 a frame, from 5 to 5.5 to 6.
    hold_keys({scan_up});
    update_stage();
    EXPECT_EQ(stage_state.player.state, PlayerState::walked);
    EXPECT_EQ(e.state, EnemyState::held);
    EXPECT_DOUBLE_EQ(e.gauge, 5.5);
    hold_keys({});
    update_stage();
    EXPECT_DOUBLE_EQ(e.gauge, 6.0);
}

TEST_F(PlayerGrab, GrabbingTheLastEnemyWinsTheStageThirtyFramesLater) {
    load_stage_sounds();
    // Removing enemy 1 and setting both counts to 1 makes enemy 0 the last one, so the grab
    // finishes it at once instead of holding.
    stage_state.enemy_slots[1].reset();
    stage_state.enemies_remaining = stage_state.enemies_total = 1;
    Enemy& e = enemy(0);
    e.direction = 0;
    stage_state.player.facing = 0;
    place_player(225, 175);
    hold_keys({scan_z});
    update_stage();
    EXPECT_EQ(stage_state.player.state, PlayerState::finished);
    EXPECT_EQ(e.state, EnemyState::finished);
    EXPECT_EQ(stage_state.enemies_remaining, 0);
    // For 29 frames after the grab the player stays finished whatever is held, and the clear has
    // not started.
    for (int f = 1; f < 30; ++f) {
        hold_keys({scan_right});
        update_stage();
        EXPECT_EQ(stage_state.player.state, PlayerState::finished) << "frame " << f;
        EXPECT_EQ(game.clear_active, 0);
    }
    // Sound events so far are dropped, so the counts below only see the 30th frame.
    take_sound_events();
    hold_keys({});
    update_stage();
    // On the 30th frame the player is done, the clear starts, and the stage music stops and the
    // clear sound plays, each once.
    EXPECT_EQ(stage_state.player.state, PlayerState::done);
    EXPECT_EQ(game.clear_active, 1);
    const auto events = take_sound_events();
    EXPECT_EQ(count_sound(events, "sound\\g_bgm01.ogg", "stop"), 1);
    EXPECT_EQ(count_sound(events, "sound\\clr.ogg", "play"), 1);
}

class PlayerWading : public stage_test::StageTest {};

TEST_F(PlayerWading, InWaterEnemiesAndTheirAnimationsMoveOneFrameInThree) {
    load_stage_sounds();
    // Row 2 holds water at cells (2, 2) and (3, 2); enemy 0 comes from the 6 at cell (8, 4),
    // centre (425, 225).
    set_up_stage({
        "4444444444",
        "4111111114",
        "4122111114",
        "4111111114",
        "4511111164",
        "4444444444",
    });
    Enemy& e = enemy(0);
    e.state = EnemyState::walking;
    e.direction = 3;
    e.x = 425;
    e.y = 220;  // between two centres, walking up
    stage_state.player.invulnerable = 1000;
    // (125, 125) is the centre of the water cell (2, 2).
    place_player(125, 125);  // in water
    std::vector<int> moved;
    // Over 9 frames the walking enemy moves only on frames 3, 6 and 9, and its animation tick
    // changes exactly on the frames it moves.
    for (int f = 1; f <= 9; ++f) {
        const int y = e.y;
        const int tick = e.anim_tick;
        stage_frame();
        EXPECT_EQ(stage_state.player.state, PlayerState::wading);
        if (e.y != y) {
            moved.push_back(f);
            EXPECT_NE(e.anim_tick, tick) << "frame " << f;
        } else {
            EXPECT_EQ(e.anim_tick, tick) << "frame " << f;
        }
    }
    EXPECT_EQ(moved, (std::vector<int>{3, 6, 9}));
    // Entering the water plays its sound once over these nine frames.
    EXPECT_EQ(count_sound(take_sound_events(), "sound\\dobon.ogg", "play"), 1);

    // Z does not grab while wading.
    hold_keys({scan_z});
    update_player();
    EXPECT_EQ(stage_state.player.state, PlayerState::wading) << "no grab from the water";

    // Back on ground the wading ends.
    place_player(225, 125);
    // (225, 125) is ground at cell (4, 2); one step right there clears the water flag and the
    // wading counter.
    hold_keys({scan_right});
    update_player();
    EXPECT_FALSE(stage_state.player.in_water);
    EXPECT_EQ(stage_state.player.wading_counter, 0);
}

class PlayerSmoke : public stage_test::StageTest {};

TEST_F(PlayerSmoke, TheSmokeEscapeLandsBehindTheFarthestEnemy) {
    load_stage_sounds();
    set_up_stage({
        "444444444",
        "411111114",
        "411611114",
        "411111114",
        "411111614",
        "451111114",
        "444444444",
    });
    // Enemy 0 at (175, 125) has captured the player; enemy 1 at (325, 225) is farther away.
    Enemy& captor = enemy(0);
    Enemy& far = enemy(1);
    far.direction = 1;  // its back cell (6, 3) is ground
    // The captor faces right toward the player at (225, 125); with the wind-up timer at 0, one
    // update starts the roulette.
    captor.direction = 0;
    place_player(225, 125);
    stage_state.player.state = PlayerState::captured;
    captor.state = EnemyState::wind_up;
    captor.timer = 0;
    update_enemy(0);
    ASSERT_EQ(stage_state.player.state, PlayerState::roulette);
    ASSERT_EQ(captor.state, EnemyState::capturing);
    // The smoke outcome is applied directly instead of spinning the roulette.
    apply_roulette_outcome(outcome_smoke);
    ASSERT_EQ(stage_state.player.state, PlayerState::smoke);
    EXPECT_TRUE(stage_state.player.smoke.active);

    int frames = 0;
    bool knocked_back_at_ten = false;
    // The 400-frame cap makes a smoke state that never ends fail the check below instead of
    // looping forever.
    while (stage_state.player.state == PlayerState::smoke && frames < 400) {
        const int smoke_frame_before = stage_state.player.smoke.frame;
        const bool was_capturing = captor.state == EnemyState::capturing;
        update_player();
        ++frames;
        // Records whether the captor turned from capturing to stunned on a frame that began with
        // smoke frame 9 or later, i.e. on the tenth smoke frame or after.
        if (was_capturing && captor.state == EnemyState::stunned) knocked_back_at_ten = smoke_frame_before >= 9;
    }
    EXPECT_EQ(stage_state.player.state, PlayerState::idle);
    EXPECT_TRUE(knocked_back_at_ten);
    EXPECT_EQ(captor.x, 175) << "knocked back one cell";
    EXPECT_EQ(captor.state, EnemyState::stunned);
    // The player lands on the centre of the ground cell behind the far enemy, and its screen y is
    // recomputed for that point.
    EXPECT_EQ(stage_state.player.x, 325);
    EXPECT_EQ(stage_state.player.y, 175);
    EXPECT_EQ(stage_state.player.screen_y, anchor_y(325, 175));
    EXPECT_EQ(static_cast<int>(stage_state.player.smoke.phase), 3) << "the puff closes";
    // Over the escape the smoke sound and two more effects each play once.
    const auto events = take_sound_events();
    EXPECT_EQ(count_sound(events, "sound\\smoke.ogg", "play"), 1);
    EXPECT_EQ(count_sound(events, "sound\\fenri_k.ogg", "play"), 1);
    EXPECT_EQ(count_sound(events, "sound\\grelp_d.ogg", "play"), 1);
    // After 40 more frames the puff has ended.
    for (int f = 0; f < 40; ++f) update_player();
    EXPECT_FALSE(stage_state.player.smoke.active);
}

TEST_F(PlayerSmoke, WithNoGroundBehindAnyEnemyItLandsOnRandomGroundAndNeverHangs) {
    // Enemy 0 comes from the 6 at cell (2, 1), centre (125, 75), and the player stands below it at
    // (125, 125).
    set_up_stage({
        "4444",
        "4364",
        "4514",
        "4444",
    });
    enemy(0).direction = 1;  // its back cell is a tree
    place_player(125, 125);
    // The enemy slot is set by hand since no capture has happened here.
    stage_state.player.enemy_slot = 0;
    apply_roulette_outcome(outcome_smoke);
    // Each frame either ends the smoke or runs toward the 200-frame cap; the state check then
    // tells which, and the landing cell must have code 1.
    for (int f = 0; f < 200 && stage_state.player.state == PlayerState::smoke; ++f) update_player();
    EXPECT_EQ(stage_state.player.state, PlayerState::idle);
    EXPECT_EQ(stage_state.stage_grid[cell_of(stage_state.player.x)][cell_of(stage_state.player.y)].code, 1);

    // A field without a single ground cell keeps the player where it was.
    set_up_stage({"333", "353", "333"});
    place_player(125, 75);
    apply_roulette_outcome(outcome_smoke);
    for (int f = 0; f < 200 && stage_state.player.state == PlayerState::smoke; ++f) update_player();
    EXPECT_EQ(stage_state.player.state, PlayerState::idle);
    EXPECT_EQ(stage_state.player.x, 125);
    EXPECT_EQ(stage_state.player.y, 75);
}

TEST_F(PlayerSmoke, DefeatLocksThePlayerThenGives90FramesOfSafety) {
    set_up_stage(open_field);
    stage_state.player.enemy_slot = 5;  // an empty slot: no captor to release
    apply_roulette_outcome(outcome_defeat);
    ASSERT_EQ(stage_state.player.state, PlayerState::defeated);
    // The player stays defeated for 116 frames after the outcome; the 117th frame frees it with 90
    // frames of invulnerability.
    for (int f = 1; f <= 116; ++f) {
        update_player();
        ASSERT_EQ(stage_state.player.state, PlayerState::defeated) << "frame " << f;
    }
    update_player();
    EXPECT_EQ(stage_state.player.state, PlayerState::idle);
    EXPECT_EQ(stage_state.player.invulnerable, 90);
}

}  // namespace
