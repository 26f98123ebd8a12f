// The stage files and the stage set-up.
#include "stage/stage_files.h"

#include <gtest/gtest.h>

#include "stage/sprite_list.h"
#include "tests/stage/stage_fixture.h"
#include "shell/shared/game_state.h"
#include "stage/stage_state.h"

namespace {

using stage_test::Settings;

class StageFiles : public stage_test::StageTest {};

// The number is read from the start of the text after skipping leading blanks and an optional
// sign, and reading stops at the first character that cannot continue it. An exponent with no
// digits after it ("1e", "1e+") is dropped and the mantissa kept. "inf" gives 0, and "0x10" gives
// 0 because reading stops at the x. Text with no digits gives 0.
TEST(StageNumberText, ReadsTheLeadingDecimalNumber) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"2.9", 2.9}, {"-1", -1.0},      {"", 0.0},     {"  7", 7.0},    {"\t+3", 3.0},   {"1e2", 100.0}, {"1e", 1.0},
        {"1e+", 1.0}, {"2.5E-1x", 0.25}, {".5", 0.5},   {"5x", 5.0},     {"-.5e1", -5.0}, {"abc", 0.0},   {"-", 0.0},
        {".", 0.0},   {"inf", 0.0},      {"0x10", 0.0}, {"12 34", 12.0}, {"3.", 3.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(read_decimal_number(c.text), c.value) << c.text;
}

// Values beyond the 32-bit range become the largest or smallest 32-bit value.
TEST(StageNumberText, TruncatesTowardZeroAndSaturates) {
    EXPECT_EQ(truncate_to_int32(2.9), 2);
    EXPECT_EQ(truncate_to_int32(-2.9), -2);
    EXPECT_EQ(truncate_to_int32(1e300), 2147483647);
    EXPECT_EQ(truncate_to_int32(-1e300), -2147483647 - 1);
}

TEST_F(StageFiles, MapFieldsBecomeCellCodes) {
    // Fields are read one per column of row 0. " 4 " gives 4, the empty field gives 0, and "2.9"
    // truncates to 2.
    put_stage_files("2.9,-1,,3,1e1, 4 \r\n", "");
    load_stage_map();
    const int expected[] = {2, -1, 0, 3, 10, 4};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(stage_state.stage_grid[column][0].code, expected[column]) << "column " << column;
    }
}

TEST_F(StageFiles, ShortEmptyAndExtraLinesChangeOnlyWhatTheyName) {
    // Every cell starts at 9, so any cell the file leaves alone still reads 9.
    for (auto& column : stage_state.stage_grid) {
        for (StageCell& cell : column) cell.code = 9;
    }
    std::string map = "1,1\r\n\r\n3,\r\n";                         // rows 0, 1 (empty) and 2
    map += "2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2\r\n";  // row 3: 24 fields
    for (int row = 4; row < 26; ++row) map += "1\r\n";             // rows 4..20, then 5 lines too many
    put_stage_files(map, "");
    load_stage_map();

    // A two-field line sets only columns 0 and 1 of its row.
    EXPECT_EQ(stage_state.stage_grid[0][0].code, 1);
    EXPECT_EQ(stage_state.stage_grid[1][0].code, 1);
    EXPECT_EQ(stage_state.stage_grid[2][0].code, 9) << "a short line leaves the rest of its row";
    EXPECT_EQ(stage_state.stage_grid[0][1].code, 9) << "an empty line leaves its row unchanged";
    EXPECT_EQ(stage_state.stage_grid[0][2].code, 3) << "the line after an empty line is the next row";
    EXPECT_EQ(stage_state.stage_grid[1][2].code, 9) << "a comma at the end adds no field";
    // The grid is 21 columns wide, so columns 0 to 20 take the first 21 of the 24 fields.
    EXPECT_EQ(stage_state.stage_grid[20][3].code, 2) << "21 fields of a longer line are taken";
    EXPECT_EQ(stage_state.stage_grid[0][20].code, 1);
    // Each one-field line changes only column 0 of its row, and the lines past row 20 change
    // nothing.
    EXPECT_EQ(stage_state.stage_grid[1][20].code, 9);
}

TEST_F(StageFiles, SettingsFileFillsItsLinesOnly) {
    // All fifteen settings start at 77, so a setting the file does not reach stays 77.
    for (double& v : stage_state.stage_settings.values) v = 77.0;
    put_stage_files("", "3\r\n2.5\r\n\r\n-4e1\r\n");
    load_stage_settings();
    EXPECT_DOUBLE_EQ(stage_state.stage_settings.values[0], 3.0);
    EXPECT_DOUBLE_EQ(stage_state.stage_settings.values[1], 2.5);
    // Unlike an empty map line, an empty settings line sets its value to 0.
    EXPECT_DOUBLE_EQ(stage_state.stage_settings.values[2], 0.0);
    EXPECT_DOUBLE_EQ(stage_state.stage_settings.values[3], -40.0);
    EXPECT_DOUBLE_EQ(stage_state.stage_settings.values[4], 77.0) << "a short file leaves the later settings";

    std::string many;
    // Twenty lines ending in a bare "\n". Setting k reads 100 + k, up to setting 14.
    for (int k = 0; k < 20; ++k) many += std::to_string(k + 100) + "\n";
    put_stage_files("", many);
    load_stage_settings();
    EXPECT_DOUBLE_EQ(stage_state.stage_settings.values[14], 114.0) << "lines beyond the fifteenth are ignored";
}

