// Labels: "*" + name + one byte, searched for in the script buffer at each jump.
#include <cstring>

#include "platform/platform.h"
#include "story/engine/command_handlers.h"
#include "story/engine/script_loader.h"
#include "story/engine/script_state.h"
#include "story/engine/story_state.h"

namespace {

constexpr int32_t label_name_limit = 100;

// For the diagnostics log: a jump whose label does not exist.
void log_missing_label(int32_t name_start, int32_t length) {
    char name[label_name_limit + 1] = {};
    for (int32_t k = 0; k < length; ++k) name[k] = static_cast<char>(script_byte(name_start + k));
    int32_t line = 0;
    int32_t column = 0;
    if (loaded_script_line_column(name_start, line, column)) {
        LogMessage(LogCategory::script, "%s:%d:%d: no label \"%s\"; the name is shown as text", loaded_script_path(),
                   line, column, name);
    } else {
        LogMessage(LogCategory::script, "%s: no label \"%s\" (byte %d); the name is shown as text",
                   loaded_script_path(), name, name_start);
    }
}

}  // namespace

void goto_label(ScriptStep& step) {
    int32_t& pos = story_state.script_state.script_pos;
    --step.jumps_left;
    const int32_t name_start = pos;
    int32_t length = 0;
    while (length < label_name_limit && name_start + length < script_capacity &&
           script_byte(name_start + length) != ';') {
        ++length;
    }
    // The search covers the whole buffer (a label left behind by a longer,
    // earlier script counts), from index 1, and compares only as many bytes as
    // the name has: a label whose name begins with the searched one matches.
    const uint8_t* text = story_state.script_state.script_text;
    for (int32_t j = 1; j < script_capacity;) {
        const void* star = std::memchr(text + j, '*', static_cast<size_t>(script_capacity - j));
        if (!star) break;
        j = static_cast<int32_t>(static_cast<const uint8_t*>(star) - text);
        int32_t k = 0;
        while (k < length && script_byte(j + 1 + k) == script_byte(name_start + k)) ++k;
        if (k == length && j + 1 + length <= script_capacity) {
            pos = j + length + 2;
            return;
        }
        ++j;
    }
    pos = name_start;  // no such label: the name is read on as text
    if (LogEnabled()) log_missing_label(name_start, length);
}

void go_to_label(ScriptStep& step, int32_t) {
    goto_label(step);
    step.kind = StepKind::instant;
}
