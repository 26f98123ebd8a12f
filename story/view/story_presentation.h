// The story presentation's own pictures, fonts and tick counter, and the
// reset that sets up a scene.
#pragma once

#include <cstdint>

struct StoryPresentation {
    int32_t wait_icon_a;  // the blinking click-wait icon, two pictures
    int32_t wait_icon_b;
    int32_t choice_plate;     // backdrop of one choice line
    int32_t text_font;        // size 16 text (and the font of record for the window)
    int32_t small_text_font;  // size 12 text
    int32_t large_text_font;  // size 28 text
    int32_t story_tick;       // grows by 1 at each scene drawing; times the blink
};

extern StoryPresentation story_presentation;

// Sets up the story presentation and the engine state for a new scene:
// window pictures and fonts (re)loaded, the page, waits, input and effects back
// to their start values, the window shown, white text of size 16 at full speed.
void reset_story_presentation();
