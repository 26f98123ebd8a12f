#include "story/view/reader_controls.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "shell/shared/game_state.h"
#include "story/engine/page_history.h"
#include "story/engine/read_marks.h"
#include "story/engine/scene_records.h"
#include "story/engine/story_state.h"
#include "story/view/story_input.h"
#include "story/view/story_scene.h"
#include "story/view/text_window.h"

namespace {

constexpr int pad_x = 0x40;
constexpr int pad_y = 0x80;
constexpr int pad_left_shoulder = 0x100;
constexpr int pad_right_shoulder = 0x200;

// The story waits for the reader: a full page, a click wait or a choice menu.
bool reader_waits() {
    return (story_state.click_wait || story_state.menu_open) && !story_state.timed_wait_active &&
           story_state.script_state.story_result == 0;
}

void open_history() {
    ReaderState& r = story_state.reader;
    r.history_open = true;
    r.history_back = 1;
    r.auto_advance = false;
    r.auto_timing = false;
    // The scene as it stands, without its text window, is the history's backdrop.
    if (r.backdrop == ImageHandle::unset) r.backdrop = CreateRenderTarget(800, 600, 0);
    ClearScreen();
    draw_story_still();
    GetDrawScreenGraph(0, 0, 800, 600, r.backdrop, 1);
}

void draw_history_choices(const HistoryPage& page) {
    const Colour colour = MakeColour(page.text_red, page.text_green, page.text_blue);
    for (int32_t i = 0; i < page.choice_count; ++i) {
        const int y = 160 + 16 * i;
        const bool taken = i == page.choice_taken;
        SetBlendMode(BlendMode::alpha, taken ? 96 : 128);
        DrawImage(160, y, story_state.story_presentation.choice_plate, Transparency::keyed);
        SetBlendMode(BlendMode::none, 0);
        if (taken) DrawBox(148, y + 4, 156, y + 12, colour, BoxFill::filled);  // the line the reader took
        if (page.utf8) {
            DrawUtf8Text(160, y, page.choice_text[i], colour, 0);
            continue;
        }
        for (int32_t k = 0; 2 * k < page.choice_length[i]; ++k) {
            const char character[3] = {page.choice_text[i][2 * k], page.choice_text[i][2 * k + 1], 0};
            DrawText(160 + 16 * k, y, character, colour, 0);
        }
    }
}

void draw_history() {
    const ReaderState& r = story_state.reader;
    ClearScreen();
    SetBlendMode(BlendMode::none, 0);
    DrawImage(0, 0, r.backdrop, Transparency::opaque);
    SetBlendMode(BlendMode::alpha, 128);
    DrawBox(0, 0, 800, 600, MakeColour(0, 0, 0), BoxFill::filled);  // the scene stands darker
    SetBlendMode(BlendMode::none, 0);
    DrawImage(0, 540, story_state.story_background.window_picture, Transparency::keyed);
    const HistoryPage* page = history_page(r.history_back);
    if (page) {
        draw_page_text(page->cells);
        if (page->choice_count > 0) draw_history_choices(*page);
    }
    SetBlendMode(BlendMode::none, 0);
}

// The reader's input of this tick goes no further than the history.
void swallow_input(int32_t bar_mode_before) {
    story_state.bar_mode = bar_mode_before;
    story_state.story_input.last_click_ms = 0;  // nor does it count toward a double click
    spend_story_input();
}

}  // namespace

bool run_history_tick() {
    ReaderState& r = story_state.reader;
    StoryInput& in = story_state.story_input;
    if (story_state.timed_wait_active) return r.history_open;
    const bool at_menu = story_state.menu_open;
    // At a menu Up and Down move its highlight; the wheel and Page Up open the history there.
    const bool back = in.wheel > 0 || story_key_pressed(scan_page_up) ||
                      (story_key_pressed(scan_up) && (r.history_open || !at_menu)) ||
                      (in.pad_pressed & pad_left_shoulder);
    const bool forward = in.wheel < 0 || story_key_pressed(scan_page_down) ||
                         (story_key_pressed(scan_down) && (r.history_open || !at_menu)) ||
                         (in.pad_pressed & pad_right_shoulder);
    // A right click is undone here when the history takes it.
    const int32_t bar_mode_before = in.right_click ? (story_state.bar_mode == 2 ? 0 : 2) : story_state.bar_mode;
    if (!r.history_open) {
        if (!back || !reader_waits() || history_pages_kept() == 0) return false;
        swallow_input(bar_mode_before);
        open_history();
        draw_history();
        return true;
    }
    const bool close = in.left_click || in.pad_click || in.right_click || story_key_pressed(scan_x) ||
                       story_key_pressed(scan_backspace) || story_key_pressed(scan_z) ||
                       story_key_pressed(scan_space) || story_key_pressed(scan_enter);
    if (!close && back) {
        r.history_back = std::min(r.history_back + 1, history_pages_kept());
    } else if (!close && forward) {
        --r.history_back;
    }
    swallow_input(bar_mode_before);
    if (close || r.history_back < 1) {
        // Closed: the scene goes on from this tick, without the input that closed it.
        r.history_open = false;
        r.history_back = 0;
        return false;
    }
    draw_history();
    return true;
}

