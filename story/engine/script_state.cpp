#include "story/engine/script_state.h"

#include <cstring>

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

int32_t page_limit(int32_t font_size) {
    if (font_size == 12) return 460;  // 5 lines of 92 cells
    if (font_size == 28) return 80;   // 2 lines of 40 cells
    return 280;                       // 4 lines of 70 cells
}

void clear_text_page() {
    for (int32_t i = 0; i < 500; ++i) story_state.text_page.text_cells[i] = TextCell{};
}

void clear_all_text_cells() {
    for (TextCell& cell : story_state.text_page.text_cells) cell = TextCell{};
}

int32_t scene_result() {
    if (story_state.story_number == 100) return 3;
    if (story_state.gallery_replay) return 2;
    if (story_state.story_number == 10) return 4;
    return 1;
}

void finish_scene() {
    story_state.script_state.story_result = scene_result();
    clear_script_text();
    clear_all_text_cells();
}
