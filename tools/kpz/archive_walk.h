// Every entry of an opened archive, with its path, for listing, unpacking
// and checking.
#pragma once

#include <string>
#include <vector>

#include "platform/archive_format.h"

struct WalkedEntry {
    std::string path;  // from the root, '/' between names
    ArchiveEntry entry;
};

// The entries under the root, each folder followed by its contents, in table
// order. An entry without a readable name, a folder whose directory record
// is out of range, an entry or folder reached a second time and a folder
// whose entries run past the table are not followed and give a line each in
// `problems`.
void walk_archive(const ArchiveIndex& index, std::vector<WalkedEntry>& entries, std::vector<std::string>& problems);
