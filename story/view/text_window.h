// The text window: its frame, the blinking wait icon, and the revealed text.
#pragma once

#include <cstdint>

// Where character n of the page is drawn, by the size it was revealed with.
struct TextPlace {
    int x;
    int y;
};
TextPlace text_place(int32_t n, int32_t size);

// True when character n of a page at this size is drawn wholly on the screen;
// a character below the screen's bottom edge is cut.
bool text_place_visible(int32_t n, int32_t size);

// The window frame at the bottom of the screen and, while the engine waits for
// the reader, the wait icon; nothing while the window is hidden.
void draw_text_window();

// The revealed characters of the page (only while the window is shown).
void draw_story_text();
