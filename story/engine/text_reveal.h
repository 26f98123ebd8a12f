// The text turn of a step: the next character of the script onto the page.
#pragma once

// Reveals the character at script_pos into the cells at text_cursor and moves
// both on: two bytes into two cells in a Shift-JIS script, whole characters
// in a UTF-8 one (script_state.h tells how they take the cells). With the log
// on, the first character of a page that falls below the window, that is no
// character, or that hides a command is logged.
void reveal_next_character();
