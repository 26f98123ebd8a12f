// Packed archives beside the data folders: every member reads back (as
// "kpz check" does), no two names in a folder differ only in letter case, and
// a loose folder beside an archive, which the game ignores, is pointed out.
#pragma once

#include <string>

struct LintContext;

// The archives of the data folders in the working directory.
void check_archives(LintContext& ctx);

// One archive, by its path relative to the working directory.
void check_archive(LintContext& ctx, const std::string& archive_path);
