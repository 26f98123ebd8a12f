// kpz unpack: writes an archive's entries below one folder. Every folder and
// file is made relative to the folder above it (openat, no-follow), so a
// symbolic link already in the target is never followed; a file already there
// is replaced only when asked; two entries of one name, a name that would be
// more than one path component, "." and ".." are refused; it stops before
// writing more than a limit. Entries refused when the archive was opened are
// not written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive_files.h"

struct UnpackLimits {
    bool overwrite = false;           // replace files that are there (regular files only)
    uint64_t max_bytes = 1ull << 30;  // the most bytes written in all
};

// Unpacks into `folder` (made when missing). `path` names the archive in the
// messages. False when anything was not unpacked; `errors` then says what
// (escaped: printable as they are).
bool unpack_archive(ArchiveFile& archive, const std::string& path, const std::string& folder,
                    const UnpackLimits& limits, std::vector<std::string>& errors);
