#include "platform/save_moves.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/folder_checks.h"
#include "platform/path_resolution.h"
#include "platform/port_settings.h"
#include "platform/regular_files.h"

namespace {

bool is_regular_file(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string parent_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Save files are a few bytes and screenshots a few hundred kilobytes; a file
// past this is no save of ours and is left alone.
constexpr long kMaxMovedBytes = 64L << 20;

bool read_bytes(const std::string& path, std::string& bytes) {
    int error = 0;
    bool not_a_file = false;
    FILE* f = open_regular_file(path, error, not_a_file);
    if (!f) return false;
    bytes.clear();
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0 && bytes.size() <= kMaxMovedBytes) {
        bytes.append(buffer, got);
    }
    const bool ok = std::ferror(f) == 0 && bytes.size() <= kMaxMovedBytes;
    std::fclose(f);
    return ok;
}

// Moves one file; a line for the log.
std::string move_file(const std::string& from, const std::string& to) {
    if (exists(to)) return "kept " + from + ": " + to + " is there already";
    std::string error;
    if (!create_save_folder(parent_of(to), error)) return "not moved " + from + ": " + error;
    if (::rename(from.c_str(), to.c_str()) == 0) return "moved " + from + " to " + to;
    // another file system, or an old folder that cannot be changed: a whole
    // copy first, then the old file goes if it can
    std::string bytes;
    if (!read_bytes(from, bytes)) return "not moved " + from + ": it cannot be read";
    if (!write_text_file_atomically(to, bytes, error)) return "not moved " + from + ": " + error;
    if (::unlink(from.c_str()) != 0)
        return "copied " + from + " to " + to + " (the old file stays: " + std::strerror(errno) + ")";
    return "moved " + from + " to " + to;
}

// The folder's regular files whose names pass `wanted`.
template <typename Wanted>
std::vector<std::string> files_in(const std::string& folder, Wanted wanted) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (wanted(name) && is_regular_file(folder + "/" + name)) names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::vector<std::string> move_old_saves(const std::string& old_save_folder, const std::string& new_save_folder,
                                        const std::string& new_screenshot_folder) {
    std::vector<std::string> lines;
    if (old_save_folder.empty() || old_save_folder == new_save_folder) return lines;
    // the names the game writes, found as the game finds them (any letter case)
    const std::vector<std::string> saves = files_in(old_save_folder, [](const std::string& name) {
        const std::string folded = lower(name);
        return folded == "setting.dat" || folded == "save00.dat" || folded == "hiscore.dat";
    });
    for (const std::string& name : saves) {
        const std::string canonical = lower(name) == "hiscore.dat" ? "HiScore.dat" : lower(name);
        // an existing file in the new place, in any letter case, is the one the game reads
        lines.push_back(move_file(old_save_folder + "/" + name, resolve_in_folder(new_save_folder, canonical)));
    }
    const std::string old_shots = parent_of(old_save_folder) + "/screenshots";
    if (old_shots != new_screenshot_folder) {
        const std::vector<std::string> shots = files_in(old_shots, [](const std::string& name) {
            return name.rfind("quillondra-", 0) == 0 && name.size() > 4 &&
                   lower(name.substr(name.size() - 4)) == ".png";
        });
        for (const std::string& name : shots) {
            lines.push_back(move_file(old_shots + "/" + name, new_screenshot_folder + "/" + name));
        }
        ::rmdir(old_shots.c_str());  // only when empty
    }
    ::rmdir(old_save_folder.c_str());  // only when empty
    return lines;
}
