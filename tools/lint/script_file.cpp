/*
 * Connects a lint ScriptFile to the game's single script buffer. load_script runs the game's
 * loader, which fills that buffer, and copies the kept bytes out. activate_script copies them back
 * in before a walk reads them. Because both write the same shared buffer, any load replaces
 * whatever script was active.
 */
#include "tools/lint/script_file.h"

#include <cstring>

#include "story/engine/script_state.h"
#include "story/engine/story_state.h"

// Turns a kept-byte index into a source offset through kept_offsets. An index past the end uses
// the last kept offset; a negative index, or an empty table, uses offset 0.
void ScriptFile::locate(int32_t index, int32_t& line, int32_t& column) const {
    int32_t offset = 0;
    if (index >= 0 && index < static_cast<int32_t>(source.kept_offsets.size())) {
        offset = source.kept_offsets[static_cast<size_t>(index)];
    } else if (!source.kept_offsets.empty() && index >= 0) {
        offset = source.kept_offsets.back();
    }
    source_line_column(source, offset, line, column);
}

ScriptFile load_script(const std::string& path) {
    ScriptFile script;
    script.path = path;
    clear_script_text();
    const int32_t length = load_script_file(path.c_str(), &script.source);
    script.opened = script.source.opened;
    script.text.assign(story_state.script_state.script_text, story_state.script_state.script_text + length);
    return script;
}

void activate_script(const ScriptFile& script) {
    clear_script_text();
    if (!script.text.empty()) std::memcpy(story_state.script_state.script_text, script.text.data(), script.text.size());
    story_state.script_state.script_length = script.length();
    story_state.script_state.script_pos = 0;
    story_state.script_state.utf8 = script.source.utf8;
}
