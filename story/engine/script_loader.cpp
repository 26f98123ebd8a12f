/*
 * Turns script files into the script buffer, keeping only bytes outside line ends, "//" comments
 * and anything from a 0xFF byte on, and reads scene name files by similar rules. When a caller or
 * the log asks, the load also records each kept byte's file offset and each line's start in a
 * ScriptSource. The lookup and log functions search that record in story_state.loaded_script, so
 * they describe only the latest load. A leading byte-order mark makes a file UTF-8, and UTF-8
 * names are turned into code page 932 bytes.
 */
#include "story/engine/script_loader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "story/engine/script_state.h"
#include "story/engine/story_state.h"

namespace {

// After the buffer is full: reads on to find the first byte that would still
// have been kept (not a line end, not in a comment, not past an end marker).
void find_cut(DataFileHandle file, uint8_t last_kept, bool in_comment, ScriptSource& source) {
    // pending_slash is -1 when no slash waits, -2 when the buffer's last kept byte is a slash, or
    // the file offset of a lone slash read past the limit.
    int32_t pending_slash = (last_kept == '/' && !in_comment) ? -2 : -1;  // -2: the kept slash
    while (DataFileAtEnd(file) != 1) {
        const int c = ReadDataChar(file);
        if (c < 0 || c == 0xFF) break;
        const int32_t offset = source.bytes_read++;
        if (c == '\n') source.line_starts.push_back(offset + 1);
        if (c == '\n' || c == '\r') {
            in_comment = false;
            // A lone slash followed by a line end would have been kept, so the loop leaves and
            // that slash becomes the cut below.
            if (pending_slash >= 0) break;
            pending_slash = -1;
            continue;
        }
        if (in_comment) continue;
        if (c == '/') {
            // A waiting slash or the kept last slash pairs with this one into a comment, so
            // neither counts as a cut.
            if (pending_slash != -1) {
                in_comment = true;  // "//": a comment, nothing of it is kept
                pending_slash = -1;
                continue;
            }
            pending_slash = offset;
            continue;
        }
        // This byte would have been kept; a lone slash just before it comes first, so the slash is
        // the cut.
        source.cut_offset = pending_slash >= 0 ? pending_slash : offset;
        return;
    }
    if (pending_slash >= 0) source.cut_offset = pending_slash;
}

}  // namespace

void make_asset_path(const char* name, char (&path)[path_capacity]) {
    std::snprintf(path, sizeof path, "adv\\%s", name ? name : "");
    // The data-file layer refuses the file; the log says where the script named it.
    if (!DataPathStaysInside(path)) {
        log_script_problem(story_state.script_state.script_pos - 1,
                           "file name \"%s\" leads outside the data folder; it is not opened", name ? name : "");
    }
}

void source_line_column(const ScriptSource& source, int32_t offset, int32_t& line, int32_t& column) {
    const auto after = std::upper_bound(source.line_starts.begin(), source.line_starts.end(), offset);
    const auto index = after - source.line_starts.begin();
    line = index > 0 ? static_cast<int32_t>(index) : 1;
    column = offset - (index > 0 ? *(after - 1) : 0) + 1;
}