namespace {

int32_t revealed_characters() {
    int32_t count = 0;
    for (int32_t n = 0; n < page_character_count; ++n) {
        if (story_state.text_page.text_cells[2 * n].code != 0) ++count;
    }
    return count;
}

void step_auto_advance() {
    ReaderState& r = story_state.reader;
    StoryInput& in = story_state.story_input;
    if (!r.auto_advance) return;
    if (in.left_click || in.pad_click || story_key_pressed(scan_z) || story_key_pressed(scan_space) ||
        story_key_pressed(scan_enter)) {
        r.auto_advance = false;  // the reader takes over
        r.auto_timing = false;
        return;
    }
    // A menu waits for the reader's choice; a hidden window for the reader too.
    if (!story_state.click_wait || story_state.menu_open || story_state.bar_mode != 0 ||
        story_state.timed_wait_active) {
        r.auto_timing = false;
        return;
    }
    const int32_t now = GetTickMs();
    if (IsSoundFilePlaying()) {
        r.auto_timing = false;  // the wait starts when the page's voice or sound has ended
        return;
    }
    if (!r.auto_timing) {
        r.auto_timing = true;
        r.auto_from_ms = now;
        return;
    }
    const int64_t wait = static_cast<int64_t>(GetPlayerSetting(PlayerSetting::auto_delay_ms)) +
                         static_cast<int64_t>(GetPlayerSetting(PlayerSetting::auto_char_ms)) * revealed_characters();
    if (static_cast<int64_t>(now) - r.auto_from_ms >= wait) {
        in.pad_click = 1;  // goes on as the pad's button would, never part of a double click
        r.auto_timing = false;
    }
}

// Skipping: a page read before goes on at once; an unread page, a menu, the
// script's end or the reader's own click, key or button ends it.
void step_skip() {
    ReaderState& r = story_state.reader;
    StoryInput& in = story_state.story_input;
    if (!r.skip) return;
    if (in.left_click || in.pad_click || in.right_click || in.wheel != 0 || (in.pad_pressed & ~pad_x) ||
        any_story_key_pressed_but(scan_tab) || story_state.menu_open) {
        r.skip = false;
        return;
    }
    // The tick after going on still shows the wait that was left.
    if (r.skip_went_on) {
        r.skip_went_on = false;
        return;
    }
    if (!story_state.click_wait || story_state.bar_mode != 0) return;
    if (story_state.script_state.script_pos < story_state.script_state.script_length && current_page_read()) {
        in.pad_click = 1;
        r.skip_went_on = true;
    } else {
        r.skip = false;
    }
}

}  // namespace

void step_reader_modes() {
    ReaderState& r = story_state.reader;
    if (story_state.timed_wait_active) return;
    const int pressed = story_state.story_input.pad_pressed;
    if (story_key_pressed(scan_a) || (pressed & pad_y)) {
        r.auto_advance = !r.auto_advance;
        r.auto_timing = false;
    }
    const bool skip_toggled = story_key_pressed(scan_tab) || (pressed & pad_x);
    if (skip_toggled) {
        r.skip = !r.skip;
        r.skip_went_on = false;
    }
    step_auto_advance();
    if (!skip_toggled || r.skip) step_skip();
}

void draw_reader_mark() {
    const ReaderState& r = story_state.reader;
    if (!r.auto_advance && !r.skip) return;
    // A small plate in the top right corner with the mode's name.
    SetBlendMode(BlendMode::alpha, 128);
    DrawBox(736, 6, 794, 24, MakeColour(0, 0, 0), BoxFill::filled);
    SetBlendMode(BlendMode::none, 0);
    DrawText(742, 8, r.skip ? "SKIP" : "AUTO", MakeColour(255, 255, 255), 0);
}
