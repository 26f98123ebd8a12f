// The headless runner's input file: one event per line, '#' starts a comment.
//   F key CODE down|up      F tap CODE (down at F, up at F+1)
//   F mouse X Y             F mouse-button left|right|middle down|up
//   F pad BITS              F close
//   F reload                (the scene or stage is loaded again, as F5 does with --watch)
//   F wheel up|down         (one notch of the mouse wheel)
// CODE is a hex scan code (0x2C) or a key name (ESCAPE ENTER SPACE Z X C V B P
// R T LCTRL RCTRL UP DOWN LEFT RIGHT F1 PAGEUP PAGEDOWN TAB A BACKSPACE).
#pragma once

#include <string>
#include <vector>

#include "platform/headless.h"

// Parses the text of an input file. On an error returns false and sets error
// to "NAME:LINE: what is wrong".
bool parse_input_script(const std::string& text, const std::string& name, std::vector<InputEvent>& events,
                        std::string& error);

// A key name or a hex scan code; -1 when it is neither.
int parse_key_code(const std::string& word);
