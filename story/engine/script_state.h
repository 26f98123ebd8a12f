// The story engine's state: the one loaded script, the text page being
// revealed, and the waits the interpreter keeps between story ticks.
#pragma once

#include <cstdint>

// ---- the script ------------------------------------------------------------

constexpr int32_t script_capacity = 50000;    // bytes of the script buffer
constexpr int32_t script_max_length = 49999;  // kept bytes; the next byte is always 0

struct ScriptState {
    uint8_t script_text[script_capacity];
    int32_t script_length;  // kept bytes (0..49,999)
    int32_t script_pos;     // next byte the interpreter reads
    int32_t story_result;   // 0 while the scene runs, 1..4 once it has ended
};

extern ScriptState script_state;

// The script byte at index i; 0 for any index outside the buffer, so no reader
// can ever leave it, however the script is written.
inline uint8_t script_byte(int32_t i) { return (i >= 0 && i < script_capacity) ? script_state.script_text[i] : 0; }

// Sets all 50,000 bytes of the script buffer to 0.
void clear_script_text();

// ---- the text page ---------------------------------------------------------

// One byte of a revealed Shift-JIS character with the attributes it was
// revealed with; character n of the page occupies cells 2n and 2n+1.
struct TextCell {
    uint8_t code;  // 0 = empty
    int8_t size;   // font size at reveal time: 12, 16 or 28
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

constexpr int32_t text_cell_count = 510;
constexpr int32_t page_character_count = 250;  // characters the text window draws

struct TextPage {
    TextCell text_cells[text_cell_count];
    int32_t text_cursor;  // next free cell, always even
    int32_t font_size;    // 12, 16 or 28
    int32_t text_red;
    int32_t text_green;
    int32_t text_blue;
    int32_t text_speed;  // steps to wait between two revealed characters
    int32_t text_delay;  // a character is revealed only when this is 0 or less
};

extern TextPage text_page;

// Cells in one line at a font size: 2 x (560 div size).
int32_t line_length(int32_t font_size);
// Characters in one line at a font size (560 div size).
int32_t characters_per_line(int32_t font_size);
// The cell index at which a page of this font size is full.
int32_t page_limit(int32_t font_size);

// Empties cells 0..499 of the page (the cursor is left alone).
void clear_text_page();
// Empties every cell of the page.
void clear_all_text_cells();

// ---- waits and the window --------------------------------------------------

extern bool click_wait;           // waiting for the reader: the wait icon blinks
extern bool timed_wait_active;    // a "tw" wait runs: the reader's input is ignored
extern int32_t timed_wait_start;  // tick (ms) at which the running "tw" began; 0 = none
extern int32_t bar_mode;          // 0 the text window is shown, 2 hidden

// The result a scene ends with, from its number and how it was started:
// 3 after scene 100, else 2 for a gallery replay, else 4 after scene 10, else 1.
int32_t scene_result();

// Ends the scene: sets story_result and empties the script and the page.
void finish_scene();
