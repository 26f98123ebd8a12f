// The data-file layer behind OpenDataFile and its companions, as seen by the
// rest of the platform: the archive settings, the hook through which packed
// archives serve their members, and whole-file reading for the picture and
// sound loaders.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

// The most data files open at a time; handles run from 1 to this.
constexpr int kMaxOpenDataFiles = 512;

// The largest file read_whole_data_file accepts.
constexpr uint64_t kMaxWholeDataFileBytes = 512ull * 1024 * 1024;

// The longest archive extension SetArchiveExtension accepts, in bytes.
constexpr size_t kMaxArchiveExtensionBytes = 15;

// One open data file. An archive member lives wholly in `bytes`; a plain file
// is read through `file`, with `bytes` holding the part of it read last.
struct DataFileRecord {
    bool in_use = false;
    FILE* file = nullptr;
    std::vector<uint8_t> bytes;  // file bytes from offset bytes_start on
    int64_t bytes_start = 0;
    int64_t size = 0;      // fixed at open; lowered if the file turns out shorter
    int64_t position = 0;  // offset of the next byte to read
};

// The data-file layer's state: the open files by handle and the archive settings.
struct DataFileState {
    std::array<DataFileRecord, kMaxOpenDataFiles> files;  // handle = index + 1
    bool use_archive = false;
    std::string archive_extension;
    bool quiet_missing = false;  // DataFileExists asks: a file that is not there is not logged
};

DataFileState& data_file_state();

// The settings made with SetUseArchive and SetArchiveExtension. Archives are
// off and the extension is empty until the game sets them.
bool archive_use_enabled();
std::string archive_extension();

// What the archive hook found for a path.
enum class ArchiveLookup {
    no_archive,  // no archive covers the path: open the plain file
    found,       // an archive covers it and holds the file: `contents` has its bytes
    missing,     // an archive covers it but lacks the file: the open fails
};

// Asked by every data-file open while archives are on, with the path exactly
// as the game gave it. Fills `contents` only when it answers `found`.
// Defined with the archive reader (archive_files.cpp).
ArchiveLookup open_from_archive(const std::string& game_path, std::vector<uint8_t>& contents);

// Reads a whole data file the way OpenDataFile finds it (archive first, then
// the plain file). On success `out` holds the bytes; on failure (missing,
// a folder, unreadable, larger than kMaxWholeDataFileBytes) it returns false
// and leaves `out` untouched.
bool read_whole_data_file(const char* path, std::vector<uint8_t>& out);

// The offset of the next byte an open data file will read; -1 for a bad
// handle. For tools that report where in a file something stands.
int64_t data_file_position(DataFileHandle handle);

// Closes every open data file (at shutdown).
void close_all_data_files();

// The number of data files open now.
int open_data_file_count();
