// The text history: the pages the reader went on past, newest last, kept in a
// ring of fixed size across scenes (story/engine/reader_records.h).
#pragma once

#include <cstdint>

#include "story/engine/reader_records.h"

// Keeps the page the window shows now (before it is cleared) as the newest.
void keep_history_page();

// Keeps the page shown with a menu's lines and the one taken (0 for the first).
void keep_history_choices(const Choice (&choices)[max_choices], int32_t count, int32_t taken);

// The page `back` pages before the current one (1 = the newest kept), or null
// when the history does not reach that far.
const HistoryPage* history_page(int32_t back);

// How many pages the history holds.
int32_t history_pages_kept();
