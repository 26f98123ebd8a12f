// The choice menu of the "mn" command.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t max_choices = 10;
constexpr int32_t choice_text_limit = 40;       // bytes: 20 double-byte characters
constexpr int32_t choice_places = 20;           // character places a choice line shows
constexpr int32_t utf8_choice_text_limit = 80;  // bytes kept of a choice of a UTF-8 script

struct Choice {
    char text[utf8_choice_text_limit + 1];  // a longer text is cut (at choice_text_limit in Shift-JIS)
    int32_t text_length;
    int32_t label_pos;  // where the choice's label name starts
};

// Reads the choices written from pos on ("text,label;" separated by one byte,
// closed by one more ";"); returns how many (0..10). With `end`, also where
// the reading stopped: at the closing ";" when the list is closed.
int32_t parse_choices(int32_t pos, Choice (&choices)[max_choices], int32_t* end = nullptr);

// The character places of a choice of a UTF-8 script, each as UTF-8 text, the
// way the page places characters (a two-cell character alone, two one-cell
// ones together); at most choice_places of them.
int32_t utf8_choice_places(const Choice& choice, std::string (&places)[choice_places]);

// True when the mouse lies on choice line `index` (top-left 160, 160 + 16 index).
bool choice_hovered(int32_t index, int mouse_x, int mouse_y);
