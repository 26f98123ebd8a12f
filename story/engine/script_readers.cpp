/*
 * Reads numbers and names from the script buffer, each moving script_pos past what it took, except
 * parse_unsigned_digits, which moves a caller's index.
 */
#include "story/engine/script_readers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "story/engine/script_state.h"
#include "story/engine/story_state.h"

namespace {

bool is_digit(uint8_t b) { return b >= '0' && b <= '9'; }

}  // namespace

int32_t read_number(uint8_t* terminator) {
    int32_t& pos = story_state.script_state.script_pos;
    uint32_t value = 0;
    // The 100-digit cap only bounds the loop; wrapping past 32 bits comes from the unsigned
    // arithmetic.
    for (int digits = 0; digits < 100 && is_digit(script_byte(pos)); ++digits) {
        value = value * 10u + static_cast<uint32_t>(script_byte(pos) - '0');
        ++pos;
    }
    // Example: "12;" gives 12 and leaves pos after the ";"; "x" gives 0 and skips the "x".
    if (terminator) *terminator = script_byte(pos);
    ++pos;
    return static_cast<int32_t>(value);
}

AssetName read_name() {
    int32_t& pos = story_state.script_state.script_pos;
    AssetName name{};
    while (pos < script_capacity && script_byte(pos) != ';') {
        if (name.length < path_capacity - 1) name.text[name.length++] = static_cast<char>(script_byte(pos));
        ++pos;
    }
    ++pos;  // past the ";" (or past the end of the buffer)
    // A UTF-8 script names its files as a Shift-JIS one does.
    return story_state.script_state.utf8 ? cp932_name(name) : name;
}

int32_t read_integer_token() { return integer_value(read_name().text); }

int32_t integer_value(const char* text) {
    int64_t value = 0;
    int i = 0;
    while (text[i] == ' ' || text[i] == '\t') ++i;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    // Holding the value at 2^31, one past the largest int32, lets "-2147483648" give the int32
    // minimum exactly, while positive values from 2147483648 up are held at 2147483647 below;
    // holding it after each digit also keeps the int64 from overflowing.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    while (is_digit(static_cast<uint8_t>(text[i]))) {
        value = value * 10 + (text[i++] - '0');
        if (value > limit) value = limit;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

float read_decimal_token() {
    const AssetName token = read_name();
    const float value = std::strtof(token.text, nullptr);
    return std::isfinite(value) ? value : 0.0f;  // a speed must stay a number
}

int32_t parse_unsigned_digits(int32_t& i, int32_t end) {
    while (i < end && script_byte(i) == ' ') ++i;
    uint32_t value = 0;
    while (i < end && is_digit(script_byte(i))) {
        value = value * 10u + static_cast<uint32_t>(script_byte(i) - '0');
        ++i;
    }
    return static_cast<int32_t>(value);
}
