/*
 * Draws the text window frame, the blinking wait icon and the page's revealed characters, each
 * only while bar_mode is 0. draw_page_text reads two cells per character and takes the size and
 * colour from the first. When the pair falls outside CP932 it is drawn as UTF-8 text.
 */
#include "story/view/text_window.h"

#include "platform/platform.h"
#include "story/engine/scene_records.h"
#include "story/engine/script_state.h"
#include "story/engine/scene_reset.h"
#include "story/engine/story_state.h"

void draw_text_window() {
    if (story_state.bar_mode != 0) return;
    DrawImage(story_state.story_background.bg_offset_x, story_state.story_background.bg_offset_y + 540,
              story_state.story_background.window_picture, Transparency::keyed);
    if (story_state.click_wait) {
        // One blink is 30 ticks: 14 of the first picture, 16 of the second.
        SetBlendMode(BlendMode::alpha, 255);
        // For example, ticks 0..13 show wait_icon_a and ticks 14..29 show wait_icon_b; tick 30
        // gives 0 and the blink starts over.
        const ImageHandle icon = story_state.story_presentation.story_tick % 30 < 14
                                     ? story_state.story_presentation.wait_icon_a
                                     : story_state.story_presentation.wait_icon_b;
        DrawImage(758, 558, icon, Transparency::keyed);
        SetBlendMode(BlendMode::none, 0);
    }
}

void draw_story_text() {
    if (story_state.bar_mode != 0) return;
    draw_page_text(story_state.text_page.text_cells);
}

void draw_page_text(const TextCell* cells) {
    for (int32_t n = 0; n < page_character_count; ++n) {
        // Cells come in pairs: character n reads cells 2n and 2n+1, and the second cell gives only
        // its code.
        const TextCell& first = cells[2 * n];
        if (first.code == 0) continue;  // an empty character draws nothing
        const char character[3] = {static_cast<char>(first.code), static_cast<char>(cells[2 * n + 1].code), 0};
        const TextPlace place = text_place(n, first.size);
        // Any size other than 12 or 28 draws with the size-16 font.
        const FontHandle font = first.size == 12   ? story_state.story_presentation.small_text_font
                                : first.size == 28 ? story_state.story_presentation.large_text_font
                                                   : story_state.story_presentation.text_font;
        const Colour colour = MakeColour(first.red, first.green, first.blue);
        if (page_character_outside_cp932(cells, n)) {
            DrawUtf8TextWithFont(place.x, place.y, page_character_utf8(cells, n).c_str(), colour, font, 0);
        } else {
            DrawTextWithFont(place.x, place.y, character, colour, font, 0);
        }
    }
}
