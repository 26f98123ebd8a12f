// The save folder's three files: sizes and values out of range. Warnings
// only: the game copes with all of them. A missing file is a first run.
#pragma once

#include <string>

struct LintContext;

void check_save_files(LintContext& ctx);
// One of them, by its game path ("save\setting.dat"); false for another file.
bool check_save_file(LintContext& ctx, const std::string& game_path);
