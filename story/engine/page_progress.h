// How far the reader has come in the scene being played, counted from the
// scene's start: the pages completed and the choices taken at its menus.
//
// A page is completed when the reader goes on past it: the click that clears
// a full page, or a page ended early by "cp" or "fs_", for a fresh one. A
// "pl" pause is not a page. Every choice taken at a menu, by a click or by a
// choice plan, is kept in order. Reloading a scene and page screenshots read
// this record, and so may anything that needs to know which page is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// At most this many choices are kept; a scene that takes more still counts its
// pages, and a reload takes the first choice at the menus past the kept ones.
constexpr size_t max_choices_kept = 4096;

struct PageProgress {
    int32_t completed_pages = 0;         // pages the reader went on past since the scene began
    std::vector<int32_t> choices_taken;  // the choice taken (0 for the first) at each menu, in order
};

// Back to the start of a scene: no page completed, no choice taken.
void reset_page_progress();

// The reader went on past the page shown.
void note_page_completed();

// Choice `index` (0 for the first) was taken at a menu.
void note_choice_taken(int32_t index);

// Choices to take at the menus still to come, in the order they come, in
// place of the reader's click: for the headless runner's --choose and for the
// fast run of a scene up to a page or a line.
struct ChoicePlan {
    std::vector<int32_t> choices;  // 0 for the first choice; one outside its menu is spent unused
    size_t next = 0;               // the entry the next menu takes
    bool first_otherwise = false;  // with no entry left, a menu takes its first choice at once
};

// The choice a menu of `count` choices takes by the plan now, or -1 when it
// waits for the reader; the entry used is spent.
int32_t planned_choice(int32_t count);
