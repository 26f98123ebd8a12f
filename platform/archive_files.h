// Packed archives on disk: opening an archive file, reading its members, and
// the data-file layer's side of them (the definition of open_from_archive in
// platform/data_files.h): which archive covers a game path, and the archives
// kept open between calls.
//
// Only the folders of a game path's own components inside the data folder
// (the working directory) are looked at, never a folder above it: for
// "adv\scn\s00a.txt", "adv.kpz", then "adv/scn.kpz" ("." and empty components
// dropped; a path that would leave the data folder is refused before). Each
// prefix is found without regard to letter case like any game path, and so is
// the archive's own name ("GRA.KPZ"). The first archive whose header
// checks out answers for the path: it holds the rest of the path ("title.png")
// or the file is missing. An archive that does not check out counts as absent.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/archive_format.h"

// The most archives kept open at a time. An archive found beyond them fails
// the open of the file asked for.
constexpr size_t kMaxOpenArchives = 512;

// An archive file opened for reading, with its table block in memory.
struct ArchiveFile {
    FILE* file = nullptr;
    ArchiveIndex index;
};

// An archive kept open, with what identified its file when it was opened: a
// file replaced or rewritten since is opened anew.
struct KeptArchive {
    ArchiveFile archive;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
};

// The archives the data-file layer keeps open between calls.
struct ArchiveCache {
    std::map<std::string, KeptArchive> archives;  // by absolute host path
    std::set<std::string> reported_unreadable;    // archives the log has named once
};

ArchiveCache& archive_cache();

// Opens the archive at `host_path` with `key` (or the fixed key), reading its
// header and table block. False, with `out` closed, when the file does not
// open or its header or table does not check out.
bool open_archive_file(const std::string& host_path, const ArchiveKey& key, ArchiveFile& out);

// Reads and decodes one file member; false for a broken member or a read
// error. A stored member is read alone, a compressed block whole.
bool read_archive_member(ArchiveFile& archive, const ArchiveEntry& entry, std::vector<uint8_t>& out);

void close_archive_file(ArchiveFile& archive);

// Closes every archive kept open.
void reset_archive_cache();

// The number of archives kept open now.
size_t archive_cache_size();
