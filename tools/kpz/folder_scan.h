// Reading a folder tree into the entries the archive writer packs.
#pragma once

#include <string>
#include <vector>

#include "tools/kpz/archive_writer.h"

// Fills `root` with the folders and regular files under `folder` (symbolic
// links followed, at most 64 levels deep); file bytes are read later by the
// writer. False with a message naming the path at fault in `error`. Names in
// one folder that a lookup cannot tell apart (they differ only in the case of
// a to z) give a line each in `warnings`.
bool scan_folder(const std::string& folder, PackEntry& root, std::string& error, std::vector<std::string>& warnings);
