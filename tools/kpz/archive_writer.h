// Writing packed data archives (version 2): a tree of folders and files into
// one archive, every file compressed when its compressed block is smaller,
// every byte scrambled with the key.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/archive_format.h"

// A folder or file to pack. The root's own name is not stored.
struct PackEntry {
    std::string name;  // as stored
    bool directory = false;
    std::vector<PackEntry> children;  // of a folder
    std::string source_path;          // of a file: its bytes are read from here,
    std::vector<uint8_t> data;        // or are these when source_path is empty
    uint64_t write_time = 0;          // file-time stamp: 100 ns units since 1601
};

struct PackOptions {
    ArchiveKey key = default_archive_key();
    bool compress = true;  // false: every file stored as it is
};

// Why a name cannot be stored so that a lookup finds it (empty, longer than
// kMaxPackNameBytes, holding a separator, a zero byte, or being "." or "..");
// nullptr for a good name.
constexpr size_t kMaxPackNameBytes = 1024;
const char* pack_name_problem(const std::string& name);

// Where an archive goes: a file opened for writing (positioned at its start)
// or a byte vector.
struct ArchiveSink {
    FILE* file = nullptr;
    std::vector<uint8_t>* memory = nullptr;
};

// Writes the archive of `root`'s children. On failure returns false with a
// message naming the path at fault in `error`; the sink holds garbage then.
bool write_archive(const PackEntry& root, const PackOptions& options, ArchiveSink& sink, std::string& error);

// The file-time stamp of a POSIX time.
uint64_t file_time_from_unix(int64_t seconds, int64_t nanoseconds);
