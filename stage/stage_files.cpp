/*
 * Reads a stage's two text files into grid codes and settings values, and reports to the
 * diagnostics log whatever they cannot read cleanly. Both loaders read one line at a time into a
 * zeroed fixed buffer, pass it to the optional observer, log it, then store it. A map line is
 * split at commas with split_map_line and each field is parsed with read_decimal_number; a
 * settings line is parsed whole. Lines and fields beyond the grid or the settings list are read
 * and dropped, and missing lines leave the earlier contents in place. log_stage_layout reads the
 * goal position that the set-up's grid scan stores, so it runs after that scan.
 */
#include "stage/stage_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "shell/shared/game_state.h"
#include "stage/stage_state.h"

namespace {

// These are the six blanks of the C locale's isspace, tested directly instead of through the
// locale-dependent ctype functions.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The field's text from `begin` up to `end` (exclusive) as a number.
double field_number(const char* begin, const char* end) { return read_decimal_number(std::string(begin, end).c_str()); }

// Stores the fields of one map line into the codes of `row`.
void store_map_line(const char* line, int32_t row) {
    const std::vector<MapField> fields = split_map_line(line);
    for (int32_t column = 0; column < static_cast<int32_t>(fields.size()); ++column) {
        // Fields past the last column are still walked but dropped. For every line after the last
        // row, load_stage_map passes row equal to grid_size, so such a line stores nothing.
        if (column < grid_size && row < grid_size) {
            const MapField& f = fields[static_cast<size_t>(column)];
            // A field such as "4x" reads as 4, an empty field between two commas reads as 0, and
            // huge values saturate in truncate_to_int32.
            stage_state.stage_grid[column][row].code =
                truncate_to_int32(field_number(line + f.offset, line + f.offset + f.length));
        }
    }
}

// For the diagnostics log: what of a map line the game cannot read as it stands.
void log_map_line(const char* path, int32_t index, const char* line, int32_t length) {
    if (!LogEnabled()) return;
    const int32_t number = index + 1;
    if (length == map_line_limit) {
        LogMessage(LogCategory::stage,
                   "%s: line %d fills the %d-byte line buffer; a longer line goes on as the next row", path, number,
                   map_line_limit);
    }
    // An empty line yields no fields; this includes a line that held only a newline before
    // load_stage_map stripped it. Past the grid, an empty line is not reported at all.
    if (line[0] == 0) {
        if (index < grid_size) {
            LogMessage(LogCategory::stage, "%s: line %d is empty; row %d keeps the cells it had", path, number, index);
        }
        return;
    }
    if (index >= grid_size) {
        LogMessage(LogCategory::stage, "%s: line %d lies past row %d and is ignored", path, number, grid_size - 1);
        return;
    }
    const std::vector<MapField> fields = split_map_line(line);
    for (size_t k = 0; k < fields.size(); ++k) {
        const char* begin = line + fields[k].offset;
        // Each field that fails is quoted with the value it reads as: "  7 " passes, "7a" is
        // reported as reading 7, and "abc" as reading 0.
        if (!is_plain_number(begin, begin + fields[k].length)) {
            LogMessage(LogCategory::stage, "%s: line %d, field %zu \"%.*s\" is not a number; it reads as %d", path,
                       number, k + 1, static_cast<int>(fields[k].length), begin,
                       truncate_to_int32(field_number(begin, begin + fields[k].length)));
        }
    }
    // A line with exactly grid_size fields fills its row, and neither message appears.
    if (fields.size() > static_cast<size_t>(grid_size)) {
        LogMessage(LogCategory::stage, "%s: line %d has %zu fields; those past %d are ignored", path, number,
                   fields.size(), grid_size);
    } else if (fields.size() < static_cast<size_t>(grid_size)) {
        LogMessage(LogCategory::stage, "%s: line %d has %zu fields of %d; the rest of row %d keeps the cells it had",
                   path, number, fields.size(), grid_size, index);
    }
}

void log_settings_line(const char* path, int32_t index, const char* line, int32_t length) {
    if (!LogEnabled()) return;
    const int32_t number = index + 1;
    if (length == settings_line_limit) {
        LogMessage(LogCategory::stage,
                   "%s: line %d fills the %d-byte line buffer; a longer line goes on as the next value", path, number,
                   settings_line_limit);
    }
    if (index >= setting_count) {
        LogMessage(LogCategory::stage, "%s: line %d lies past the %d settings and is ignored", path, number,
                   static_cast<int>(setting_count));
    } else if (!is_plain_number(line, line + std::strlen(line))) {
        LogMessage(LogCategory::stage, "%s: line %d \"%s\" is not a number; it reads as %g", path, number, line,
                   read_decimal_number(line));
    }
}

// snprintf cuts the result to `size` bytes and terminates it, so an over-long path names a shorter
// file instead of writing past the callers' 64-byte buffers.
void stage_file_path(char* out, size_t size, const char* pattern) {
    std::snprintf(out, size, pattern, static_cast<int>(game.stage_number));
}

}  // namespace

