// The story engine's script and text page records and their layout rules;
// the records themselves are fields of StoryState (story/engine/story_state.h).
#pragma once

#include <cstdint>
#include <string>

// ---- the script ------------------------------------------------------------

constexpr int32_t script_capacity = 50000;    // bytes of the script buffer
constexpr int32_t script_max_length = 49999;  // kept bytes; the next byte is always 0

struct ScriptState {
    uint8_t script_text[script_capacity] = {};
    int32_t script_length = 0;  // kept bytes (0..49,999)
    int32_t script_pos = 0;     // next byte the interpreter reads
    int32_t story_result = 0;   // 0 while the scene runs, 1..4 once it has ended
    bool utf8 = false;          // the script loaded last is UTF-8 (it began with the byte-order mark)
};

// Sets all 50,000 bytes of the script buffer to 0.
void clear_script_text();

// ---- the text page ---------------------------------------------------------

// One byte of a revealed Shift-JIS character with the attributes it was
// revealed with; character n of the page occupies cells 2n and 2n+1.
//
// Text of a UTF-8 script is revealed by whole characters: a character that
// code page 932 holds takes the cells (and the bytes) it takes there, any
// other one cell, or two when it is East Asian wide, with the byte
// outside_cp932 in its first cell. Each such character also carries its code
// point in its first cell. Two one-cell characters share a character place;
// one before a two-cell character or a command has the place to itself.
struct TextCell {
    uint8_t code = 0;  // 0 = empty
    int8_t size = 0;   // font size at reveal time: 12, 16 or 28
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    char32_t unicode = 0;  // UTF-8 scripts: the character that begins at this cell; 0 none
};

// The code of a cell that holds a character code page 932 lacks: a byte no
// Shift-JIS script can hold (it would end the file).
constexpr uint8_t outside_cp932 = 0xFF;

constexpr int32_t text_cell_count = 510;
constexpr int32_t page_character_count = 250;  // characters the text window draws

struct TextPage {
    TextCell text_cells[text_cell_count] = {};
    int32_t text_cursor = 0;  // next free cell, always even
    int32_t font_size = 16;   // 12, 16 or 28
    int32_t text_red = 255;
    int32_t text_green = 255;
    int32_t text_blue = 255;
    int32_t text_speed = 0;  // steps to wait between two revealed characters
    int32_t text_delay = 0;  // a character is revealed only when this is 0 or less
    uint8_t logged = 0;      // what the log said about this page already (page_logged_* bits)
};

constexpr uint8_t page_logged_cut = 1;        // text below the window's edge
constexpr uint8_t page_logged_bad_bytes = 2;  // bytes that form no character
constexpr uint8_t page_logged_swallowed = 4;  // a command shown as text

// Where character n of the page is drawn, by the size it was revealed with.
struct TextPlace {
    int x;
    int y;
};
TextPlace text_place(int32_t n, int32_t size);

// True when character n of a page at this size is drawn wholly on the screen;
// a character below the screen's bottom edge is cut.
bool text_place_visible(int32_t n, int32_t size);

// True when character place n of the page holds a character code page 932
// lacks; its characters are then drawn from page_character_utf8.
bool page_character_outside_cp932(int32_t n);
// The characters of place n of a page revealed from a UTF-8 script, as UTF-8.
std::string page_character_utf8(int32_t n);
// The same for a page of cells kept elsewhere (text_cell_count of them).
bool page_character_outside_cp932(const TextCell* cells, int32_t n);
std::string page_character_utf8(const TextCell* cells, int32_t n);

// Cells in one line at a font size: 2 x (560 div size).
int32_t line_length(int32_t font_size);
// Characters in one line at a font size (560 div size).
int32_t characters_per_line(int32_t font_size);
// The cell index at which a page of this font size is full.
int32_t page_limit(int32_t font_size);

// The height of the font that draws text of this size (12, 16 or 28): sizes
// 12 and 28 are drawn two pixels larger than their size, 16 with the size-18 font.
int32_t text_font_height(int32_t font_size);

// Empties cells 0..499 of the page (the cursor is left alone).
void clear_text_page();
// Empties every cell of the page.
void clear_all_text_cells();

// ---- waits and the window --------------------------------------------------

// The waits and the window (click_wait, timed_wait_active, timed_wait_start,
// bar_mode) are fields of StoryState (story/engine/story_state.h).

// The result a scene ends with, from its number and how it was started:
// 3 after scene 100, else 2 for a gallery replay, else 4 after scene 10, else 1.
int32_t scene_result();

// Ends the scene: sets story_result and empties the script and the page.
void finish_scene();
