// The reader's conveniences over the original controls: the text history,
// auto-advance, skipping what was read and choices taken by key and pad. The
// story presentation sets them from the reader's input; the engine notes the
// pages into the history and answers a choice menu by the key highlight.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "story/engine/choices.h"
#include "story/engine/script_state.h"

// The history keeps this many pages, the oldest making room for the newest.
constexpr int32_t history_page_count = 256;

// One page as the window showed it; a choice page also keeps its menu's lines
// and the line taken.
struct HistoryPage {
    TextCell cells[text_cell_count] = {};
    bool utf8 = false;         // the lines below come from a UTF-8 script
    int32_t choice_count = 0;  // 0: a page of text
    int32_t choice_taken = -1;
    uint8_t text_red = 255;  // the colour the menu's lines were drawn in
    uint8_t text_green = 255;
    uint8_t text_blue = 255;
    char choice_text[max_choices][utf8_choice_text_limit + 1] = {};
    int32_t choice_length[max_choices] = {};
};

// The last pages of the play, oldest overwritten first. The pages are
// allocated once, at the first one kept, and never grow past the bound.
struct PageHistory {
    std::vector<HistoryPage> pages;  // a ring of history_page_count pages once used
    int32_t newest = -1;             // ring index of the newest page; -1 none yet
    int32_t count = 0;               // pages kept (up to history_page_count)
};

struct ReaderState {
    // The history: open while the scene stands frozen behind it.
    bool history_open = false;
    int32_t history_back = 0;  // pages back from the current one of the page shown (1 = the one before)
    PageHistory history;
    ImageHandle backdrop = ImageHandle::unset;  // the scene as it stood when the history opened

    bool auto_advance = false;  // pages go on by themselves
    bool auto_timing = false;   // the page is complete and its sound over: the wait runs
    int32_t auto_from_ms = 0;   // since when
    bool skip = false;          // pages already read go on at once
    bool skip_went_on = false;  // skipping went on from a wait in the tick before

    // What was read (story/engine/read_marks.h), read from its file at the
    // first need, and where the page shown began.
    std::vector<uint64_t> read_marks;  // ascending
    bool marks_loaded = false;
    bool marks_dirty = false;  // marks added since the file was read or written
    int32_t page_start = 0;    // script position where the page began
    int32_t page_loads = 0;    // in the script of this load (LoadedScript::loads)

    // A choice menu answered by keys or pad: the line highlighted (-1 none,
    // the mouse's hover shows), the lines of the menu shown last, and a take
    // asked for by Z, Space or the pad's first button.
    int32_t choice = -1;
    int32_t menu_lines = 0;
    bool take_choice = false;
};
