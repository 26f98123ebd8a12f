/*
 * Keeps the read pages as a sorted vector of 64-bit marks, loaded from the marks file at first use
 * and written back by keep_read_marks only when dirty. A page's mark hashes the loaded script's
 * path, a 0 byte, then the script bytes from the page's start to a given position. note_page_start
 * sets that start, and a new script load resets it to 0. note_page_read inserts at the lower_bound
 * so the vector stays ascending and unique, which the binary search in current_page_read and the
 * file format both rely on.
 */
#include "story/engine/read_marks.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "story/engine/script_loader.h"
#include "story/engine/story_state.h"

namespace {

constexpr uint8_t magic[4] = {'Q', 'R', 'M', '1'};
constexpr size_t header_size = 8;

uint64_t get_uint64(const uint8_t* p) {
    uint64_t v = 0;
    // Little-endian: byte 7 is shifted in first and ends up most significant.
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

void load_once() {
    ReaderState& r = story_state.reader;
    if (r.marks_loaded) return;
    r.marks_loaded = true;
    // One byte more than the largest valid file, so an oversized file reads past that size and
    // fails the exact size check in parse_read_marks.
    std::vector<uint8_t> bytes(header_size + 8 * max_read_marks + 1);
    const int got = ReadPlainFile(read_marks_path, bytes.data(), static_cast<int>(bytes.size()));
    if (got < 0) return;  // a first play: nothing read yet, which is no problem to report
    // On failure parse_read_marks has already cleared the marks.
    if (!parse_read_marks(bytes.data(), static_cast<size_t>(got), r.read_marks)) {
        LogMessage(LogCategory::save, "%s: damaged: nothing counts as read, and the file is replaced at the next write",
                   read_marks_path);
        // Marked dirty with no marks, so the next keep_read_marks overwrites the damaged file.
        r.marks_dirty = true;
    }
}

// The mark of the page from where it began to `pos`, in the script loaded now.
uint64_t page_mark(int32_t pos) {
    ReaderState& r = story_state.reader;
    if (r.page_loads != story_state.loaded_script.loads) {
        r.page_loads = story_state.loaded_script.loads;  // a new script: its page begins at its start
        r.page_start = 0;
    }
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto add = [&hash](uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (const char* p = loaded_script_path(); *p; ++p) add(static_cast<uint8_t>(*p));
    add(0);
    // min and max let pos fall before the page start as well: start 120, pos 80 hashes bytes 80 to
    // 119.
    const int32_t from = std::clamp(std::min(r.page_start, pos), 0, script_capacity);
    const int32_t to = std::clamp(std::max(r.page_start, pos), 0, script_capacity);
    for (int32_t i = from; i < to; ++i) add(story_state.script_state.script_text[i]);
    return hash;
}

}  // namespace

bool parse_read_marks(const uint8_t* bytes, size_t size, std::vector<uint64_t>& marks) {
    marks.clear();
    if (!bytes || size < header_size || std::memcmp(bytes, magic, sizeof magic) != 0) return false;
    const uint32_t count = static_cast<uint32_t>(bytes[4]) | (static_cast<uint32_t>(bytes[5]) << 8) |
                           (static_cast<uint32_t>(bytes[6]) << 16) | (static_cast<uint32_t>(bytes[7]) << 24);
    // The size must match exactly: a count of 3 needs 8 + 24 = 32 bytes.
    if (count > max_read_marks || size != header_size + 8 * static_cast<size_t>(count)) return false;
    marks.reserve(count);
    for (uint32_t k = 0; k < count; ++k) {
        const uint64_t mark = get_uint64(bytes + header_size + 8 * k);
        // A duplicate or a step down rejects the whole file.
        if (!marks.empty() && mark <= marks.back()) {
            marks.clear();
            return false;
        }
        marks.push_back(mark);
    }
    return true;
}

std::vector<uint8_t> format_read_marks(const std::vector<uint64_t>& marks) {
    // Marks past the bound are dropped, and the header counts only the ones written.
    const size_t count = std::min(marks.size(), max_read_marks);
    std::vector<uint8_t> bytes(header_size + 8 * count);
    std::memcpy(bytes.data(), magic, sizeof magic);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(count >> (8 * i));
    for (size_t k = 0; k < count; ++k) {
        for (int i = 0; i < 8; ++i) bytes[header_size + 8 * k + i] = static_cast<uint8_t>(marks[k] >> (8 * i));
    }
    return bytes;
}

bool current_page_read() {
    load_once();
    const std::vector<uint64_t>& marks = story_state.reader.read_marks;
    return std::binary_search(marks.begin(), marks.end(), page_mark(story_state.script_state.script_pos));
}

void note_page_read(int32_t pos) {
    if (story_state.replay.active) return;  // a fast run unseen reads nothing
    load_once();
    ReaderState& r = story_state.reader;
    const uint64_t mark = page_mark(pos);
    const auto at = std::lower_bound(r.read_marks.begin(), r.read_marks.end(), mark);
    if (at != r.read_marks.end() && *at == mark) return;
    if (r.read_marks.size() >= max_read_marks) return;  // full: a page past the bound stays unread
    r.read_marks.insert(at, mark);
    r.marks_dirty = true;
}

void note_page_start() {
    ReaderState& r = story_state.reader;
    r.page_start = story_state.script_state.script_pos;
    r.page_loads = story_state.loaded_script.loads;
}

void keep_read_marks() {
    ReaderState& r = story_state.reader;
    if (!r.marks_dirty) return;
    const std::vector<uint8_t> bytes = format_read_marks(r.read_marks);
    // A failed write leaves the flag set, so the next call tries again.
    if (WritePlainFile(read_marks_path, bytes.data(), static_cast<int>(bytes.size())) == 0) r.marks_dirty = false;
}
