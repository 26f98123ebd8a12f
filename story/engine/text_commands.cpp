// The commands that shape the text page and show or hide the window.
#include "story/engine/command_handlers.h"
#include "story/engine/script_readers.h"
#include "story/engine/script_state.h"
#include "story/engine/story_state.h"

void new_line(ScriptStep& step, int32_t) {
    const int32_t length = line_length(story_state.text_page.font_size);
    // Right at a line start this leaves a whole empty line.
    story_state.text_page.text_cursor += length - story_state.text_page.text_cursor % length;
    step.kind = StepKind::instant;
}

void start_new_page(ScriptStep& step, int32_t font_size) {
    // 500 lies beyond every page limit: the next step waits for the reader,
    // who then gets a fresh page at the new size.
    story_state.text_page.font_size = font_size;
    story_state.text_page.text_cursor = 500;
    story_state.click_wait = true;
    step.kind = StepKind::ends_step;
    step.fast_forward = false;
}

void set_text_speed(ScriptStep& step, int32_t) {
    story_state.text_page.text_speed = read_number();
    step.kind = StepKind::instant;
}

void set_text_colour(ScriptStep& step, int32_t) {
    story_state.text_page.text_red = read_number();
    story_state.text_page.text_green = read_number();
    story_state.text_page.text_blue = read_number();
    step.kind = StepKind::instant;
}

void set_bar_mode(ScriptStep& step, int32_t mode) {
    story_state.bar_mode = mode;
    step.kind = StepKind::instant;
}
