// The script variables: they live for the whole run and steer later scenes.
#pragma once

#include <cstdint>

constexpr int32_t script_variable_count = 1000;

extern int32_t script_flags[script_variable_count];
extern int32_t script_data[script_variable_count];

// The variable at index in script_data (data) or script_flags; 0 for an
// index outside 0..999.
int32_t read_script_variable(bool data, int32_t index);
// Sets it; an index outside 0..999 changes nothing.
void write_script_variable(bool data, int32_t index, int32_t value);
