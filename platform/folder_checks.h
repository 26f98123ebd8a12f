// The start-up checks of the windowed game's folders: does the data folder
// hold the game's data, and where do the save files go.
#pragma once

#include <functional>
#include <string>

// An empty string when `folder` holds the game's data ("gra" as a folder or
// "gra.kpz" as a file, found without regard to letter case); otherwise the
// message that tells the player what is wrong and what to do.
std::string data_folder_problem(const std::string& folder);

struct SaveLocation {
    std::string folder;          // the save folder, an absolute host path
    bool in_data_folder = true;  // the data folder's own "save" folder
    std::string problem;         // not empty: no save folder can be written
};

// Whether the program may create and replace files in an existing folder.
using FolderWritable = std::function<bool(const std::string& folder)>;
bool folder_writable(const std::string& folder);

// Where the save files go, without creating anything:
// - the data folder's "save" folder (any letter case) when it can be written,
//   or when it is missing and the data folder can be written (the game then
//   creates it as it always did);
// - otherwise (an installed, read-only copy) $XDG_DATA_HOME/quillondra/save,
//   or ~/.local/share/quillondra/save when XDG_DATA_HOME is unset, empty or
//   not absolute; it must exist and be writable, or be creatable below its
//   nearest existing folder.
// data_folder is absolute; the two variables are null when unset.
SaveLocation choose_save_location(const std::string& data_folder, const char* xdg_data_home, const char* home,
                                  const FolderWritable& writable = folder_writable);

// The folder of the player's own files: $XDG_DATA_HOME/quillondra, or
// ~/.local/share/quillondra when XDG_DATA_HOME is unset, empty or not
// absolute; empty when neither variable names a folder.
std::string player_data_folder(const char* xdg_data_home, const char* home);

// The save files in `base`/save (screenshots in `base`/screenshots), for an
// installed copy and for --saves: never the data folder's own. The folder
// must exist and be writable, or be creatable below its nearest existing folder.
SaveLocation save_location_in(const std::string& base, const FolderWritable& writable = folder_writable);

// True when `data_folder` is the data an installation of the program holds:
// the program is PREFIX/lib/quillondra/quillondra and the folder is (after
// links are followed) PREFIX/share/quillondra/data.
bool is_installed_data_folder(const std::string& data_folder, const std::string& program_path);

// For --scene N and --stage N, with the data folder as the working directory:
// empty when at most one is given (-1: not given) and the data has it (the
// scene's name file "adv\firstloadN", the stage's "map\MAPN.txt", loose or
// in a .kpz archive); otherwise what is wrong, in one line.
std::string launch_number_problem(int scene, int stage);

// Creates the save folder and any folder above it that is missing. False, with
// the reason in `error`, when that fails.
bool create_save_folder(const std::string& folder, std::string& error);

// The folder F12 screenshots go to: "screenshots" beside the save folder.
std::string screenshot_folder_for(const std::string& save_folder);
