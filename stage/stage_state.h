// The state of the stage being played: the grid, the settings, the goal and
// the stage's counters. Everything here lives for the whole run; the loaders
// and the set-up rewrite it at each stage start.
#pragma once

#include <cstdint>

#include "stage/field_geometry.h"

struct StageCell {
    int32_t code = 0;
    int32_t tile_x = 0;  // screen position of the floor tile's top-left corner
    int32_t tile_y = 0;
};

// Cell codes of the map file.
enum CellCode : int32_t {
    cell_empty = 0,
    cell_ground = 1,
    cell_water = 2,
    cell_ground_2 = 3,
    cell_tree = 4,
    cell_goal = 5,
    cell_em01_start = 6,
    cell_em02_start = 7,
    cell_tree_2 = 8,
    cell_tree_3 = 9,
};

// The settings file's lines, by index.
enum SettingIndex : int {
    setting_walk_chance,
    setting_capture_chance,
    setting_score_grab,
    setting_score_escape,
    setting_score_grab_stunned,
    setting_score_finish,
    setting_score_defeat,
    setting_score_smoke,
    setting_score_all_finished,
    setting_fill_on_grab,
    setting_fill_on_capture,
    setting_fill_on_escape,
    setting_fill_on_grab_stunned,
    setting_fill_on_smoke,
    setting_fill_while_free,
    setting_count
};

struct StageSettings {
    double values[setting_count] = {};
};

extern StageCell stage_grid[grid_size][grid_size];  // [column][row]
extern StageSettings stage_settings;

extern int32_t goal_col, goal_row;
extern int32_t enemies_remaining;
extern int32_t enemies_total;
extern int32_t enemies_finished;
extern int32_t finished_this_frame;
// Added in one frame to the gauge of every enemy that is or was held.
extern double fill_rate;

// A setting as a double, or truncated toward zero to an integer (saturating
// at the int32 range) where it counts as a number of frames or points.
double setting_value(int index);
int32_t setting_integer(int index);

// Truncates toward zero into the int32 range; values beyond it saturate.
int32_t truncate_to_int32(double value);

// The code of a cell; false for a cell outside the grid.
bool cell_code_at(int32_t column, int32_t row, int32_t& code);
// True when the cell exists and holds `code`.
bool cell_has_code(int32_t column, int32_t row, int32_t code);
// The player may not enter codes above 3; outside the grid counts as blocking.
bool blocks_player(int32_t column, int32_t row);

// Sets every variable above to its program-start value (all zero).
void reset_stage_state();
