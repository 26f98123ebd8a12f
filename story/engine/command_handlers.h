// The script commands, dispatched from the keyword table. Each starts with
// script_pos past its keyword and separator (the table's skip), moves it past
// its arguments and sets the step's kind; `param` is the table entry's value
// (a slot index, a text size, a mode).
#pragma once

#include <cstdint>

#include "story/engine/interpreter.h"

// Text and the window
void new_line(ScriptStep& step, int32_t param);            // "cr"
void start_new_page(ScriptStep& step, int32_t font_size);  // "cp", "fs_s", "fs_m", "fs_l"
void set_text_speed(ScriptStep& step, int32_t param);      // "ts"
void set_text_colour(ScriptStep& step, int32_t param);     // "fc"
void set_bar_mode(ScriptStep& step, int32_t mode);         // "bar_off", "bar_on"

// Waits, scripts and the end of a scene
void timed_wait(ScriptStep& step, int32_t param);        // "tw"
void pause_for_reader(ScriptStep& step, int32_t param);  // "pl"
void load_next_script(ScriptStep& step, int32_t param);  // "ls"
void replace_script(ScriptStep& step, int32_t param);    // "re_scr"
void end_scene(ScriptStep& step, int32_t param);         // "end"

// Labels, choices and variables
void go_to_label(ScriptStep& step, int32_t param);      // "go"
void show_choices(ScriptStep& step, int32_t param);     // "mn"
void assign_variable(ScriptStep& step, int32_t param);  // "ds"
void test_condition(ScriptStep& step, int32_t param);   // "if"

// Character slots
void load_slot_picture(ScriptStep& step, int32_t slot);       // "lc_"
void set_slot_alpha(ScriptStep& step, int32_t slot);          // "cw_"
void load_slot_next_picture(ScriptStep& step, int32_t slot);  // "or_"
void set_slot_move(ScriptStep& step, int32_t slot);           // "move_"
void start_char_anime(ScriptStep& step, int32_t slot);        // "char_anime_"

// Background, window and free pictures
void load_background(ScriptStep& step, int32_t param);      // "lb"
void load_window_picture(ScriptStep& step, int32_t param);  // "l_face"
void start_bg_anime(ScriptStep& step, int32_t param);       // "bg_anime"
void load_foreground(ScriptStep& step, int32_t param);      // "fgc"
void set_foreground(ScriptStep& step, int32_t param);       // "fdr"
void delete_foreground(ScriptStep& step, int32_t param);    // "fgd"

// A value of "fdr": a number, or "data" followed by the index of a script_data
// variable, which gives its value. With `data_index`: that index, or -1 for a number.
int32_t read_picture_value(int32_t* data_index = nullptr);

// Screen effects
void run_screen_effect(ScriptStep& step, int32_t number);  // "w0".."w9"
void set_rain(ScriptStep& step, int32_t on);               // "rain_on", "rain_off"
void set_stars(ScriptStep& step, int32_t on);              // "star_on", "star_off"

// Music and sounds
void start_bgm(ScriptStep& step, int32_t param);  // "bgm_start"
void stop_bgm(ScriptStep& step, int32_t param);   // "bgm_stop"
void play_sound(ScriptStep& step, int32_t mode);  // "sound_n", "sound_b", "sound_l"

// Jumps to the label named at script_pos ("*" + name + one byte); without a
// match script_pos stays at the name. Used by "go", "mn" and the "*" marker.
void goto_label(ScriptStep& step);
