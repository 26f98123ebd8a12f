// The state of the stage being played: the grid, the settings, the goal and
// the stage's counters. Everything here lives for the whole run; the loaders
// and the set-up rewrite it at each stage start.
#pragma once

#include <cstdint>

#include <array>
#include <optional>
#include <vector>

#include "stage/enemy.h"
#include "stage/field_geometry.h"
#include "stage/player.h"
#include "stage/roulette.h"
#include "stage/sprite_list.h"
#include "stage/stage_sequences.h"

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

// Everything stage play keeps for the whole run: the field and its counters,
// the player, the enemy slots, the roulette, the sprite list and the stage's
// sequence records.
struct StageState {
    StageCell stage_grid[grid_size][grid_size] = {};  // [column][row]
    StageSettings stage_settings;

    int32_t goal_col = 0, goal_row = 0;
    int32_t enemies_remaining = 0;
    int32_t enemies_total = 0;
    int32_t enemies_finished = 0;
    int32_t finished_this_frame = 0;
    // Added in one frame to the gauge of every enemy that is or was held.
    double fill_rate = 0.0;

    Player player;
    std::array<std::optional<Enemy>, enemy_slot_count> enemy_slots;
    // At most one roulette exists, from the end of a captor's wind-up until
    // its outcome has been applied.
    std::optional<Roulette> roulette;
    std::vector<DrawEntry> sprite_list;

    ReadySequence ready_sequence;
    ClearSequence clear_sequence;
    ResultScreen result_screen;
    FrameTimeRing frame_times;  // of the debug overlay
};

extern StageState stage_state;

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

// Sets the whole record back to its program-start value.
void reset_stage_state();

inline void restart_player_animation() {
    stage_state.player.anim_frame = 0;
    stage_state.player.anim_tick = 0;
}
