// What the linter checks: a whole data folder, or the files named on its
// command line, each by its kind.
#pragma once

#include <string>
#include <vector>

struct LintContext;

// Every file the game can reach in the working directory: the story's scenes
// (0 to 10 and 100, the gallery's 54 entries) and what they name, the ten
// stages' maps and settings, the start-up pictures and sounds, the save
// files and the archives.
void check_data_folder(LintContext& ctx);

// One file by its game path ("adv\scn\s00a.txt"). False, with `error` set,
// when the linter does not know what kind of file it is.
bool check_named_file(LintContext& ctx, const std::string& game_path, std::string& error);
