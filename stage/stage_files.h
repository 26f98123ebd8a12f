// The two files of a stage: the cell map "map\MAP%d.txt" and the number list
// "map\setting\setting%d.txt".
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/platform.h"

// Decimal text to a double: leading blanks skipped, an optional sign, digits,
// a decimal point and an exponent; the number ends at the first character that
// cannot continue it. Text without a number gives 0. With `number_end`: where
// the number ended (`text` itself when there was none).
double read_decimal_number(const char* text, const char** number_end = nullptr);

// True when the text from begin to end is a number with nothing but blanks
// before and after it; the loaders read anything else as far as it goes.
bool is_plain_number(const char* begin, const char* end);

// The fields of a map line, split at commas as the map reader does: each is
// the text up to the next comma or the line's end; a comma at the very end
// adds no field; an empty line has none.
struct MapField {
    int32_t offset;  // in the line
    int32_t length;
};
std::vector<MapField> split_map_line(const char* line);

// A line as a stage file reader stored it, for tools that check stage files.
struct StageFileLine {
    DataFileHandle file;  // the open data file; its position stands after the line
    int32_t index;        // lines read before this one
    const char* text;     // as stored: at most 63 bytes (map) or 15 (settings)
    int32_t length;
};
using StageLineObserver = std::function<void(const StageFileLine&)>;

// The longest line each reader stores; a longer one is read on as the next line.
constexpr int32_t map_line_limit = 63;
constexpr int32_t settings_line_limit = 15;

// Reads the map of stage_number into the codes of stage_grid. Rows beyond 21
// and fields beyond 21 are ignored; a missing file changes nothing. Lines it
// cannot read as cell codes are reported to the diagnostics log.
void load_stage_map(const StageLineObserver& observer = nullptr);

// Reads the settings of stage_number into stage_settings, line k into value k.
// Lines beyond 15 are ignored; a missing or short file leaves the rest as it
// was. Lines it cannot read as numbers are reported to the diagnostics log.
void load_stage_settings(const StageLineObserver& observer = nullptr);

// For the diagnostics log, after the set-up has visited the grid: a map
// without a goal cell (goals 0), with several, or whose player's start (the
// cell right of the goal) is no open ground.
void log_stage_layout(int32_t goals);
