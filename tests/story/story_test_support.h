// Helpers for driving the story engine directly: a clean engine, a script put
// straight into the buffer, and a look at the revealed page.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/test_hooks.h"
#include "story/engine/interpreter.h"
#include "story/engine/scene_records.h"
#include "story/engine/script_state.h"
#include "story/engine/script_variables.h"
#include "story/engine/story_start.h"
#include "story/view/story_input.h"
#include "story/engine/scene_reset.h"
#include "story/engine/story_state.h"

namespace story_test {

// Everything the story engine keeps, back to program start (variables too).
inline void reset_story_engine() { story_state = StoryState{}; }

// Keeps the platform's colour key and draw settings over a test that starts a
// scene, so that later tests draw and load pictures as before.
struct PlatformDrawGuard {
    PlatformDrawGuard() : colour_key(test_colour_key()), draw(test_draw_settings()) {}
    ~PlatformDrawGuard() {
        set_test_colour_key(colour_key);
        set_test_draw_settings(draw);
    }
    PlatformDrawGuard(const PlatformDrawGuard&) = delete;
    PlatformDrawGuard& operator=(const PlatformDrawGuard&) = delete;

    int32_t colour_key;
    DrawParams draw;
};

// Puts the bytes in as the loaded script (cut at 49,999), position 0.
inline void set_script(const std::string& bytes) {
    clear_script_text();
    const size_t n = std::min<size_t>(bytes.size(), script_max_length);
    std::memcpy(story_state.script_state.script_text, bytes.data(), n);
    story_state.script_state.script_length = static_cast<int32_t>(n);
    story_state.script_state.script_pos = 0;
}

// The input of one tick: nothing, a click, a double click.
inline void no_input() {
    story_state.story_input.left_click = 0;
    story_state.story_input.pad_click = 0;
    story_state.story_input.double_click = 0;
}
inline void click() {
    no_input();
    story_state.story_input.left_click = 1;
}
inline void double_click() {
    click();
    story_state.story_input.double_click = 1;
}

// One interpreter call with no reader input.
inline void step() {
    no_input();
    run_script();
}
inline void steps(int n) {
    for (int i = 0; i < n; ++i) step();
}

// The bytes of the page's characters in order, empty characters left out.
inline std::string page_text() {
    std::string text;
    for (int n = 0; n < page_character_count; ++n) {
        const TextCell& a = story_state.text_page.text_cells[2 * n];
        if (a.code == 0) continue;
        text += static_cast<char>(a.code);
        if (story_state.text_page.text_cells[2 * n + 1].code)
            text += static_cast<char>(story_state.text_page.text_cells[2 * n + 1].code);
    }
    return text;
}

// n double-byte characters (Shift-JIS "あ").
inline std::string kana(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\x82\xA0";
    return s;
}

}  // namespace story_test
