// "ds" sets a script variable; "if" tests one and enters or skips a block.
#include "story/engine/command_handlers.h"
#include "story/engine/script_readers.h"
#include "story/engine/script_state.h"
#include "story/engine/script_variables.h"

int32_t script_flags[script_variable_count] = {};
int32_t script_data[script_variable_count] = {};

int32_t read_script_variable(bool data, int32_t index) {
    if (index < 0 || index >= script_variable_count) return 0;
    return data ? script_data[index] : script_flags[index];
}

void write_script_variable(bool data, int32_t index, int32_t value) {
    if (index < 0 || index >= script_variable_count) return;
    (data ? script_data : script_flags)[index] = value;
}

namespace {

bool is_f(uint8_t b) { return b == 'f' || b == 'F'; }
bool is_d(uint8_t b) { return b == 'd' || b == 'D'; }
bool is_operator_byte(uint8_t b) { return b == '<' || b == '>' || b == '!' || b == '='; }

// The next character's start: double-byte characters are passed whole, so a
// Shift-JIS trail byte is never taken for a bracket.
int32_t next_character(int32_t i) { return i + (is_lead_byte(script_byte(i)) ? 2 : 1); }

int32_t wrapping_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t wrapping_sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

bool condition_holds(int32_t variable, uint8_t op0, uint8_t op1, int32_t value) {
    if (op0 == '=' && op1 == '=') return variable == value;
    if (op0 == '!' && op1 == '=') return variable != value;
    if (op0 == '<' && op1 == '=') return variable <= value;
    if (op0 == '>' && op1 == '=') return variable >= value;
    if (op0 == '<') return variable < value;
    if (op0 == '>') return variable > value;
    return variable == value;
}

}  // namespace

void assign_variable(ScriptStep& step, int32_t) {
    int32_t& pos = script_state.script_pos;
    step.kind = StepKind::instant;

    if (is_f(script_byte(pos))) pos += 4;  // "flag"
    bool target_data = false;
    if (is_d(script_byte(pos))) {
        pos += 4;  // "data"
        target_data = true;
    }
    const int32_t target = read_number();  // also takes the "="

    bool source_is_variable = false;
    bool source_data = false;
    if (is_f(script_byte(pos))) {
        pos += 4;
        source_is_variable = true;
    }
    if (is_d(script_byte(pos))) {
        pos += 4;
        source_is_variable = true;
        source_data = true;
    }
    if (!source_is_variable) {
        write_script_variable(target_data, target, read_number());
        return;
    }
    uint8_t operation = 0;
    const int32_t source = read_number(&operation);
    int32_t value = read_script_variable(source_data, source);
    if (operation == '-') {
        value = wrapping_sub(value, read_number());
    } else if (operation != ';') {
        value = wrapping_add(value, read_number());
    }
    write_script_variable(target_data, target, value);
}

void test_condition(ScriptStep& step, int32_t) {
    int32_t& pos = script_state.script_pos;
    step.kind = StepKind::instant;
    const int32_t condition = pos;

    // "{" is looked for within the condition's first 100 bytes; without one,
    // the byte at 100 stands in for it.
    int32_t brace = condition;
    while (brace < condition + 100 && script_byte(brace) != '{') brace = next_character(brace);
    if (brace > condition + 100) brace = condition + 100;

    int32_t p = condition;
    if (is_f(script_byte(p))) p += 4;
    bool data = false;
    if (is_d(script_byte(p))) {
        p += 4;
        data = true;
    }
    int32_t index_at = p;
    const int32_t index = parse_unsigned_digits(index_at, brace);

    // The operator field is two bytes wide, starting at the first operator byte.
    int32_t op = p;
    while (op < brace && !is_operator_byte(script_byte(op))) op = next_character(op);
    if (op > brace) op = brace;
    int32_t value_at = op + 2;
    const int32_t value = parse_unsigned_digits(value_at, brace);

    if (condition_holds(read_script_variable(data, index), script_byte(op), script_byte(op + 1), value)) {
        pos = brace + 1;
        return;
    }
    // Skip to the first "}" (blocks do not nest), within 1,000 bytes of the condition.
    int32_t close = brace + 1;
    while (close < condition + 1000 && script_byte(close) != '}') close = next_character(close);
    pos = (close < condition + 1000) ? close + 1 : condition + 1001;
}
