// Walking an archive's folders.
#include "tools/kpz/archive_walk.h"

#include <set>

namespace {

// One folder on the walk's stack: its entries from the table, the index of the next one to visit,
// the path prefix ending in '/', and the names leading to it.
struct Frame {
    std::vector<ArchiveEntry> entries;
    size_t next = 0;
    std::string prefix;
    std::vector<std::string> names;
};

bool open_folder(const ArchiveIndex& index, uint64_t record, const std::string& shown, Frame& frame,
                 std::set<uint64_t>& seen_folders, std::vector<std::string>& problems) {
    ArchiveDirectory dir;
    if (!read_archive_directory(index, record, dir)) {
        problems.push_back(shown + ": its directory record lies outside the table");
        return false;
    }
    // The record is read before it is marked seen, so an out-of-range record is reported as such
    // and never enters the set. Marking stops a folder that lists an ancestor from looping
    // forever.
    if (!seen_folders.insert(record).second) {
        problems.push_back(shown + ": a folder reached a second time");
        return false;
    }
    frame.entries = archive_directory_entries(index, dir);
    // A short entry list is reported, but the function still returns true, so the entries that
    // could be read are walked.
    if (frame.entries.size() != dir.entry_count) problems.push_back(shown + ": its entries run past the table");
    return true;
}

}  // namespace

void walk_archive(const ArchiveIndex& index, std::vector<WalkedEntry>& entries, std::vector<std::string>& problems) {
    std::set<uint64_t> seen_folders;
    std::set<uint32_t> seen_entries;
    // Depth first with an explicit stack: each entry is listed before its folder's contents, which
    // are pushed on top and finished before the next sibling.
    std::vector<Frame> stack(1);
    if (!open_folder(index, 0, "(root)", stack.back(), seen_folders, problems)) return;
    while (!stack.empty()) {
        // Taken again on each pass because push_back below may move the frames.
        Frame& top = stack.back();
        if (top.next == top.entries.size()) {
            stack.pop_back();
            continue;
        }
        const ArchiveEntry e = top.entries[top.next++];
        const std::string stored = archive_entry_name(index, e);
        if (stored.empty()) {
            problems.push_back(top.prefix + "(entry at " + std::to_string(e.entry_offset) +
                               "): its name lies outside the table or is empty");
            continue;
        }
        const std::string name = archive_entry_search_name(index, e);
        if (name.empty()) {
            problems.push_back(top.prefix + stored + ": the game never finds this entry (its name record" +
                               " does not agree with itself)");
            continue;
        }
        // the stored name as a lookup would form it, up to its first zero
        ArchiveSearchName stored_form;
        // Converting to a C string stops at the form's first zero, so only the bytes up to it are
        // compared with the recorded search name.
        const bool agrees = make_archive_search_name(stored, stored_form) &&
                            std::string(reinterpret_cast<const char*>(stored_form.form.data())) == name;
        if (!agrees) {
            problems.push_back(top.prefix + stored + ": the game finds this entry as \"" + top.prefix + name +
                               "\"; it is named so here");
        }
        const std::string path = top.prefix + (agrees ? stored : name);
        // Entries are told apart by their table offset, so two folders sharing entries list them
        // only once.
        if (!seen_entries.insert(e.entry_offset).second) {
            problems.push_back(path + ": an entry reached a second time");
            continue;
        }
        std::vector<std::string> names = top.names;
        names.push_back(agrees ? stored : name);
        entries.push_back({path, e, names});
        if (e.is_directory()) {
            Frame frame;
            frame.prefix = path + "/";
            frame.names = std::move(names);
            if (open_folder(index, e.data_offset, path, frame, seen_folders, problems))
                stack.push_back(std::move(frame));
        }
    }
}