TEST_F(StageFiles, MissingFilesLeaveTheStageAsItWas) {
    // No files are written for stage 3 here, so set-up finds neither file.
    game.stage_number = 3;
    stage_state.stage_grid[4][4].code = 4;
    stage_state.stage_settings.values[0] = 12.0;
    setup_stage();
    EXPECT_EQ(stage_state.stage_grid[4][4].code, 4);
    EXPECT_DOUBLE_EQ(stage_state.stage_settings.values[0], 12.0);
    // With no map read, no enemy is placed.
    EXPECT_EQ(stage_state.enemies_total, 0);
}

TEST_F(StageFiles, SetUpPlacesTilesGoalPlayerAndResetsTheStageCounters) {
    game.score = 1234;
    game.score_chain = 5;
    game.ready_active = game.clear_active = game.capture_screen_request = 1;
    set_up_stage({
        "4444",
        "4516",
        "4444",
    });
    // Tile positions are 349 + 50 × (column − row) across and −228 + 25 × (column + row) down. For
    // (3, 1) that gives 449 and −128.
    EXPECT_EQ(stage_state.stage_grid[0][0].tile_x, 349);
    EXPECT_EQ(stage_state.stage_grid[0][0].tile_y, -228);
    EXPECT_EQ(stage_state.stage_grid[3][1].tile_x, 349 + 150 - 50);
    EXPECT_EQ(stage_state.stage_grid[3][1].tile_y, -228 + 75 + 25);
    EXPECT_EQ(stage_state.goal_col, 1);
    EXPECT_EQ(stage_state.goal_row, 1);
    // The player starts at the centre of the cell one column past the goal, (2, 1). Cells are 50
    // wide, so that centre is 2 × 50 + 25 = 125 across and 75 down.
    EXPECT_EQ(stage_state.player.x, 125);
    EXPECT_EQ(stage_state.player.y, 75);
    // The score at set-up is kept as the stage's start score, while the chain and the three flags
    // start again at 0.
    EXPECT_EQ(game.stage_start_score, 1234);
    EXPECT_EQ(game.score_chain, 0);
    EXPECT_EQ(game.ready_active + game.clear_active + game.capture_screen_request, 0);
    EXPECT_EQ(stage_state.stage_grid[3][1].code, 1) << "an enemy's start cell becomes ground";
    ASSERT_NE(enemy_in_slot(0), nullptr);
    EXPECT_EQ(enemy(0).x, 175);
    EXPECT_EQ(enemy(0).y, 75);
    EXPECT_EQ(enemy(0).home_x, 175);
    // The enemy's position and home are its start cell's centre (3, 1), and its think delay starts
    // at 50.
    EXPECT_EQ(enemy(0).think_delay, 50);
    EXPECT_EQ(enemy(0).direction, 2) << "its only way leads toward the goal";
    // The enemy's route memory marks its start cell (3, 1) and leaves the neighbouring cell (3, 0)
    // unmarked.
    EXPECT_EQ(enemy(0).route_memory[3][1], 1);
    EXPECT_EQ(enemy(0).route_memory[3][0], 0);
}

TEST_F(StageFiles, TheLaterOfTwoGoalsGivesTheGoalAndTheStartAndBothShowTheGoal) {
    set_up_stage({
        "45144",
        "41114",
        "44514",
        "44444",
    });
    // Goals are met in row order, so (2, 2) on row 2 replaces (1, 0) on row 0, and the player
    // starts one column past it at (3, 2).
    EXPECT_EQ(stage_state.goal_col, 2);
    EXPECT_EQ(stage_state.goal_row, 2);
    EXPECT_EQ(stage_state.player.x, 175);
    EXPECT_EQ(stage_state.player.y, 125);
    fill_sprite_list();
    int goals = 0;
    for (const DrawEntry& e : stage_state.sprite_list) goals += e.kind == draw_goal ? 1 : 0;
    clear_sprite_list();
    // Both goal cells still add a goal entry to the draw list.
    EXPECT_EQ(goals, 2);
}

TEST_F(StageFiles, TwentyEnemiesFillTheSlotsInRowOrderAndLaterEnemyCellsAreGround) {
    set_up_stage({
        "444444444444",
        "467676767674",  // slots 0..9
        "411111111114",
        "476767676764",  // slots 10..19
        "451666111114",  // the goal, then three enemy cells beyond the twentieth
        "444444444444",
    });
    EXPECT_EQ(stage_state.enemies_total, 20);
    EXPECT_EQ(stage_state.enemies_remaining, 20);
    for (int slot = 0; slot < 20; ++slot) {
        // Slots are handed out row by row and then by column, so slot 13 sits at column 4 of row
        // 3.
        const int column = 1 + slot % 10;
        const int row = slot < 10 ? 1 : 3;
        EXPECT_EQ(enemy(slot).x, 50 * column + 25) << "slot " << slot;
        EXPECT_EQ(enemy(slot).y, 50 * row + 25) << "slot " << slot;
        // A '6' cell gives kind_em01 and a '7' gives kind_em02. The digit order is swapped between
        // rows 1 and 3.
        const bool first_kind = (slot < 10) == (slot % 2 == 0);
        EXPECT_EQ(enemy(slot).kind, first_kind ? kind_em01 : kind_em02) << "slot " << slot;
    }
    // With all twenty slots taken, the three later enemy cells place no enemy but still become
    // ground.
    for (int column = 3; column <= 5; ++column) EXPECT_EQ(stage_state.stage_grid[column][4].code, 1);
}

}  // namespace
