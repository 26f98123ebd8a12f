#include "story/engine/script_state.h"

#include <cstring>

#include "story/engine/story_start.h"

ScriptState script_state{};
namespace {

TextPage initial_text_page() {
    TextPage page{};
    page.font_size = 16;
    page.text_red = 255;
    page.text_green = 255;
    page.text_blue = 255;
    return page;
}

}  // namespace

TextPage text_page = initial_text_page();

bool click_wait = false;
bool timed_wait_active = false;
int32_t timed_wait_start = 0;
int32_t bar_mode = 0;

void clear_script_text() { std::memset(script_state.script_text, 0, sizeof script_state.script_text); }

int32_t characters_per_line(int32_t font_size) {
    // Only 12, 16 and 28 are ever set; anything else is laid out as 16.
    if (font_size == 12) return 46;
    if (font_size == 28) return 20;
    return 35;
}

int32_t line_length(int32_t font_size) { return 2 * characters_per_line(font_size); }

int32_t page_limit(int32_t font_size) {
    if (font_size == 12) return 460;  // 5 lines of 92 cells
    if (font_size == 28) return 80;   // 2 lines of 40 cells
    return 280;                       // 4 lines of 70 cells
}

void clear_text_page() {
    for (int32_t i = 0; i < 500; ++i) text_page.text_cells[i] = TextCell{};
}

void clear_all_text_cells() {
    for (TextCell& cell : text_page.text_cells) cell = TextCell{};
}

int32_t scene_result() {
    if (story_number == 100) return 3;
    if (gallery_replay) return 2;
    if (story_number == 10) return 4;
    return 1;
}

void finish_scene() {
    script_state.story_result = scene_result();
    clear_script_text();
    clear_all_text_cells();
}
