#include "platform/folder_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/path_resolution.h"

namespace {

bool is_folder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string parent_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The nearest folder above `path` (or `path` itself) that exists.
std::string nearest_existing(std::string path) {
    while (!path.empty() && path != "/" && !exists(path)) path = parent_of(path);
    return path.empty() ? "/" : path;
}

// Usable when the folder exists and can be written, or when its nearest
// existing folder is a writable folder (everything below can be created).
bool can_use_folder(const std::string& folder, const FolderWritable& writable) {
    if (exists(folder)) return is_folder(folder) && writable(folder);
    const std::string base = nearest_existing(folder);
    return is_folder(base) && writable(base);
}

}  // namespace

std::string data_folder_problem(const std::string& folder) {
    if (!is_folder(folder)) {
        return "The data folder \"" + folder + "\" " + (exists(folder) ? "is not a folder." : "does not exist.") +
               "\nName the folder that holds the game's data with --data DIR.";
    }
    // The same lookup the game's files go through (any letter case).
    const std::string gra = resolve_game_path(join(folder, "gra"));
    const std::string gra_kpz = resolve_game_path(join(folder, "gra.kpz"));
    if (is_folder(gra) || is_file(gra_kpz)) return {};
    return "No game data in \"" + folder +
           "\": the folder holds neither \"gra\" nor \"gra.kpz\".\n"
           "Start the game in the folder that holds its data (the folders gra, sound, map "
           "and adv, or their .kpz archives), or name that folder with --data DIR. "
           "In the source tree, \"make data\" writes the sample data to build/data.";
}

bool folder_writable(const std::string& folder) {
    // Asked as the effective user, so a read-only mount or a folder owned by
    // someone else counts as not writable.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

SaveLocation choose_save_location(const std::string& data_folder, const char* xdg_data_home, const char* home,
                                  const FolderWritable& writable) {
    SaveLocation location;
    // "save" as the game finds it: an existing folder of any letter case.
    const std::string own = resolve_game_path(join(data_folder, "save"));
    if (exists(own) ? (is_folder(own) && writable(own)) : writable(data_folder)) {
        location.folder = own;
        location.in_data_folder = true;
        return location;
    }

    location.in_data_folder = false;
    std::string base;
    if (xdg_data_home && xdg_data_home[0] == '/') {
        base = xdg_data_home;
    } else if (home && home[0] != '\0') {
        base = join(home, ".local/share");
    } else {
        location.problem = "Nowhere to keep the save files: the data folder \"" + data_folder +
                           "\" cannot be written, and neither XDG_DATA_HOME nor HOME names a "
                           "folder to use instead.";
        return location;
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    location.folder = join(base, "quillondra/save");
    if (!can_use_folder(location.folder, writable)) {
        location.problem = "Nowhere to keep the save files: the data folder \"" + data_folder +
                           "\" cannot be written, and \"" + location.folder +
                           "\" cannot be created or written either.\n"
                           "Make one of them writable, or set XDG_DATA_HOME to a folder you can write.";
    }
    return location;
}

bool create_save_folder(const std::string& folder, std::string& error) {
    std::string partial;
    size_t start = 1;
    while (start <= folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        partial = folder.substr(0, end);
        start = end + 1;
        if (is_folder(partial)) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "The save folder \"" + partial + "\" cannot be created: " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

std::string screenshot_folder_for(const std::string& save_folder) {
    return join(parent_of(save_folder), "screenshots");
}
