// The text turn of a step: the next character of the script onto the page.
#pragma once

#include <cstdint>

// Reveals the character at script_pos into the cells at text_cursor and moves
// both on: two bytes into two cells in a Shift-JIS script, whole characters
// in a UTF-8 one (script_state.h tells how they take the cells). With the log
// on, the first character of a page that falls below the window, that is no
// character, or that hides a command is logged.
void reveal_next_character();

// What the text turn of a UTF-8 script takes at pos: its bytes, whether one
// of them is no character, and whether it shows nothing (spaces, zero bytes).
struct TextUnit {
    int32_t length = 2;
    bool bad = false;
    bool blank = false;
};
TextUnit utf8_text_unit(int32_t pos);