// Only accepted characters are copied into `number` before strtod sees it, so forms strtod would
// take on its own stop early: "0x10" reads as 0 with the end at the 'x'. Trace: " -3.5e2;" builds
// "-3.5e2", the end lands on ';', and the value is -350.
double read_decimal_number(const char* text, const char** number_end) {
    // The end is set to `text` before anything is read, so every early return, including the
    // no-digit one, reports that no number was found.
    if (number_end) *number_end = text;
    if (!text) return 0.0;
    const char* p = text;
    while (is_blank(*p)) ++p;
    std::string number;
    if (*p == '+' || *p == '-') number += *p++;
    bool digits = false;
    while (is_digit(*p)) {
        number += *p++;
        digits = true;
    }
    if (*p == '.') {
        number += *p++;
        while (is_digit(*p)) {
            number += *p++;
            digits = true;
        }
    }
    // A sign or point on its own, such as "-" or ".", has no digits, so it gives 0 with number_end
    // still at `text`.
    if (!digits) return 0.0;
    // The exponent is taken only when a digit follows the 'e' and its optional sign: "2e" and
    // "2e+" read as 2, with the end left on the 'e'.
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        std::string exponent = "e";
        if (*q == '+' || *q == '-') exponent += *q++;
        if (is_digit(*q)) {
            while (is_digit(*q)) exponent += *q++;
            number += exponent;
            p = q;
        }
    }
    if (number_end) *number_end = p;
    return std::strtod(number.c_str(), nullptr);
}

bool is_plain_number(const char* begin, const char* end) {
    // The copy gives read_decimal_number a terminated string, so it cannot read past `end`. For
    // example, " 12 " is true, while "12a" and "" are false.
    const std::string text(begin, end);
    const char* number_end = nullptr;
    read_decimal_number(text.c_str(), &number_end);
    const char* const text_end = text.c_str() + text.size();
    if (number_end == text.c_str()) return false;
    for (const char* p = number_end; p < text_end; ++p) {
        if (!is_blank(*p)) return false;
    }
    return true;
}

// "1,,3" gives the fields (0,1), (2,0) and (4,1). "1,2," gives two fields, because the loop stops
// once a field would start at the line's end.
std::vector<MapField> split_map_line(const char* line) {
    std::vector<MapField> fields;
    const size_t length = std::strlen(line);
    if (length == 0) return fields;  // an empty line describes nothing
    const char* const line_end = line + length;
    const char* field = line;
    while (field < line_end) {
        const char* comma = static_cast<const char*>(std::memchr(field, ',', line_end - field));
        const char* field_end = comma ? comma : line_end;
        fields.push_back({static_cast<int32_t>(field - line), static_cast<int32_t>(field_end - field)});
        if (!comma) break;
        field = comma + 1;  // a comma at the very end of the line adds no field
    }
    return fields;
}

