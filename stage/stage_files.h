// The two files of a stage: the cell map "map\MAP%d.txt" and the number list
// "map\setting\setting%d.txt".
#pragma once

// Decimal text to a double: leading blanks skipped, an optional sign, digits,
// a decimal point and an exponent; the number ends at the first character that
// cannot continue it. Text without a number gives 0.
double read_decimal_number(const char* text);

// Reads the map of stage_number into the codes of stage_grid. Rows beyond 21
// and fields beyond 21 are ignored; a missing file changes nothing.
void load_stage_map();

// Reads the settings of stage_number into stage_settings, line k into value k.
// Lines beyond 15 are ignored; a missing or short file leaves the rest as it was.
void load_stage_settings();
