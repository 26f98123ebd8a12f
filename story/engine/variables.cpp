// "ds" sets a script variable; "if" tests one and enters or skips a block.
#include "story/engine/command_handlers.h"
#include "story/engine/script_readers.h"
#include "story/engine/script_state.h"
#include "story/engine/script_variables.h"
#include "story/engine/story_state.h"

int32_t read_script_variable(bool data, int32_t index) {
    if (index < 0 || index >= script_variable_count) return 0;
    return data ? story_state.script_data[index] : story_state.script_flags[index];
}

void write_script_variable(bool data, int32_t index, int32_t value) {
    if (index < 0 || index >= script_variable_count) return;
    (data ? story_state.script_data : story_state.script_flags)[index] = value;
}

namespace {

bool is_f(uint8_t b) { return b == 'f' || b == 'F'; }
bool is_d(uint8_t b) { return b == 'd' || b == 'D'; }
bool is_operator_byte(uint8_t b) { return b == '<' || b == '>' || b == '!' || b == '='; }

// The next character's start: double-byte characters are passed whole, so a
// Shift-JIS trail byte is never taken for a bracket. In UTF-8 no byte of a
// longer character is ASCII, so bytes are taken one at a time.
int32_t next_character(int32_t i) {
    if (story_state.script_state.utf8) return i + 1;
    return i + (is_lead_byte(script_byte(i)) ? 2 : 1);
}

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

Assignment read_assignment() {
    int32_t& pos = story_state.script_state.script_pos;
    Assignment a;
    if (is_f(script_byte(pos))) pos += 4;  // "flag"
    if (is_d(script_byte(pos))) {
        pos += 4;  // "data"
        a.target_data = true;
    }
    a.target_at = pos;
    a.target = read_number(&a.target_end);  // also takes the "="

    a.source_at = pos;
    if (is_f(script_byte(pos))) {
        pos += 4;
        a.source_variable = true;
    }
    if (is_d(script_byte(pos))) {
        pos += 4;
        a.source_variable = true;
        a.source_data = true;
    }
    a.value_at = pos;
    if (!a.source_variable) {
        a.value = read_number(&a.value_end);
        return a;
    }
    a.value = read_number(&a.operation);
    if (a.operation != ';') {
        a.operand_at = pos;
        a.operand = read_number(&a.value_end);
    }
    return a;
}

ConditionParts read_condition(int32_t condition) {
    ConditionParts c;
    // "{" is looked for within the condition's first 100 bytes; without one,
    // the byte at 100 stands in for it.
    int32_t brace = condition;
    while (brace < condition + 100 && script_byte(brace) != '{') brace = next_character(brace);
    if (brace > condition + 100) brace = condition + 100;
    c.brace = brace;
    c.brace_found = script_byte(brace) == '{';

    int32_t p = condition;
    if (is_f(script_byte(p))) p += 4;
    if (is_d(script_byte(p))) {
        p += 4;
        c.data = true;
    }
    c.index_at = p;
    int32_t index_end = p;
    c.index = parse_unsigned_digits(index_end, brace);
    c.index_end = index_end;

    // The operator field is two bytes wide, starting at the first operator byte.
    int32_t op = p;
    while (op < brace && !is_operator_byte(script_byte(op))) op = next_character(op);
    if (op > brace) op = brace;
    c.operator_at = op;
    c.op0 = script_byte(op);
    c.op1 = script_byte(op + 1);
    c.value_at = op + 2;
    int32_t value_end = op + 2;
    c.value = parse_unsigned_digits(value_end, brace);
    c.value_end = value_end;

    // A failing test skips to the first "}" (blocks do not nest), within
    // 1,000 bytes of the condition.
    int32_t close = brace + 1;
    while (close < condition + 1000 && script_byte(close) != '}') close = next_character(close);
    c.close_found = close < condition + 1000;
    c.close = close;
    c.skip_to = c.close_found ? close + 1 : condition + 1001;
    return c;
}

bool condition_holds(const ConditionParts& c) {
    return condition_holds(read_script_variable(c.data, c.index), c.op0, c.op1, c.value);
}

void assign_variable(ScriptStep& step, int32_t) {
    step.kind = StepKind::instant;
    const Assignment a = read_assignment();
    if (!a.source_variable) {
        write_script_variable(a.target_data, a.target, a.value);
        return;
    }
    int32_t value = read_script_variable(a.source_data, a.value);
    if (a.operation == '-') {
        value = wrapping_sub(value, a.operand);
    } else if (a.operation != ';') {
        value = wrapping_add(value, a.operand);
    }
    write_script_variable(a.target_data, a.target, value);
}

void test_condition(ScriptStep& step, int32_t) {
    int32_t& pos = story_state.script_state.script_pos;
    step.kind = StepKind::instant;
    const ConditionParts c = read_condition(pos);
    pos = condition_holds(c) ? c.brace + 1 : c.skip_to;
}
