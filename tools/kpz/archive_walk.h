// Every entry of an opened archive, with its path, for listing, unpacking
// and checking.
#pragma once

#include <string>
#include <vector>

#include "platform/archive_format.h"

struct WalkedEntry {
    std::string path;  // from the root, '/' between names, each name as the game finds it
    ArchiveEntry entry;
    std::vector<std::string> names;  // the names on the way, the entry's own last
};

// The entries under the root, each folder followed by its contents, in table
// order, named by the names the game looks them up by (their search form): a
// name stored otherwise than that (not only in letter case) gives a line in
// `problems` naming both, and an entry no lookup can find one too (it is not
// followed). An entry without a readable name, a folder whose directory
// record is out of range, an entry or folder reached a second time and a
// folder whose entries run past the table are not followed and give a line
// each in `problems`. Names in `problems` are as stored: escape them to print them.
void walk_archive(const ArchiveIndex& index, std::vector<WalkedEntry>& entries, std::vector<std::string>& problems);
