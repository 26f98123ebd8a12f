// The story's part of the state log: the scene, its revealed page as UTF-8
// text, the character slots and the background as the scene shows them, the
// pictures the story holds, and the script variables.
#include <iconv.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "json_text.h"
#include "platform/text_encoding.h"
#include "state_log.h"
#include "story/engine/page_history.h"
#include "story/engine/scene_records.h"
#include "story/engine/script_state.h"
#include "story/engine/script_variables.h"
#include "story/engine/story_pictures.h"
#include "story/engine/story_start.h"
#include "story/engine/story_state.h"

namespace {

// One shown character (one or two Shift-JIS bytes, code page 932) as UTF-8;
// bytes that form no character become U+FFFD.
void append_cp932_character(std::string& out, const char* bytes, size_t count) {
    static const iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter != reinterpret_cast<iconv_t>(-1)) {
        char buffer[16];
        char* in = const_cast<char*>(bytes);
        size_t in_left = count;
        char* to = buffer;
        size_t to_left = sizeof buffer;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &in, &in_left, &to, &to_left) != static_cast<size_t>(-1) && in_left == 0) {
            out.append(buffer, static_cast<size_t>(to - buffer));
            return;
        }
        // Keep what converted before the bad byte, then mark it.
        out.append(buffer, static_cast<size_t>(to - buffer));
        out += "\xEF\xBF\xBD";
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += "\xEF\xBF\xBD";
        }
    }
}

// A page of cells as lines of text, laid out as the window draws it; lines
// are joined by "\n" and empty characters are left out. A place that holds a
// character code page 932 lacks (from a UTF-8 script) gives its characters.
std::string page_text(const TextCell* cells) {
    std::vector<std::string> lines;
    for (int32_t n = 0; n < page_character_count; ++n) {
        const TextCell& first = cells[2 * n];
        if (first.code == 0) continue;
        const size_t line = static_cast<size_t>(n / characters_per_line(first.size));
        if (lines.size() <= line) lines.resize(line + 1);
        if (first.code == outside_cp932 || cells[2 * n + 1].code == outside_cp932) {
            for (int32_t k = 2 * n; k <= 2 * n + 1; ++k) {
                if (cells[k].unicode != 0) append_utf8(lines[line], cells[k].unicode);
            }
            continue;
        }
        const char bytes[2] = {static_cast<char>(first.code), static_cast<char>(cells[2 * n + 1].code)};
        append_cp932_character(lines[line], bytes, bytes[1] == 0 ? 1 : 2);
    }
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    return text;
}

// An asset path (Shift-JIS bytes, backslashes as stored) as a JSON string in
// UTF-8, or null when it is empty.
void append_path(std::string& out, const char* path) {
    if (path[0] == 0) {
        out += "null";
        return;
    }
    std::string text;
    for (size_t i = 0; path[i] != 0;) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        const bool pair = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && path[i + 1] != 0;
        append_cp932_character(text, path + i, pair ? 2 : 1);
        i += pair ? 2 : 1;
    }
    json_append_string(out, text);
}

// A float as the shortest JSON number that reads back as the same float.
void json_float_field(std::string& out, const char* name, float value) {
    json_key(out, name);
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// The six character slots and the background picture as the scene shows them.
void append_scene_pictures(std::string& out) {
    json_key(out, "story_slots");
    out += "[";
    for (int32_t k = 0; k < character_slot_count; ++k) {
        const CharacterSlot& slot = story_state.character_slots[k];
        if (k) out += ",";
        out += "{";
        json_int_field(out, "slot", k);
        json_key(out, "path");
        append_path(out, slot.picture_path);
        json_int_field(out, "alpha", slot.alpha);
        json_float_field(out, "x", slot.x);
        json_float_field(out, "y", slot.y);
        out += "}";
    }
    out += "]";
    json_key(out, "story_background");
    append_path(out, story_state.story_background.bg_path[0] != 0 ? story_state.story_background.bg_picture_path : "");
    json_int_field(out, "story_pictures", story_pictures_held());
}

// The reader's conveniences: the history with the page it shows, auto-advance,
// skip and the key highlight at a menu.
void append_reader_state(std::string& out) {
    const ReaderState& r = story_state.reader;
    json_key(out, "reader");
    out += "{";
    json_int_field(out, "history", r.history_open ? 1 : 0);
    json_int_field(out, "history_back", r.history_open ? r.history_back : 0);
    json_key(out, "history_text");
    const HistoryPage* shown = r.history_open ? history_page(r.history_back) : nullptr;
    json_append_string(out, shown ? page_text(shown->cells) : std::string());
    json_int_field(out, "auto", r.auto_advance ? 1 : 0);
    json_int_field(out, "skip", r.skip ? 1 : 0);
    json_int_field(out, "choice", r.choice);
    out += "}";
}

void append_variables(std::string& out, const char* key, const int32_t* values) {
    json_key(out, key);
    out += "{";
    for (int32_t i = 0; i < script_variable_count; ++i) {
        if (values[i] != 0) json_int_field(out, std::to_string(i).c_str(), values[i]);
    }
    out += "}";
}

}  // namespace

void append_story_state(std::string& out) {
    json_key(out, "story");
    out += "{";
    json_int_field(out, "number", story_state.story_number);
    json_key(out, "replay");
    out += story_state.gallery_replay ? "true" : "false";
    json_int_field(out, "result", story_state.script_state.story_result);
    json_int_field(out, "pos", story_state.script_state.script_pos);
    json_int_field(out, "length", story_state.script_state.script_length);
    json_int_field(out, "cursor", story_state.text_page.text_cursor);
    json_int_field(out, "font_size", story_state.text_page.font_size);
    json_int_field(out, "bar_mode", story_state.bar_mode);
    json_int_field(out, "click_wait", story_state.click_wait ? 1 : 0);
    json_int_field(out, "brightness", story_state.screen_effects.screen_brightness);
    json_key(out, "text");
    json_append_string(out, page_text(story_state.text_page.text_cells));
    out += "}";
    append_scene_pictures(out);
    append_reader_state(out);
}

void append_script_variables(std::string& out) {
    append_variables(out, "script_flags", story_state.script_flags);
    append_variables(out, "script_data", story_state.script_data);
}
