// Waits, the loading of further scripts and the end of a scene.
#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "story/engine/command_handlers.h"
#include "story/engine/script_loader.h"
#include "story/engine/script_readers.h"
#include "story/engine/script_state.h"
#include "story/engine/read_marks.h"
#include "story/engine/story_state.h"

void timed_wait(ScriptStep& step, int32_t) {
    step.kind = StepKind::ends_step;
    step.fast_forward = false;
    if (story_state.replay.active) {
        // The fast run waits for nothing.
        read_number();
        story_state.timed_wait_start = 0;
        story_state.timed_wait_active = false;
        return;
    }
    story_state.timed_wait_active = true;
    if (story_state.timed_wait_start == 0) story_state.timed_wait_start = GetTickMs();
    // The counter has 31 bits; the difference is taken within them.
    int32_t elapsed = static_cast<int32_t>(
        (static_cast<uint32_t>(GetTickMs()) - static_cast<uint32_t>(story_state.timed_wait_start)) & 0x7FFFFFFFu);
    if (story_state.reader.skip)
        elapsed = std::min(elapsed, INT32_MAX / 8) * 8;  // skipping runs waits eight times as fast
    const int32_t wait_ms = read_number();
    if (wait_ms < elapsed) {
        story_state.timed_wait_start = 0;
        story_state.timed_wait_active = false;
    } else {
        story_state.script_state.script_pos = step.command_start;  // again at the next step
    }
}

void pause_for_reader(ScriptStep& step, int32_t) {
    story_state.click_wait = true;
    if (advance_input()) {
        note_page_read(step.command_start);
        story_state.click_wait = false;
    } else {
        story_state.script_state.script_pos = step.command_start;
    }
    step.kind = StepKind::ends_step;
    step.fast_forward = false;
}

void load_next_script(ScriptStep& step, int32_t) {
    --step.loads_left;
    const AssetName name = read_name();
    char path[path_capacity];
    make_asset_path(name.text, path);
    // The new script overwrites the buffer from the start; a longer remainder
    // of the old one stays behind its end.
    const int32_t length = load_script_file(path);
    story_state.script_state.script_pos = 0;
    story_state.script_state.script_length = length;
    step.kind = StepKind::uses_turn;
}

void replace_script(ScriptStep& step, int32_t) {
    --step.loads_left;
    const AssetName name = read_name();
    char path[path_capacity];
    make_asset_path(name.text, path);
    clear_script_text();
    story_state.script_state.script_length = load_script_file(path);
    story_state.script_state.script_pos = 0;
    step.kind = StepKind::instant;
}

void end_scene(ScriptStep& step, int32_t) {
    if (story_state.replay.active) {
        // The fast run stops on the page before the end, which stays to be read.
        story_state.script_state.script_pos = step.command_start;
        story_state.replay.stopped_at_end = true;
        step.kind = StepKind::ends_step;
        step.call_over = true;
        return;
    }
    finish_scene();
    step.kind = StepKind::ends_step;
    step.call_over = true;
}
