#include "story/engine/interpreter.h"

#include <limits>

#include "story/engine/command_handlers.h"
#include "platform/platform.h"
#include "story/engine/keyword_table.h"
#include "story/engine/page_history.h"
#include "story/engine/page_progress.h"
#include "story/engine/read_marks.h"
#include "story/engine/script_loader.h"
#include "story/engine/script_state.h"
#include "story/engine/story_state.h"
#include "story/engine/text_reveal.h"

namespace {

bool at_command_marker(int32_t pos) { return script_byte(pos) == '@' && script_byte(pos + 1) == '@'; }

// For the diagnostics log: a "@@" at `marker` that no keyword follows.
void log_unknown_command(int32_t marker) {
    char word[17] = {};
    for (int32_t i = 0; i < 16 && is_keyword_byte(script_byte(marker + 2 + i)); ++i) {
        word[i] = static_cast<char>(script_byte(marker + 2 + i));
    }
    int32_t line = 0;
    int32_t column = 0;
    if (loaded_script_line_column(marker, line, column)) {
        LogMessage(LogCategory::script, "%s:%d:%d: \"@@%s\" is no command; it is shown as text", loaded_script_path(),
                   line, column, word);
    } else {
        LogMessage(LogCategory::script, "%s: \"@@%s\" at byte %d is no command; it is shown as text",
                   loaded_script_path(), word, marker);
    }
}

// Runs the commands that start at script_pos ("@@" is there) until the text
// goes on or the step ends. Returns false once the call's budget is spent.
bool run_command_loop(ScriptStep& step, int32_t& rounds_left) {
    int32_t& pos = story_state.script_state.script_pos;
    do {
        if (rounds_left <= 0 || step.jumps_left <= 0 || step.loads_left <= 0) return false;
        --rounds_left;
        step.command_start = pos;
        pos += 2;
        // Every keyword is tested once, in table order, at the position the
        // commands before it left: a later keyword written right after a
        // command (without "@@") runs in the same pass.
        bool known = false;
        for (const KeywordEntry& entry : keyword_table()) {
            if (keyword_at(entry.keyword, pos)) {
                pos += entry.skip;
                entry.run(step, entry.param);
                known = true;
            }
        }
        if (!known && script_byte(pos) != '*' && script_byte(pos) != '}' && LogEnabled()) {
            log_unknown_command(step.command_start);
        }
        if (script_byte(pos) == '*') {
            ++pos;
            goto_label(step);
            step.kind = StepKind::instant;
        }
        if (script_byte(pos) == '}') {
            ++pos;
            step.kind = StepKind::instant;
        }
    } while (at_command_marker(pos) && step.kind != StepKind::ends_step);
    return true;
}

void reveal_or_wait(const ScriptStep& step) {
    TextPage& page = story_state.text_page;
    if (step.kind == StepKind::instant && page.text_delay <= 0) {
        reveal_next_character();
    } else if (page.text_delay > std::numeric_limits<int32_t>::min()) {
        page.text_delay -= 1;
    }
}

void wait_for_reader(const ScriptStep& step) {
    if (story_state.bar_mode == 0 && !step.fast_forward &&
        story_state.script_state.script_pos < story_state.script_state.script_length && advance_input()) {
        keep_history_page();
        note_page_read(story_state.script_state.script_pos);
        clear_text_page();
        story_state.text_page.text_cursor = 0;
        note_page_completed();
        note_page_start();
    }
    story_state.click_wait = true;
}

}  // namespace

bool advance_input() { return story_state.story_input.left_click != 0 || story_state.story_input.pad_click != 0; }

void run_script() {
    ScriptStep step;
    step.fast_forward = story_state.story_input.double_click != 0 && story_state.bar_mode == 0;
    step.jumps_left = max_jumps_per_call;
    step.loads_left = max_script_loads_per_call;
    int32_t rounds_left = max_command_rounds_per_call;
    for (int32_t steps = 0; steps < max_steps_per_call; ++steps) {
        // Each step starts as instant, so repeated steps under fast-forward
        // keep revealing after a command that used its turn ("ls").
        step.kind = StepKind::instant;
        if (story_state.text_page.text_cursor >= page_limit(story_state.text_page.font_size) ||
            story_state.script_state.script_pos >= story_state.script_state.script_length) {
            wait_for_reader(step);
            return;
        }
        story_state.click_wait = false;
        if (at_command_marker(story_state.script_state.script_pos) && !run_command_loop(step, rounds_left)) {
            return;  // budget spent: the next tick goes on from here
        }
        reveal_or_wait(step);
        if (step.call_over || !step.fast_forward) return;
    }
}
