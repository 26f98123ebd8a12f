#include "stage/stage_state.h"

#include <cmath>
#include <limits>

StageCell stage_grid[grid_size][grid_size];
StageSettings stage_settings;

int32_t goal_col = 0, goal_row = 0;
int32_t enemies_remaining = 0;
int32_t enemies_total = 0;
int32_t enemies_finished = 0;
int32_t finished_this_frame = 0;
double fill_rate = 0.0;

int32_t truncate_to_int32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

double setting_value(int index) {
    if (index < 0 || index >= setting_count) return 0.0;
    return stage_settings.values[index];
}

int32_t setting_integer(int index) { return truncate_to_int32(setting_value(index)); }

bool cell_code_at(int32_t column, int32_t row, int32_t& code) {
    if (!in_grid(column, row)) return false;
    code = stage_grid[column][row].code;
    return true;
}

bool cell_has_code(int32_t column, int32_t row, int32_t code) {
    int32_t found = 0;
    return cell_code_at(column, row, found) && found == code;
}

bool blocks_player(int32_t column, int32_t row) {
    int32_t code = 0;
    return !cell_code_at(column, row, code) || code > 3;
}

void reset_stage_state() {
    for (auto& column : stage_grid) {
        for (StageCell& cell : column) cell = StageCell{};
    }
    stage_settings = StageSettings{};
    goal_col = goal_row = 0;
    enemies_remaining = enemies_total = enemies_finished = finished_this_frame = 0;
    fill_rate = 0.0;
}
