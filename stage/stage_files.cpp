#include "stage/stage_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "shell/game_state.h"
#include "stage/stage_state.h"

namespace {

constexpr int map_line_bytes = 64;
constexpr int settings_line_bytes = 16;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The field's text from `begin` up to `end` (exclusive) as a number.
double field_number(const char* begin, const char* end) {
    return read_decimal_number(std::string(begin, end).c_str());
}

// Stores the fields of one map line into the codes of `row`.
void store_map_line(const char* line, int32_t row) {
    const size_t length = std::strlen(line);
    if (length == 0) return;  // an empty line describes nothing
    const char* const line_end = line + length;
    const char* field = line;
    for (int32_t column = 0; field < line_end; ++column) {
        const char* comma = static_cast<const char*>(std::memchr(field, ',', line_end - field));
        const char* field_end = comma ? comma : line_end;
        if (column < grid_size && row < grid_size) {
            stage_grid[column][row].code = truncate_to_int32(field_number(field, field_end));
        }
        if (!comma) break;
        field = comma + 1;  // a comma at the very end of the line adds no field
    }
}

void stage_file_path(char* out, size_t size, const char* pattern) {
    std::snprintf(out, size, pattern, static_cast<int>(stage_number));
}

}  // namespace

double read_decimal_number(const char* text) {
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
    if (!digits) return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        std::string exponent = "e";
        if (*q == '+' || *q == '-') exponent += *q++;
        if (is_digit(*q)) {
            while (is_digit(*q)) exponent += *q++;
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

void load_stage_map() {
    char path[64];
    stage_file_path(path, sizeof path, "map\\MAP%d.txt");
    const int32_t file = OpenDataFile(path, 0);
    if (file == 0) return;
    int32_t row = 0;
    char line[map_line_bytes];
    while (DataFileAtEnd(file) == 0) {
        std::memset(line, 0, sizeof line);
        if (ReadDataLine(line, sizeof line, file) < 0) break;
        const size_t length = std::strlen(line);
        if (length > 0 && line[length - 1] == '\n') line[length - 1] = 0;
        store_map_line(line, row);
        if (row < grid_size) ++row;  // later lines are read and ignored
    }
    CloseDataFile(file);
}

void load_stage_settings() {
    char path[64];
    stage_file_path(path, sizeof path, "map\\setting\\setting%d.txt");
    const int32_t file = OpenDataFile(path, 0);
    if (file == 0) return;
    int index = 0;
    char line[settings_line_bytes];
    while (DataFileAtEnd(file) == 0) {
        std::memset(line, 0, sizeof line);
        if (ReadDataLine(line, sizeof line, file) < 0) break;
        if (index < setting_count) stage_settings.values[index++] = read_decimal_number(line);
    }
    CloseDataFile(file);
}
