// Game paths to host paths. The game names its files relative to the working
// directory with backslashes as stored ("gra\title.png", "save\HiScore.dat");
// its data was made on a file system that ignores letter case, so a host that
// does not must find "GRA\Title.PNG" as gra/title.png.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// Returns the host path to open for a game path:
// - backslashes and slashes both separate components; the result uses '/';
//   repeated separators collapse into one, a trailing one is kept;
// - every component that does not exist as written is looked up in its folder
//   without regard to the case of A to Z (the bytes of a Shift-JIS pair are
//   compared as they stand); of several such entries the first in byte order
//   wins, an entry that exists exactly as written always wins;
// - a component that matches nothing is kept as written, and so is everything
//   after it (so a new file in an existing folder still gets the folder's real
//   name);
// - "." and ".." are kept as written (the data-file layer refuses, with
//   is_confined_game_path, every game path that would leave the data folder).
// An empty path stays empty.
std::string resolve_game_path(const std::string& game_path);

// True when a game path stays inside the data folder: it does not start with
// a separator or a drive letter ("C:"), and none of its components, split at
// every backslash and slash (as resolve_game_path splits them), is "..".
bool is_confined_game_path(std::string_view game_path);

// One step of resolve_game_path: the host path of the single component `name`
// in the host folder `host_folder` ("" for the working directory): as written
// when it exists, else the folder's entry that matches it without regard to
// case, else as written. *found (when given) says whether an entry was there.
// For a folder whose components all exist, resolve_game_path(F + "/" + name)
// is resolve_in_folder(resolve_game_path(F), name).
std::string resolve_in_folder(const std::string& host_folder, const std::string& name, bool* found = nullptr);

// resolve_in_folder for a folder whose own stat (following links) the caller
// has just taken: answered from the folder's kept listing, without a system
// call, while that listing is kept and still current; else resolve_in_folder.
std::string resolve_in_stated_folder(const std::string& host_folder, const struct stat& folder_stat,
                                     const std::string& name, bool* found = nullptr);

// The folder the game's "save\..." paths lead to. Empty (the default): the
// "save" folder of the working directory, found like any other path. The
// windowed game sets another folder (a host path) when the data folder cannot
// be written; resolve_game_path then maps a relative path whose first component
// is "save" (any letter case) into it.
void set_save_folder(const std::string& host_folder);

// True when a game path leads into the save folder ("save\setting.dat", any
// letter case).
bool is_save_game_path(const std::string& game_path);
const std::string& save_folder_override();

// Folder listings, kept between lookups: for each folder, its entries by
// folded name (the first in byte order when several fold alike). A listing is
// read again whenever the folder's modification or change time, or the folder
// itself, differs from when it was read, so files added later are found. File
// times are coarse (a change a few milliseconds after the listing was read
// can leave them as they were), so a listing of a folder changed within the
// last two seconds is not kept at all.
struct FolderListing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    bool settled = false;
    std::unordered_map<std::string, std::string> by_folded_name;
    std::unordered_set<std::string> names;  // every entry as written
};

// The lookup's state: the listings kept and the save folder set.
struct PathResolutionState {
    std::mutex listings_lock;                                 // lookups may come from several threads
    std::unordered_map<std::string, FolderListing> listings;  // by host folder
    std::string save_folder;                                  // set_save_folder's (empty: none)
};

PathResolutionState& path_resolution_state();
