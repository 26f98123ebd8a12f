/*
 * Moves the script's next character onto the text page. A Shift-JIS script copies two raw bytes
 * into two cells. A UTF-8 script decodes one character to code page 932 bytes and fills the two
 * cells with one two-cell character or up to two one-cell characters. Each turn advances
 * text_cursor by two and restarts the delay from text_speed. With the log on, each kind of problem
 * is reported once per page through the page's logged bits.
 */
#include "story/engine/text_reveal.h"

#include <cstdint>

#include "platform/platform.h"
#include "story/engine/script_loader.h"
#include "story/engine/script_readers.h"
#include "story/engine/script_state.h"
#include "story/engine/story_state.h"

namespace {

// One character of a UTF-8 script as the page takes it.
struct Character {
    char32_t code = 0;
    int32_t length = 1;  // bytes in the script
    int32_t cells = 1;
    uint8_t bytes[2] = {};
    int32_t byte_count = 0;  // its bytes in code page 932; 0 when the code page lacks it
    bool bad = false;        // the bytes there form no character
};

// A decode that yields U+FFFD from a single byte is marked bad and takes one byte and one cell, so
// a stray byte is passed on its own.
Character read_character(int32_t pos) {
    Character c;
    if (pos < 0 || pos >= script_capacity) {
        // Code 0, one byte long and one cell wide, like script_byte's 0 past the buffer.
        c.byte_count = 1;  // what lies past the buffer reads as 0
        return c;
    }
    const uint8_t* text = story_state.script_state.script_text + pos;
    const int length = DecodeCharacter(TextEncoding::utf8, text, script_capacity - pos, &c.code);
    // A length of zero or less still advances one byte, so the reader never stalls.
    c.length = length > 0 ? length : 1;
    c.bad = c.code == 0xFFFD && c.length == 1;
    if (c.bad) {
        c.cells = 1;
        return c;
    }
    c.byte_count = EncodeCp932Character(c.code, c.bytes);
    c.cells = CharacterCells(c.code);
    return c;
}

bool at_command_marker(int32_t pos) { return script_byte(pos) == '@' && script_byte(pos + 1) == '@'; }

void fill(TextCell& cell, uint8_t code, char32_t unicode) {
    const TextPage& page = story_state.text_page;
    cell.code = code;
    cell.size = static_cast<int8_t>(page.font_size);
    cell.red = static_cast<uint8_t>(page.text_red);
    cell.green = static_cast<uint8_t>(page.text_green);
    cell.blue = static_cast<uint8_t>(page.text_blue);
    cell.unicode = unicode;
}

// Puts a character into `count` cells from `first` (count 1 or 2).
void place(TextCell* first, int32_t count, const Character& c) {
    // When the code page 932 form has enough bytes, each cell gets one of them and only the first
    // cell carries the Unicode value. Otherwise the first cell gets outside_cp932 with the Unicode
    // value, and any second cell is emptied.
    if (c.byte_count >= count) {
        for (int32_t k = 0; k < count; ++k) fill(first[k], c.bytes[k], k == 0 ? c.code : 0);
    } else {
        fill(first[0], outside_cp932, c.code);
        if (count == 2) fill(first[1], 0, 0);
    }
}

// Once per page and kind, for the log.
bool first_on_page(uint8_t kind) {
    // One bit per kind; a set bit means that kind was already reported on this page.
    uint8_t& logged = story_state.text_page.logged;
    if (logged & kind) return false;
    logged |= kind;
    return true;
}

void log_cut(int32_t pos) {
    const TextPage& page = story_state.text_page;
    const int32_t n = page.text_cursor / 2;
    if (text_place_visible(n, page.font_size) || !first_on_page(page_logged_cut)) return;
    log_script_problem(pos,
                       "text is cut: it falls on line %d of a size-%d page, below the window's bottom edge; start a "
                       "new page with @@cp before it",
                       n / characters_per_line(page.font_size) + 1, page.font_size);
}

bool blank_shift_jis(uint8_t b0, uint8_t b1) {
    // A zero byte, one or two ASCII spaces, or the full-width space 0x81 0x40 shows nothing, so it
    // is never reported as cut.
    return b0 == 0 || (b0 == ' ' && (b1 == ' ' || b1 == 0)) || (b0 == 0x81 && b1 == 0x40);
}

// A Shift-JIS script's two bytes: what they show, what they hide.
void check_shift_jis(int32_t pos) {
    const uint8_t b0 = script_byte(pos);
    const uint8_t b1 = script_byte(pos + 1);
    if (!blank_shift_jis(b0, b1)) log_cut(pos);
    if (b0 == 0) return;
    const uint8_t pair[2] = {b0, b1};
    char32_t code = 0;
    // A first length of 1 means b0 stood alone, so b1 is decoded by itself to see whether it is a
    // character too.
    const int first = DecodeCharacter(TextEncoding::shift_jis, pair, 2, &code);
    bool bad = code == 0xFFFD;
    if (!bad && first == 1 && b1 != 0) {
        DecodeCharacter(TextEncoding::shift_jis, pair + 1, 1, &code);
        bad = code == 0xFFFD;
    }
    // The pair swallows the first "@", so this report takes precedence over the bad-bytes one.
    if (first == 1 && b1 == '@' && script_byte(pos + 2) == '@') {
        if (first_on_page(page_logged_swallowed)) {
            log_script_problem(pos,
                               "a single-byte character stands alone before \"@@\": text is shown two bytes at a "
                               "time, so the command after it is shown as text");
        }
    } else if (bad && first_on_page(page_logged_bad_bytes)) {
        log_script_problem(pos,
                           "bytes 0x%02X 0x%02X form no Shift-JIS character (a single-byte character that "
                           "stands alone takes the first byte of the next one)",
                           b0, b1);
    }
}

void reveal_shift_jis(int32_t& pos, int32_t cursor) {
    if (LogEnabled()) check_shift_jis(pos);
    // Cells past the table (reachable only by many line breaks in one step)
    // are not written; the character still counts as revealed.
    if (cursor >= 0 && cursor + 1 < text_cell_count) {
        for (int32_t k = 0; k < 2; ++k) fill(story_state.text_page.text_cells[cursor + k], script_byte(pos + k), 0);
    }
    pos += 2;
}

// 0x3000 is the ideographic space.
bool blank_character(char32_t code) { return code == 0 || code == ' ' || code == 0x3000; }

void reveal_utf8(int32_t& pos, int32_t cursor) {
    const Character first = read_character(pos);
    // Null when the two cells do not fit; the characters are still consumed and logged.
    TextCell* cells = cursor >= 0 && cursor + 1 < text_cell_count ? story_state.text_page.text_cells + cursor : nullptr;
    if (LogEnabled()) {
        if (!blank_character(first.code)) log_cut(pos);
        if (first.bad && first_on_page(page_logged_bad_bytes)) {
            log_script_problem(pos, "byte 0x%02X is no UTF-8 character", script_byte(pos));
        }
    }
    if (first.cells == 2) {
        if (cells) place(cells, 2, first);
        pos += first.length;
        return;
    }
    if (cells) place(cells, 1, first);
    pos += first.length;
    // A second one-cell character shares the place; a command, a two-cell
    // character or the end of the script leaves it empty.
    if (at_command_marker(pos)) {
        if (cells) fill(cells[1], 0, 0);
        return;
    }
    const Character second = read_character(pos);
    if (second.cells != 1) {
        if (cells) fill(cells[1], 0, 0);
        return;
    }
    if (LogEnabled() && second.bad && first_on_page(page_logged_bad_bytes)) {
        log_script_problem(pos, "byte 0x%02X is no UTF-8 character", script_byte(pos));
    }
    if (cells) place(cells + 1, 1, second);
    pos += second.length;
}

}  // namespace

// Measures without writing and makes the same one-or-two-character choice as reveal_utf8, so
// length is how far the next reveal moves pos. For example, "ab" gives 2; "a" before "@@" gives 1.
// The place is blank only if both characters are blank.
TextUnit utf8_text_unit(int32_t pos) {
    TextUnit unit;
    const Character first = read_character(pos);
    unit.length = first.length;
    unit.bad = first.bad;
    unit.blank = blank_character(first.code);
    if (first.cells == 2 || at_command_marker(pos + first.length)) return unit;
    const Character second = read_character(pos + first.length);
    if (second.cells != 1) return unit;
    unit.length += second.length;
    unit.bad = unit.bad || second.bad;
    unit.blank = unit.blank && blank_character(second.code);
    return unit;
}

void reveal_next_character() {
    int32_t& pos = story_state.script_state.script_pos;
    TextPage& page = story_state.text_page;
    if (story_state.script_state.utf8) {
        reveal_utf8(pos, page.text_cursor);
    } else {
        reveal_shift_jis(pos, page.text_cursor);
    }
    // Two per turn whatever was written, even when nothing fit in the table.
    page.text_cursor += 2;
    page.text_delay = page.text_speed;
}