int32_t load_script_file(const char* path, ScriptSource* source) {
    LoadedScript& loaded = story_state.loaded_script;
    // The record is reset and the load counted even when the open below fails.
    loaded.path = path ? path : "";
    loaded.located = false;
    loaded.length = 0;
    ++loaded.loads;
    const DataFileHandle file = OpenDataFile(path, 0);
    if (file == DataFileHandle::none) return 0;
    // Where the kept bytes come from is recorded only when someone asks.
    const bool locate = LogEnabled() || loaded.keep_locations;
    // A caller's source is used first; otherwise loaded.source is filled only when locating, and
    // nothing is recorded when map stays null.
    ScriptSource* map = source ? source : (locate ? &loaded.source : nullptr);
    if (map) {
        *map = ScriptSource{};
        map->opened = true;
        map->line_starts.push_back(0);
    }
    uint8_t* text = story_state.script_state.script_text;
    int32_t n = 0;
    bool in_comment = false;
    // A file that begins with UTF-8's byte-order mark is UTF-8, and the mark
    // is not kept; any other file is Shift-JIS, read from its first byte.
    int pending[3] = {-1, -1, -1};
    int pending_count = 0;
    // Up to three bytes are read ahead to test for the mark; when they are not the mark, the loop
    // below takes them first as ordinary bytes.
    while (pending_count < 3 && DataFileAtEnd(file) != 1) {
        const int c = ReadDataChar(file);
        if (c < 0) break;
        pending[pending_count++] = c;
    }
    const bool utf8 = pending_count == 3 && pending[0] == 0xEF && pending[1] == 0xBB && pending[2] == 0xBF;
    story_state.script_state.utf8 = utf8;
    int pending_next = 0;
    if (utf8) {
        pending_next = 3;
        // The mark counts in bytes_read so recorded offsets stay offsets in the file.
        if (map) map->bytes_read = 3;
    }
    if (map) map->utf8 = utf8;
    // A script that would keep more bytes is cut at 49,999 so its end marker fits.
    while (n < script_max_length) {
        int c = -1;
        if (pending_next < pending_count) {
            c = pending[pending_next++];
        } else {
            if (DataFileAtEnd(file) == 1) break;
            c = ReadDataChar(file);
        }
        if (c < 0) break;
        int32_t offset = 0;
        if (map) {
            offset = map->bytes_read++;
            if (c == '\n') map->line_starts.push_back(offset + 1);
        }
        text[n] = static_cast<uint8_t>(c);
        // text[n - 1] is always the last kept byte, because dropped bytes are written at n without
        // moving it. Example: "a//b" keeps "a" and "/" (n = 2); the second slash zeroes both slash
        // slots, sets n back to 1 and drops the slash's recorded offset.
        if (n > 0 && text[n - 1] == '/' && c == '/') {
            // The next byte overwrites the first slash.
            text[n - 1] = 0;
            text[n] = 0;
            in_comment = true;
            n -= 1;
            if (map) map->kept_offsets.pop_back();
        } else if (c == '\n' || c == '\r') {
            in_comment = false;
            text[n] = 0;
        } else if (c == 0xFF) {
            text[n] = 0;
            break;
        } else if (in_comment) {
            text[n] = 0;
        } else {
            ++n;
            if (map) map->kept_offsets.push_back(offset);
        }
    }
    // Only a full buffer is searched for a cut; the last kept byte is passed so a trailing slash
    // can pair with one read after the limit.
    if (map && n == script_max_length) find_cut(file, text[n - 1], in_comment, *map);
    text[n] = 0;
    CloseDataFile(file);
    if (map && map->cut_offset >= 0 && LogEnabled()) {
        int32_t line = 0;
        int32_t column = 0;
        source_line_column(*map, map->cut_offset, line, column);
        LogMessage(LogCategory::script, "%s:%d:%d: the script keeps more than %d bytes; the loader cuts it here", path,
                   line, column, script_max_length);
    }
    if (locate) {
        // A caller's own source is copied into loaded.source so the log lookups see it too.
        if (map != &loaded.source) loaded.source = *map;
        loaded.located = true;
        loaded.length = n;
    }
    return n;
}

void keep_script_locations(bool on) { story_state.loaded_script.keep_locations = on; }

int32_t loaded_script_line_position(int32_t line) {
    const LoadedScript& loaded = story_state.loaded_script;
    if (!loaded.located) return -1;
    const std::vector<int32_t>& starts = loaded.source.line_starts;
    // Out-of-range lines: below 1 gives 0, past the last recorded line start gives the kept
    // length.
    if (line < 1 || static_cast<size_t>(line) > starts.size()) return line < 1 ? 0 : loaded.length;
    const int32_t offset = starts[static_cast<size_t>(line) - 1];
    const std::vector<int32_t>& kept = loaded.source.kept_offsets;
    const auto at = std::lower_bound(kept.begin(), kept.end(), offset);
    return std::min(static_cast<int32_t>(at - kept.begin()), loaded.length);
}

const char* loaded_script_path() { return story_state.loaded_script.path.c_str(); }

