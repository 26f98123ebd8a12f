/*
 * Holds the single stage record and the checked accessors for its settings and grid cells, which
 * give a neutral result for out-of-range input instead of indexing past the arrays.
 */
#include "stage/stage_state.h"

#include <cmath>
#include <limits>

StageState stage_state;

int32_t truncate_to_int32(double value) {
    // Range checks come before the cast, because converting an out-of-range double to int is
    // undefined. So 3e9 gives INT32_MAX, NaN gives 0, and -2.7 gives -2.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

double setting_value(int index) {
    if (index < 0 || index >= setting_count) return 0.0;
    return stage_state.stage_settings.values[index];
}

int32_t setting_integer(int index) { return truncate_to_int32(setting_value(index)); }

bool cell_code_at(int32_t column, int32_t row, int32_t& code) {
    // When the result is false, `code` is left untouched.
    if (!in_grid(column, row)) return false;
    code = stage_state.stage_grid[column][row].code;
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

void reset_stage_state() { stage_state = StageState{}; }
