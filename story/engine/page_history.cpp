/*
 * Keeps a ring of the last history_page_count window pages in the reader's history. Each kept page
 * goes through next_history_page, which moves the newest index on by one modulo the ring size,
 * caps the count, and copies the window's cells over whatever slot it lands on, the oldest once
 * the ring is full. keep_history_choices also adds the menu's lines to that page, and history_page
 * walks back from the newest index. Nothing is kept during a fast replay.
 */
#include "story/engine/page_history.h"

#include <algorithm>
#include <cstring>

#include "story/engine/story_state.h"

namespace {

HistoryPage& next_history_page() {
    PageHistory& h = story_state.reader.history;
    if (h.pages.empty()) h.pages.resize(history_page_count);  // once: the bound of the history's memory
    // newest starts at -1, so the first page lands at index 0; the 257th wraps back to 0 over the
    // oldest.
    h.newest = (h.newest + 1) % history_page_count;
    h.count = std::min(h.count + 1, history_page_count);
    HistoryPage& page = h.pages[static_cast<size_t>(h.newest)];
    std::memcpy(page.cells, story_state.text_page.text_cells, sizeof page.cells);
    page.utf8 = story_state.script_state.utf8;
    page.choice_count = 0;
    page.choice_taken = -1;
    return page;
}

// Empty means every cell's code is 0.
bool page_is_empty() {
    for (const TextCell& cell : story_state.text_page.text_cells) {
        if (cell.code != 0) return false;
    }
    return true;
}

}  // namespace

void keep_history_page() {
    // The fast run of a scene (a reload, a start at a line) shows nothing; a
    // page break on an empty page leaves nothing to go back to.
    if (story_state.replay.active || page_is_empty()) return;
    next_history_page();
}

void keep_history_choices(const Choice (&choices)[max_choices], int32_t count, int32_t taken) {
    if (story_state.replay.active) return;
    // Unlike keep_history_page, a menu page is kept even when the window holds no text.
    HistoryPage& page = next_history_page();
    page.choice_count = std::clamp(count, 0, max_choices);
    page.choice_taken = taken;
    page.text_red = static_cast<uint8_t>(story_state.text_page.text_red);
    page.text_green = static_cast<uint8_t>(story_state.text_page.text_green);
    page.text_blue = static_cast<uint8_t>(story_state.text_page.text_blue);
    for (int32_t i = 0; i < page.choice_count; ++i) {
        // The clamp leaves room in choice_text[i] for the terminating 0 written below.
        const int32_t length = std::clamp(choices[i].text_length, 0, utf8_choice_text_limit);
        std::memcpy(page.choice_text[i], choices[i].text, static_cast<size_t>(length));
        page.choice_text[i][length] = 0;
        page.choice_length[i] = length;
    }
}

const HistoryPage* history_page(int32_t back) {
    const PageHistory& h = story_state.reader.history;
    if (back < 1 || back > h.count) return nullptr;
    // The C++ remainder of a negative number is negative, so history_page_count is added before
    // the last modulo: newest 2, back 5 gives -2, then 254.
    const int32_t index = ((h.newest - (back - 1)) % history_page_count + history_page_count) % history_page_count;
    return &h.pages[static_cast<size_t>(index)];
}

int32_t history_pages_kept() { return story_state.reader.history.count; }
