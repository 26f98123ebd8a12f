// The depth order of the sprites and the pictures chosen for the figures.
#include <gtest/gtest.h>

#include "stage/enemy_draw.h"
#include "stage/enemy_update.h"
#include "stage/floor_draw.h"
#include "stage/player_draw.h"
#include "stage/score_display.h"
#include "stage/sprite_list.h"
#include "tests/stage/stage_fixture.h"
#include "stage/stage_state.h"

namespace {

// Each call fills the draw list from the current stage, sorts it, copies each entry's kind and
// index in sorted order, then clears the list so the next fill starts empty.
class StageSprites : public stage_test::StageTest {
protected:
    // The sorted list as (kind, index) pairs.
    std::vector<std::pair<int, int>> sorted_entries() {
        fill_sprite_list();
        sort_sprite_list();
        std::vector<std::pair<int, int>> out;
        for (const DrawEntry& e : stage_state.sprite_list) out.push_back({e.kind, e.index});
        clear_sprite_list();
        return out;
    }
};

TEST_F(StageSprites, ATreeSortsFourPixelsBehindAnEnemyOnACellOfTheSameDepth) {
    // The tree at (3, 3) and the enemy's cell (4, 2) have the same anchor y.
    set_up_stage({
        "444444",
        "411114",
        "411164",
        "411414",
        "451114",
        "444444",
    });
    // The grid is indexed [column][row], so this is map row 3, column 3, a tree. The enemy's '6'
    // is at column 4 of row 2, and both cells have column plus row equal to 6.
    const StageCell& tree = stage_state.stage_grid[3][3];
    ASSERT_EQ(tree.code, 4);
    const Enemy& e = enemy(0);
    // The enemy sprite is anchored 28 pixels below its cell's tile top.
    EXPECT_EQ(e.screen_y, stage_state.stage_grid[4][2].tile_y + 28);
    // The tile y depends only on column plus row (25 per step), so (3, 3) and (4, 2) share one
    // tile y.
    EXPECT_EQ(stage_state.stage_grid[4][2].tile_y, tree.tile_y);

    fill_sprite_list();
    sort_sprite_list();
    int tree_at = -1, enemy_at = -1;
    for (size_t k = 0; k < stage_state.sprite_list.size(); ++k) {
        const DrawEntry& d = stage_state.sprite_list[k];
        // The border holds other trees, so this tree's entry is picked out by position: its tile x
        // and a y 24 below its tile top. The enemy's y is 4 lower at 28, so the tree must sort
        // earlier.
        if (d.kind == draw_tree && d.x == tree.tile_x && d.y == tree.tile_y + 24) tree_at = static_cast<int>(k);
        if (d.kind == draw_enemy_sprite) enemy_at = static_cast<int>(k);
    }
    clear_sprite_list();
    ASSERT_GE(tree_at, 0);
    ASSERT_GE(enemy_at, 0);
    // An earlier list position means it is drawn first, behind the enemy.
    EXPECT_LT(tree_at, enemy_at);
}

// The four enemies fill slots 0 to 3 from column 1 to 4 of map row 1, and the player starts on row
// 2.
TEST_F(StageSprites, EqualDepthsKeepThePlayerThenSlotThenCellOrder) {
    set_up_stage({
        "4444444",
        "4666614",
        "4511114",
        "4444444",
    });
    // Everyone on one depth, below every cell: the player first, then the enemies by slot.
    for (int slot = 0; slot < 4; ++slot) {
        enemy(slot).screen_y = 1000;
        // Screen x runs opposite to slot order: slot 3 gets 0 and slot 0 gets 30. Sorting by x
        // would reverse the slots, so the expected slot order shows that x breaks no ties.
        enemy(3 - slot).screen_x = 10 * slot;
    }
    stage_state.player.screen_y = 1000;
    const auto entries = sorted_entries();
    ASSERT_GE(entries.size(), 5u);
    // A depth of 1000 lies below every cell, so these five entries sort last and are read from the
    // end.
    const std::vector<std::pair<int, int>> at_depth(entries.end() - 5, entries.end());
    const std::vector<std::pair<int, int>> expected = {{draw_player_sprite, 0},
                                                       {draw_enemy_sprite, 0},
                                                       {draw_enemy_sprite, 1},
                                                       {draw_enemy_sprite, 2},
                                                       {draw_enemy_sprite, 3}};
    EXPECT_EQ(at_depth, expected);
}

// Only the low eight decimal digits are shown. For example, 2147483647 loses its leading 21 and
// shows 47483647, and 100000000 shows all zeros. Every negative score, the lowest 32-bit value
// included, shows zeros.
TEST(StageScoreDisplay, ShowsEightDigitsClampingNegativeAndCuttingLargeScores) {
    struct Case {
        int32_t score;
        std::array<int32_t, 8> digits;
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {1234, {0, 0, 0, 0, 1, 2, 3, 4}},
        {99999999, {9, 9, 9, 9, 9, 9, 9, 9}},
        {100000000, {0, 0, 0, 0, 0, 0, 0, 0}},
        {2147483647, {4, 7, 4, 8, 3, 6, 4, 7}},
        {-5, {0, 0, 0, 0, 0, 0, 0, 0}},
        {-2147483647 - 1, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(score_digits(c.score), c.digits) << c.score;
}

TEST(StageFieldPictures, FloorTilesAndGoalPictures) {
    const int codes[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const int tiles[] = {-1, -1, 1, 2, 3, 1, 1, 1, 1, 1, 1, -1};
    // Codes 1 to 3 keep their own tile slot and 4 to 9 share slot 1. Codes -1, 0 and 10 have no
    // floor tile.
    for (size_t k = 0; k < std::size(codes); ++k) EXPECT_EQ(floor_tile_slot(codes[k]), tiles[k]) << codes[k];
    // The goal picture is 235 plus its number, with the number held to 0..9. For example, 57 gives
    // 244 and -3 gives 235.
    EXPECT_EQ(goal_image_slot(0), 235);
    EXPECT_EQ(goal_image_slot(9), 244);
    EXPECT_EQ(goal_image_slot(10), 244);  // never 245 (empty) or 246 (the screen capture)
    EXPECT_EQ(goal_image_slot(57), 244);
    EXPECT_EQ(goal_image_slot(-3), 235);
}

// The cases fix single slots rather than a formula. In the smoke state, smoke frame 9 gives no
// picture while 10 gives slot 34. Holding, captured, finished and done draw no player picture
// here.
TEST(PlayerPicture, SlotsByStateFacingAndFrame) {
    struct Case {
        PlayerState state;
        int32_t facing, frame, smoke_frame, slot;
    } cases[] = {
        {PlayerState::idle, 1, 0, 0, 30},      {PlayerState::idle, 0, 3, 0, 31},
        {PlayerState::idle, 2, 2, 0, 34},      {PlayerState::walked, 1, 1, 0, 32},
        {PlayerState::walked, 3, 3, 0, 37},    {PlayerState::walked, 0, 4, 0, 30},
        {PlayerState::missed, 1, 2, 0, 52},    {PlayerState::missed, 2, 4, 0, 54},
        {PlayerState::wading, 0, 0, 0, 68},    {PlayerState::wading, 3, 0, 0, 69},
        {PlayerState::defeated, 1, 13, 0, 83}, {PlayerState::defeated, 2, 0, 0, 84},
        {PlayerState::smoke, 1, 0, 9, -1},     {PlayerState::smoke, 2, 0, 10, 34},
        {PlayerState::holding, 1, 0, 0, -1},   {PlayerState::captured, 1, 0, 0, -1},
        {PlayerState::finished, 1, 0, 0, -1},  {PlayerState::done, 1, 0, 0, -1},
    };
    // These tests write the global stage state without the fixture's reset.
    for (const Case& c : cases) {
        stage_state.player.state = c.state;
        stage_state.player.facing = c.facing;
        stage_state.player.anim_frame = c.frame;
        stage_state.player.smoke.frame = c.smoke_frame;
        EXPECT_EQ(player_image_slot(), c.slot) << "state " << static_cast<int>(c.state) << " facing " << c.facing;
    }
    // Resets the player so later tests start from a default player.
    stage_state.player = Player{};
}

TEST(EnemyPicture, SlotsByStateKindDirectionAndFrame) {
    struct Case {
        EnemyState state;
        int32_t kind, direction, frame, slot;
    } cases[] = {
        {EnemyState::idle, kind_em01, 1, 5, 103},        {EnemyState::idle, kind_em02, 2, 0, 404},
        {EnemyState::idle, kind_em01, 0, 7, 99},  // a walk frame carried into idle stays in its set
        {EnemyState::walking, kind_em01, 3, 7, 125},     {EnemyState::walking, kind_em02, 0, 2, 412},
        {EnemyState::wind_up, kind_em01, 2, 0, 170},     {EnemyState::wind_up, kind_em02, 0, 0, 470},
        {EnemyState::stunned, kind_em01, 0, 0, 174},     {EnemyState::stunned, kind_em01, 3, 0, 173},
        {EnemyState::stunned, kind_em02, 1, 0, 474},     {EnemyState::held, kind_em01, 1, 2, 40},
        {EnemyState::held, kind_em02, 2, 5, 349},        {EnemyState::held_stunned, kind_em01, 0, 0, 62},
        {EnemyState::held_stunned, kind_em01, 2, 1, 57}, {EnemyState::held_stunned, kind_em02, 1, 0, 362},
        {EnemyState::finished, kind_em01, 3, 4, 168},    {EnemyState::finished, kind_em02, 0, 0, 458},
        {EnemyState::gone, kind_em01, 0, 0, -1},
    };
    for (const Case& c : cases) {
        // A default Enemy with only the fields under test set, so kind is the default unless a
        // case names it.
        Enemy e;
        e.state = c.state;
        e.kind = c.kind;
        e.direction = c.direction;
        e.anim_frame = c.frame;
        EXPECT_EQ(enemy_image_slot(e), c.slot)
            << "state " << static_cast<int>(c.state) << " kind " << c.kind << " direction " << c.direction;
    }
}

TEST(EnemyPicture, CaptureAnimationBySetAndGaugeBar) {
    const int32_t sets[4][4] = {{2, 4, 1, 3}, {4, 2, 3, 1}, {5, 8, 6, 7}, {8, 5, 7, 6}};
    for (int facing = 0; facing < 4; ++facing) {
        for (int direction = 0; direction < 4; ++direction) {
            // The capture set depends on the player's facing and the enemy's direction together.
            // For example, facing 0 with direction 2 gives set 1.
            EXPECT_EQ(capture_set_number(facing, direction), sets[facing][direction]);
        }
    }
    Enemy e;
    e.state = EnemyState::capturing;
    e.capture_set = 8;
    e.anim_frame = 3;
    // A capturing enemy's picture comes from its capture set and animation frame. Set 8 at frame 3
    // gives 157 for the default kind.
    EXPECT_EQ(enemy_image_slot(e), 157);
    e.kind = kind_em02;
    e.capture_set = 1;
    e.anim_frame = 0;
    EXPECT_EQ(enemy_image_slot(e), 426);

    // The bar is 50 pixels at a full gauge of 100, truncated. For example, 3.9 gives 1.95, shown
    // as 1, and 99.9 gives 49.
    EXPECT_EQ(gauge_bar_height(0.0), 0);
    EXPECT_EQ(gauge_bar_height(3.9), 1);
    EXPECT_EQ(gauge_bar_height(99.9), 49);
    EXPECT_EQ(gauge_bar_height(100.0), 50);
}

}  // namespace
