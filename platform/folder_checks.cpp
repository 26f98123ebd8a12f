/*
 * Start-up checks for the windowed game's folders: whether the data folder holds the game's data,
 * where save files and screenshots go, whether the data is an installed copy, and whether the
 * --scene and --stage numbers exist in the data. Game paths go through resolve_game_path, so
 * letter case does not matter. The writability test is passed in as a FolderWritable, with
 * folder_writable as the default. Only create_save_folder creates anything on disk.
 */
#include "platform/folder_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/archive_files.h"
#include "platform/data_files.h"
#include "platform/path_resolution.h"
#include "platform/platform.h"

namespace {

// stat follows links, so a link to a folder counts as a folder.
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
    // lstat does not follow links, so a dangling link still counts as something that exists.
    return ::lstat(path.c_str(), &st) == 0;
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    // join("/", "x") gives "/x", and join("a", "b") gives "a/b".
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
    // For "/home/u/.local/share/quillondra/save" when only "/home/u" exists, this returns
    // "/home/u"; an empty path gives "/".
    return path.empty() ? "/" : path;
}

// Usable when the folder exists and can be written, or when its nearest
// existing folder is a writable folder (everything below can be created).
bool can_use_folder(const std::string& folder, const FolderWritable& writable) {
    // An existing path that is not a folder is unusable even when its parent can be written.
    if (exists(folder)) return is_folder(folder) && writable(folder);
    const std::string base = nearest_existing(folder);
    return is_folder(base) && writable(base);
}

}  // namespace

std::string data_folder_problem(const std::string& folder) {
    // A data folder that is not there or not a folder is reported before any game file is looked
    // for.
    if (!is_folder(folder)) {
        return "The data folder \"" + folder + "\" " + (exists(folder) ? "is not a folder." : "does not exist.") +
               "\nName the folder that holds the game's data with --data DIR.";
    }
    // The same lookup the game's files go through (any letter case).
    const std::string gra = resolve_game_path(join(folder, "gra"));
    const std::string gra_kpz = resolve_game_path(join(folder, "gra.kpz"));
    // Either form is enough: a loose "gra" folder or the "gra.kpz" archive.
    if (is_folder(gra) || is_file(gra_kpz)) return {};
    return "No game data in \"" + folder +
           "\": the folder holds neither \"gra\" nor \"gra.kpz\".\n"
           "Start the game in the folder that holds its data (the folders gra, sound, map "
           "and adv, or their .kpz archives), or name that folder with --data DIR.";
}

// X_OK is asked for too, since adding or replacing entries in a folder needs search permission as
// well as write.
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
    // An existing "save" must itself be a writable folder; a missing one needs a writable data
    // folder, where the game creates it.
    if (exists(own) ? (is_folder(own) && writable(own)) : writable(data_folder)) {
        location.folder = own;
        location.in_data_folder = true;
        return location;
    }

    location.in_data_folder = false;
    const std::string player_folder = player_data_folder(xdg_data_home, home);
    // Empty only when XDG_DATA_HOME is unusable and HOME is unset or empty.
    if (player_folder.empty()) {
        location.problem = "Nowhere to keep the save files: the data folder \"" + data_folder +
                           "\" cannot be written, and neither XDG_DATA_HOME nor HOME names a "
                           "folder to use instead.";
        return location;
    }
    location.folder = join(player_folder, "save");
    // The folder is kept in the result even when a problem is reported.
    if (!can_use_folder(location.folder, writable)) {
        location.problem = "Nowhere to keep the save files: the data folder \"" + data_folder +
                           "\" cannot be written, and \"" + location.folder +
                           "\" cannot be created or written either.\n"
                           "Make one of them writable, or set XDG_DATA_HOME to a folder you can write.";
    }
    return location;
}

