/*
 * Holds the text page's layout rules and the helpers that empty the script buffer and the page.
 * Layout is fixed per font size, 12, 16 or 28, with any other size laid out as 16, and page cells
 * are read two at a time as one character place. finish_scene ends a scene by recording its
 * result, then emptying the script and every cell.
 */
#include "story/engine/script_state.h"

#include <cstring>

#include "story/engine/page_history.h"
#include "story/engine/read_marks.h"
#include "story/engine/story_start.h"
#include "story/engine/story_state.h"

void clear_script_text() {
    std::memset(story_state.script_state.script_text, 0, sizeof story_state.script_state.script_text);
}

int32_t characters_per_line(int32_t font_size) {
    // Only 12, 16 and 28 are ever set; anything else is laid out as 16.
    if (font_size == 12) return 46;
    if (font_size == 28) return 20;
    return 35;
}

int32_t text_font_height(int32_t font_size) {
    if (font_size == 12) return 14;
    if (font_size == 28) return 30;
    return 18;
}

int32_t line_length(int32_t font_size) { return 2 * characters_per_line(font_size); }

TextPlace text_place(int32_t n, int32_t size) {
    // Size 16 lays out 35 characters a line with 17-pixel advance and 20-pixel
    // lines; sizes 12 and 28 keep the line lengths the page was filled with.
    if (size != 12 && size != 28) size = 16;
    const int32_t per_line = characters_per_line(size);
    // Example: n = 36 at size 16 gives 35 per line, so x = 110 + 1 * 17 = 127 and y = 551 + 1 * 20
    // = 571.
    return TextPlace{110 + (n % per_line) * (size + 1), 551 + (n / per_line) * (size + 4)};
}

bool text_place_visible(int32_t n, int32_t size) {
    constexpr int32_t screen_height = 600;
    // Example: at size 16, n = 35 has y 571 and ends at 589, shown; n = 70 has y 591 and ends at
    // 609, cut.
    return text_place(n, size).y + text_font_height(size) <= screen_height;
}

int32_t page_limit(int32_t font_size) {
    if (font_size == 12) return 460;  // 5 lines of 92 cells
    if (font_size == 28) return 80;   // 2 lines of 40 cells
    return 280;                       // 4 lines of 70 cells
}

void clear_text_page() {
    // Cells 500 to 509 are left as they are; clear_all_text_cells empties them too.
    for (int32_t i = 0; i < 500; ++i) story_state.text_page.text_cells[i] = TextCell{};
    story_state.text_page.logged = 0;
}

bool page_character_outside_cp932(int32_t n) {
    return page_character_outside_cp932(story_state.text_page.text_cells, n);
}

std::string page_character_utf8(int32_t n) { return page_character_utf8(story_state.text_page.text_cells, n); }

bool page_character_outside_cp932(const TextCell* cells, int32_t n) {
    // Place n needs cells 2n and 2n+1 within the 510 cells, so places above 254 give false.
    if (n < 0 || 2 * n + 1 >= text_cell_count) return false;
    return cells[2 * n].code == outside_cp932 || cells[2 * n + 1].code == outside_cp932;
}

std::string page_character_utf8(const TextCell* cells, int32_t n) {
    std::string out;
    if (n < 0 || 2 * n + 1 >= text_cell_count) return out;
    // Each non-empty cell of the place is appended, so two one-cell characters sharing a place
    // both come out; the branches follow UTF-8's one- to four-byte forms.
    for (int32_t k = 2 * n; k <= 2 * n + 1; ++k) {
        const char32_t c = cells[k].unicode;
        if (c == 0) continue;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void clear_all_text_cells() {
    for (TextCell& cell : story_state.text_page.text_cells) cell = TextCell{};
}

int32_t scene_result() {
    // Scene 100 is tested first, so it gives 3 even in a gallery replay.
    if (story_state.story_number == 100) return 3;
    if (story_state.gallery_replay) return 2;
    if (story_state.story_number == 10) return 4;
    return 1;
}

void finish_scene() {
    // The result is set, and the history and read marks are kept, before the script and the cells
    // are emptied.
    story_state.script_state.story_result = scene_result();
    keep_history_page();  // the scene's last page stays in the history
    keep_read_marks();
    clear_script_text();
    clear_all_text_cells();
}
