// Fuzz target of the read-marks file: the input is the file's bytes. The game
// reads it at the first page it looks at, counts one page as read and writes
// the file back; what it wrote must read as sound marks, strictly ascending,
// with every mark the input held when it was a good file, and the new one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/platform.h"
#include "story/engine/read_marks.h"
#include "story/engine/story_state.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "read_marks: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start_platform(16, 12);
    fuzz::begin_run(size);
    fuzz::put_file("save/readmark.dat", data, size);
    story_state = StoryState{};

    std::vector<uint64_t> given;
    const bool good = parse_read_marks(data, size, given);
    if (!good && !given.empty()) broken("a damaged file gave marks");

    const bool read_before = current_page_read();
    note_page_read(0);
    if (!current_page_read()) broken("a page just read does not count as read");
    keep_read_marks();

    std::vector<uint8_t> back(8 + 8 * max_read_marks + 1);
    const int got = ReadPlainFile("save\\readmark.dat", back.data(), static_cast<int>(back.size()));
    std::vector<uint64_t> written;
    const bool changed = !read_before || !good;
    if (changed) {
        if (got < 0 || !parse_read_marks(back.data(), static_cast<size_t>(got), written)) {
            broken("the file written does not read back");
        }
        if (good && !std::includes(written.begin(), written.end(), given.begin(), given.end())) {
            broken("a mark of the file was lost");
        }
        if (written.size() > max_read_marks) broken("more marks than the bound");
    }
    if (format_read_marks(story_state.reader.read_marks).size() != 8 + 8 * story_state.reader.read_marks.size()) {
        broken("a record is not eight bytes");
    }
    return 0;
}