// `index` counts every line read and is what the log and the observer see. `row` stops at
// grid_size, so later lines reach store_map_line with a row it ignores.
void load_stage_map(const StageLineObserver& observer) {
    char path[64];
    stage_file_path(path, sizeof path, "map\\MAP%d.txt");
    const DataFileHandle file = OpenDataFile(path, 0);
    if (file == DataFileHandle::none) return;
    int32_t row = 0;
    int32_t index = 0;
    char line[map_line_limit + 1];
    while (DataFileAtEnd(file) == 0) {
        // The buffer is cleared before every read, so whatever ReadDataLine leaves unwritten is
        // zero and no bytes of the previous line remain.
        std::memset(line, 0, sizeof line);
        const int32_t stored = ReadDataLine(line, sizeof line, file);
        // A negative count from ReadDataLine ends reading just as the file's end would.
        if (stored < 0) break;
        // The observer receives the line as stored, with its newline if it had one, before the
        // newline is removed.
        if (observer) observer(StageFileLine{file, index, line, stored});
        const size_t length = std::strlen(line);
        // Only one trailing newline is removed; a carriage return before it stays, and the number
        // reader skips it as a blank.
        if (length > 0 && line[length - 1] == '\n') line[length - 1] = 0;
        log_map_line(path, index, line, stored);
        store_map_line(line, row);
        if (row < grid_size) ++row;  // later lines are read and ignored
        ++index;
    }
    CloseDataFile(file);
    // For example, a 3-line file reports rows 3 to grid_size - 1 as unchanged.
    if (index < grid_size && LogEnabled()) {
        LogMessage(LogCategory::stage, "%s: the map has %d line%s of %d; rows %d to %d keep the cells they had", path,
                   index, index == 1 ? "" : "s", grid_size, index, grid_size - 1);
    }
}

// goal_col and goal_row hold the last goal met by the set-up's scan, which goes row by row and
// column by column within each row. With several goals, that is the goal in the highest row,
// rightmost within that row.
void log_stage_layout(int32_t goals) {
    if (!LogEnabled()) return;
    char path[64];
    stage_file_path(path, sizeof path, "map\\MAP%d.txt");
    if (goals == 0) {
        LogMessage(LogCategory::stage,
                   "%s: the map has no goal cell (5); the goal and the player's start stay where they were", path);
        return;
    }
    if (goals > 1) {
        LogMessage(LogCategory::stage, "%s: the map has %d goal cells; the last one gives the goal and the start", path,
                   goals);
    }
    const int32_t column = stage_state.goal_col + 1;
    const int32_t row = stage_state.goal_row;
    // The start column is goal_col + 1, which falls outside the grid when the goal is in the last
    // column. Open ground here means codes 0 to 3.
    const bool inside = column >= 0 && column < grid_size && row >= 0 && row < grid_size;
    if (!inside || stage_state.stage_grid[column][row].code < 0 || stage_state.stage_grid[column][row].code > 3) {
        LogMessage(LogCategory::stage,
                   "%s: the player's start, the cell right of the goal (column %d, row %d), is no open ground", path,
                   column, row);
    }
}

void load_stage_settings(const StageLineObserver& observer) {
    char path[64];
    stage_file_path(path, sizeof path, "map\\setting\\setting%d.txt");
    const DataFileHandle file = OpenDataFile(path, 0);
    if (file == DataFileHandle::none) return;
    // Settings lines keep their newline; read_decimal_number stops at it, and is_plain_number
    // accepts it as a trailing blank.
    int index = 0;
    char line[settings_line_limit + 1];
    while (DataFileAtEnd(file) == 0) {
        std::memset(line, 0, sizeof line);
        const int32_t stored = ReadDataLine(line, sizeof line, file);
        if (stored < 0) break;
        if (observer) observer(StageFileLine{file, index, line, stored});
        log_settings_line(path, index, line, stored);
        // A line "0.25" stores 0.25, and an empty line stores 0; an empty map line, by contrast,
        // changes nothing.
        if (index < setting_count) stage_state.stage_settings.values[index] = read_decimal_number(line);
        ++index;
    }
    CloseDataFile(file);
    if (index < setting_count && LogEnabled()) {
        LogMessage(LogCategory::stage, "%s: %d of the %d settings lines are there; the rest keep the values they had",
                   path, index, static_cast<int>(setting_count));
    }
}
