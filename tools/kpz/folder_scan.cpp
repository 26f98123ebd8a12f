// Reading a folder tree for packing.
#include "tools/kpz/folder_scan.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

// The root is depth 0, so folders may nest 64 levels below it, and the 65th level fails.
constexpr int kMaxDepth = 64;

namespace fs = std::filesystem;

// The whole form array becomes the key, so names group together when their search forms are equal.
std::string search_key(const std::string& name) {
    ArchiveSearchName search;
    make_archive_search_name(name, search);
    return std::string(search.form.begin(), search.form.end());
}

void note_case_clashes(const PackEntry& folder, const std::string& shown, std::vector<std::string>& warnings) {
    std::map<std::pair<bool, std::string>, std::vector<std::string>> by_key;
    // Files and folders are grouped apart, keyed by whether the entry is a folder and by its
    // search form.
    for (const PackEntry& c : folder.children) by_key[{c.directory, search_key(c.name)}].push_back(c.name);
    for (auto& [key, names] : by_key) {
        if (names.size() < 2) continue;
        // Sorted bytewise, as write_archive sorts entries, so the first name is the one stored
        // first.
        std::sort(names.begin(), names.end());
        std::string line = shown + ": ";
        for (size_t i = 0; i < names.size(); ++i) line += (i ? ", " : "") + names[i];
        line += " differ only in letter case; the game finds only " + names.front();
        warnings.push_back(line);
    }
}

bool scan(const fs::path& folder, PackEntry& into, int depth, std::string& error, std::vector<std::string>& warnings) {
    if (depth > kMaxDepth) {
        error = folder.string() + ": folders nested more than 64 deep";
        return false;
    }
    std::error_code ec;
    // The error_code forms report failures instead of throwing. An error from increment ends the
    // loop and is caught after it.
    fs::directory_iterator it(folder, ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path path = it->path();
        struct stat st;
        // stat follows symbolic links, so a link is packed as the file or folder it points to.
        if (::stat(path.c_str(), &st) != 0) {
            error = path.string() + ": cannot be read";
            return false;
        }
        PackEntry entry;
        entry.name = path.filename().string();
        // st_mtim gives nanoseconds, which the stamp keeps down to 100 ns.
        entry.write_time = file_time_from_unix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        if (S_ISDIR(st.st_mode)) {
            entry.directory = true;
            if (!scan(path, entry, depth + 1, error, warnings)) return false;
        } else if (S_ISREG(st.st_mode)) {
            entry.source_path = path.string();
        } else {
            error = path.string() + ": neither a regular file nor a folder";
            return false;
        }
        into.children.push_back(std::move(entry));
    }
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    note_case_clashes(into, folder.string(), warnings);
    return true;
}

}  // namespace

bool scan_folder(const std::string& folder, PackEntry& root, std::string& error, std::vector<std::string>& warnings) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = folder + ": not a folder";
        return false;
    }
    // The root is reset and made a folder; its name stays empty and is not stored.
    root = PackEntry{};
    root.directory = true;
    return scan(folder, root, 0, error, warnings);
}