bool loaded_script_line_column(int32_t index, int32_t& line, int32_t& column) {
    if (!story_state.loaded_script.located || index < 0 || index >= story_state.loaded_script.length ||
        index >= static_cast<int32_t>(story_state.loaded_script.source.kept_offsets.size())) {
        return false;
    }
    source_line_column(story_state.loaded_script.source,
                       story_state.loaded_script.source.kept_offsets[static_cast<size_t>(index)], line, column);
    return true;
}

void log_script_problem(int32_t index, const char* format, ...) {
    if (!LogEnabled()) return;
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    int32_t line = 0;
    int32_t column = 0;
    if (loaded_script_line_column(index, line, column)) {
        LogMessage(LogCategory::script, "%s:%d:%d: %s", loaded_script_path(), line, column, message);
    } else {
        LogMessage(LogCategory::script, "%s: %s (byte %d)", loaded_script_path(), message, index);
    }
}

AssetName read_name_file(const char* path, NameFileReport* report) {
    AssetName name{};
    const DataFileHandle file = OpenDataFile(path, 0);
    if (file == DataFileHandle::none) return name;
    // The report is filled only once the file opens; a failed open leaves it as the caller passed
    // it.
    if (report) *report = NameFileReport{true};
    bool after_line_end = false;
    // As for scripts, a name file that begins with the byte-order mark is UTF-8.
    int pending[3] = {-1, -1, -1};
    int pending_count = 0;
    while (pending_count < 3 && DataFileAtEnd(file) != 1) {
        const int c = ReadDataChar(file);
        if (c < 0) break;
        pending[pending_count++] = c;
    }
    const bool utf8 = pending_count == 3 && pending[0] == 0xEF && pending[1] == 0xBB && pending[2] == 0xBF;
    if (report) report->utf8 = utf8;
    int pending_next = utf8 ? 3 : 0;
    // i is the file offset, so 100 bytes are read after a mark, and end_marker includes the mark's
    // 3 bytes.
    for (int i = utf8 ? 3 : 0; i < 100 + (utf8 ? 3 : 0); ++i) {
        int c = -1;
        if (pending_next < pending_count) {
            c = pending[pending_next++];
        } else {
            if (DataFileAtEnd(file) == 1) break;
            c = ReadDataChar(file);
        }
        if (c < 0) break;
        if (c == 0xFF) {
            if (report) report->end_marker = i;
            break;
        }
        if (c == '\r' || c == '\n') {
            // A line end does not end the name; later bytes are still kept but flagged.
            after_line_end = true;
            continue;
        }
        if (name.length < path_capacity - 1) {
            name.text[name.length++] = static_cast<char>(c);
        } else if (report) {
            ++report->dropped;
        }
        if (report && after_line_end) report->text_after_line_end = true;
    }
    // unread_bytes is set only without an end marker, and only when the look-ahead or the file
    // still holds bytes.
    if (report && report->end_marker < 0 && (pending_next < pending_count || DataFileAtEnd(file) != 1)) {
        report->unread_bytes = true;
    }
    CloseDataFile(file);
    // The 99-byte cut happens before conversion, so it counts UTF-8 bytes.
    if (utf8) name = cp932_name(name);
    return name;
}

AssetName cp932_name(const AssetName& utf8_name) {
    AssetName out{};
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8_name.text);
    for (int32_t i = 0; i < utf8_name.length;) {
        char32_t code = 0;
        // Each step decodes one UTF-8 character and encodes it as one or two code page 932 bytes.
        const int length = DecodeCharacter(TextEncoding::utf8, bytes + i, utf8_name.length - i, &code);
        uint8_t encoded[2] = {};
        const int count = EncodeCp932Character(code, encoded);
        // A decoding failure, a character code page 932 lacks, or a U+FFFD taken from a single
        // byte (a real U+FFFD takes three UTF-8 bytes) returns the whole name unchanged.
        if (length <= 0 || count == 0 || (code == 0xFFFD && length == 1)) return utf8_name;  // kept as written
        for (int k = 0; k < count && out.length < path_capacity - 1; ++k) {
            out.text[out.length++] = static_cast<char>(encoded[k]);
        }
        i += length;
    }
    return out;
}
