// Moving a player's saves once from where an older version kept them (the
// data folder's own "save" and "screenshots" folders) to where they live now
// (an installed copy's, or `make run`'s, folder of the player's own files).
#pragma once

#include <string>
#include <vector>

// Moves setting.dat, save00.dat and HiScore.dat (found in any letter case)
// from old_save_folder into new_save_folder, and every screenshot
// (quillondra-*.png) of the "screenshots" folder beside the old save folder
// into new_screenshot_folder. A file is moved with its bytes as they are
// (renamed, or copied whole and then removed from the old place); a file the
// new place already has is never replaced, and the old one is then left where
// it is; a file that cannot be removed from the old place stays there too
// (its copy is in the new place). Old folders left empty are removed. Both new
// folders are created when something moves into them. Returns one line per
// file moved or kept, for the log.
std::vector<std::string> move_old_saves(const std::string& old_save_folder, const std::string& new_save_folder,
                                        const std::string& new_screenshot_folder);