std::string player_data_folder(const char* xdg_data_home, const char* home) {
    std::string base;
    // A relative or empty XDG_DATA_HOME is passed over for HOME.
    if (xdg_data_home && xdg_data_home[0] == '/') {
        base = xdg_data_home;
    } else if (home && home[0] != '\0') {
        base = join(home, ".local/share");
    } else {
        return {};
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return join(base, "quillondra");
}

SaveLocation save_location_in(const std::string& base, const FolderWritable& writable) {
    SaveLocation location;
    location.in_data_folder = false;
    location.folder = join(base, "save");
    if (!can_use_folder(location.folder, writable)) {
        location.problem = "Nowhere to keep the save files: \"" + location.folder +
                           "\" cannot be created or written.\n"
                           "Make it writable, or set XDG_DATA_HOME to a folder you can write.";
    }
    return location;
}

bool is_installed_data_folder(const std::string& data_folder, const std::string& program_path) {
    const std::string program_folder = parent_of(program_path);
    // 15 is the length of "/lib/quillondra": for "/usr/lib/quillondra/quillondra" the program
    // folder is "/usr/lib/quillondra" and the prefix below becomes "/usr".
    if (program_path.empty() || program_folder.size() < 15 ||
        program_folder.compare(program_folder.size() - 15, 15, "/lib/quillondra") != 0) {
        return false;
    }
    const std::string prefix = program_folder.substr(0, program_folder.size() - 15);
    // realpath returns newly allocated memory, or null when the path cannot be resolved; both
    // results are released with free below.
    char* installed = ::realpath((prefix + "/share/quillondra/data").c_str(), nullptr);
    char* played = ::realpath(data_folder.c_str(), nullptr);
    // When either path cannot be resolved, the answer is false.
    const bool same = installed && played && std::strcmp(installed, played) == 0;
    std::free(installed);
    std::free(played);
    return same;
}

namespace {

// True when the data has a file the game names (as OpenDataFile finds it,
// loose or in a .kpz archive). The archive settings are the game's own
// afterwards again (none until it sets them).
bool game_has_file(const std::string& game_path) {
    // The current archive settings are saved here so they can be put back after the probe.
    const bool use_archive = archive_use_enabled();
    const std::string extension = archive_extension();
    // Archive lookup is forced on with the kpz extension, so a file is found both loose and inside
    // an archive.
    SetUseArchive(1);
    SetArchiveExtension("kpz");
    const DataFileHandle file = OpenDataFile(game_path.c_str(), 0);
    const bool found = file != DataFileHandle::none;
    if (found) CloseDataFile(file);
    SetUseArchive(use_archive ? 1 : 0);
    SetArchiveExtension(extension.c_str());
    reset_archive_cache();
    return found;
}

}  // namespace

std::string launch_number_problem(int scene, int stage) {
    // -1 means not given; asking for both is refused before either is looked up.
    if (scene >= 0 && stage >= 0) return "--scene and --stage cannot be given together";
    // Scene 3 is looked up as "adv\firstload3", a game path in the form OpenDataFile takes.
    if (scene >= 0 && !game_has_file("adv\\firstload" + std::to_string(scene))) {
        return "--scene " + std::to_string(scene) + ": the data has no scene " + std::to_string(scene) +
               " (no adv\\firstload" + std::to_string(scene) + ")";
    }
    // Stage 12 is looked up as "map\MAP12.txt".
    if (stage >= 0 && !game_has_file("map\\MAP" + std::to_string(stage) + ".txt")) {
        return "--stage " + std::to_string(stage) + ": the data has no stage " + std::to_string(stage) +
               " (no map\\MAP" + std::to_string(stage) + ".txt)";
    }
    return {};
}

bool create_save_folder(const std::string& folder, std::string& error) {
    std::string partial;
    // Starting at 1 skips the leading slash of an absolute path: "/a/b" creates "/a", then "/a/b".
    size_t start = 1;
    while (start <= folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        partial = folder.substr(0, end);
        start = end + 1;
        // Folders that already exist are skipped; EEXIST is still accepted below for one that
        // appears between the check and mkdir.
        if (is_folder(partial)) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "The save folder \"" + partial + "\" cannot be created: " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

std::string screenshot_folder_for(const std::string& save_folder) {
    // "/x/quillondra/save" gives "/x/quillondra/screenshots".
    return join(parent_of(save_folder), "screenshots");
}
