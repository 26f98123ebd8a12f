// The script variables: they live for the whole run and steer later scenes.
#pragma once

#include <cstdint>

constexpr int32_t script_variable_count = 1000;

// The variable at index in script_data (data) or script_flags; 0 for an
// index outside 0..999.
int32_t read_script_variable(bool data, int32_t index);
// Sets it; an index outside 0..999 changes nothing.
void write_script_variable(bool data, int32_t index, int32_t value);

// A "ds" assignment as the game reads it: target, "=", then a literal value
// or a source variable with an optional "+" or "-" operand, each number ended
// by one byte. The *_at fields are script positions, for the linter.
struct Assignment {
    bool target_data = false;  // the target is in script_data, else script_flags
    int32_t target = 0;        // its index
    int32_t target_at = 0;
    uint8_t target_end = 0;  // the byte after the index ("=" by convention)
    int32_t source_at = 0;
    bool source_variable = false;
    bool source_data = false;
    int32_t value = 0;  // the literal, or the source variable's index
    int32_t value_at = 0;
    uint8_t operation = 0;  // after a source index: "+", "-", ";" (copy), other bytes add
    int32_t operand = 0;
    int32_t operand_at = -1;  // -1: no operand
    uint8_t value_end = 0;    // the byte after the literal or the operand (";")
};

// Reads the assignment at script_pos (past the separator) and moves past it.
Assignment read_assignment();

// An "if" condition as the game reads it from `condition` (past the separator).
struct ConditionParts {
    bool data = false;  // a script_data variable, else script_flags
    int32_t index = 0;
    int32_t index_at = 0;
    int32_t index_end = 0;
    int32_t operator_at = 0;  // the two-byte operator field
    uint8_t op0 = 0;
    uint8_t op1 = 0;
    int32_t value = 0;
    int32_t value_at = 0;
    int32_t value_end = 0;
    int32_t brace = 0;  // the "{", or the byte at 100 that stands in for it
    bool brace_found = false;
    int32_t close = 0;         // the first "}" after the brace
    bool close_found = false;  // one lies within 1,000 bytes of the condition
    int32_t skip_to = 0;       // where a failing test goes on
};

ConditionParts read_condition(int32_t condition);
// True when the test holds for the variables as they are now.
bool condition_holds(const ConditionParts& condition);
