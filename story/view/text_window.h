// The text window: its frame, the blinking wait icon, and the revealed text.
#pragma once

#include <cstdint>

// text_place and text_place_visible, where the characters of the page are
// drawn, are the engine's (story/engine/script_state.h).
#include "story/engine/script_state.h"

// The window frame at the bottom of the screen and, while the engine waits for
// the reader, the wait icon; nothing while the window is hidden.
void draw_text_window();

// The revealed characters of the page (only while the window is shown).
void draw_story_text();

// The characters of a page of cells (text_cell_count of them), as the window draws them.
void draw_page_text(const TextCell* cells);
