// Helpers for driving the story engine directly: a clean engine, a script put
// straight into the buffer, and a look at the revealed page.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/platform_state.h"
#include "story/engine/interpreter.h"
#include "story/engine/scene_records.h"
#include "story/engine/script_state.h"
#include "story/engine/script_variables.h"
#include "story/engine/story_start.h"
#include "story/view/story_input.h"
#include "story/view/story_presentation.h"

namespace story_test {

// Everything the story engine keeps, back to program start (variables too).
inline void reset_story_engine() {
    clear_script_text();
    script_state.script_length = 0;
    script_state.script_pos = 0;
    script_state.story_result = 0;
    clear_all_text_cells();
    text_page.text_cursor = 0;
    text_page.font_size = 16;
    text_page.text_red = text_page.text_green = text_page.text_blue = 255;
    text_page.text_speed = 0;
    text_page.text_delay = 0;
    click_wait = false;
    timed_wait_active = false;
    timed_wait_start = 0;
    bar_mode = 0;
    story_number = 0;
    gallery_replay = false;
    story_input = StoryInput{};
    story_input.double_click_ms = 500;
    std::fill(std::begin(story_key_hold), std::end(story_key_hold), 0);
    std::fill(std::begin(script_flags), std::end(script_flags), 0);
    std::fill(std::begin(script_data), std::end(script_data), 0);
    for (ForegroundPicture& p : foreground_pictures) p = ForegroundPicture{};
    screen_effects = ScreenEffects{};
}

// Keeps the platform's colour key and draw settings over a test that starts a
// scene, so that later tests draw and load pictures as before.
struct PlatformDrawGuard {
    PlatformDrawGuard() : colour_key(platform_state().colour_key), draw(platform_state().draw) {}
    ~PlatformDrawGuard() {
        platform_state().colour_key = colour_key;
        platform_state().draw = draw;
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
    std::memcpy(script_state.script_text, bytes.data(), n);
    script_state.script_length = static_cast<int32_t>(n);
    script_state.script_pos = 0;
}

// The input of one tick: nothing, a click, a double click.
inline void no_input() {
    story_input.left_click = 0;
    story_input.pad_click = 0;
    story_input.double_click = 0;
}
inline void click() {
    no_input();
    story_input.left_click = 1;
}
inline void double_click() {
    click();
    story_input.double_click = 1;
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
        const TextCell& a = text_page.text_cells[2 * n];
        if (a.code == 0) continue;
        text += static_cast<char>(a.code);
        if (text_page.text_cells[2 * n + 1].code) text += static_cast<char>(text_page.text_cells[2 * n + 1].code);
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
