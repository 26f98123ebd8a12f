// Plain files: the save folder, read and written straight from the file
// system, never from an archive.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/path_resolution.h"
#include "platform/regular_files.h"
#include "platform/plain_files.h"
#include "platform/platform.h"

namespace {

// The fault for this write, counted off the injected ones.
PlainFileFault take_fault() {
    PlainFileState& state = plain_file_state();
    if (state.injected_writes <= 0) return PlainFileFault::none;
    --state.injected_writes;
    return state.injected_fault;
}

// The folder part of a host path ("save" for "save/HiScore.dat"), empty when
// the path names no folder.
std::string parent_folder(const std::string& host_path) {
    const size_t slash = host_path.find_last_of('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return host_path.substr(0, slash);
}

// Makes sure the folder exists, creating it (one level) when it is missing.
// On failure `why` says what stands in the way.
bool ensure_folder(const std::string& folder, std::string& why) {
    if (folder.empty()) return true;
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        why = "it is not a folder";
        return false;
    }
    if (errno != ENOENT) {
        why = std::strerror(errno);
        return false;
    }
    if (::mkdir(folder.c_str(), 0777) == 0) return true;
    const int error = errno;
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;  // made meanwhile
    why = (error == EEXIST && ::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ? "it is a link to nothing"
                                                                                        : std::strerror(error);
    return false;
}

bool write_all(int fd, const unsigned char* data, size_t size, PlainFileFault fault) {
    if (fault == PlainFileFault::disk_full) {
        errno = ENOSPC;
        return false;
    }
    const bool cut_short = fault == PlainFileFault::short_write;
    while (size > 0) {
        const ssize_t n = cut_short ? ::write(fd, data, size / 2) : ::write(fd, data, size);
        if (cut_short && n >= 0) {
            // The disk took part of the data and then failed.
            errno = EIO;
            return false;
        }
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) errno = EIO;  // a write that makes no progress would never end
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Pushes the folder's entries (the rename) to the disk; failing is harmless.
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

PlainFileState& plain_file_state() {
    static PlainFileState state;
    return state;
}

int ReadPlainFile(const char* path, void* buffer, int size) {
    if (!path || !*path || size < 0 || (!buffer && size > 0)) return -1;
    const std::string host_path = resolve_game_path(path);
    int error = 0;
    bool not_a_file = false;
    FILE* f = open_regular_file(host_path, error, not_a_file);
    if (!f) {
        // A file not there yet is the normal first run; anything else is worth a line.
        if (not_a_file) {
            LogMessage(LogCategory::save, "%s: cannot be read: not a plain file", path);
        } else if (error != ENOENT) {
            LogMessage(LogCategory::save, "%s: cannot be read: %s", path, std::strerror(error));
        }
        return -1;
    }
    const size_t got = size > 0 ? std::fread(buffer, 1, static_cast<size_t>(size), f) : 0;
    std::fclose(f);
    return static_cast<int>(got);
}

void inject_plain_file_fault(PlainFileFault fault, int writes) {
    PlainFileState& state = plain_file_state();
    state.injected_fault = fault;
    state.injected_writes = fault == PlainFileFault::none ? 0 : writes;
}

// The new contents go to "<name>.tmp" in the same folder, reach the disk, and
// then replace the file in one rename: a crash leaves the old file or the new
// one, never a part of either. A write that fails removes its temporary file
// and leaves the old file as it was; the diagnostics log says why.
int WritePlainFile(const char* path, const void* data, int size) {
    if (!path || !*path || size < 0 || (!data && size > 0)) return -1;
    const PlainFileFault fault = take_fault();
    const std::string host_path = resolve_game_path(path);
    if (host_path.empty() || host_path.back() == '/') return -1;
    const std::string folder = parent_folder(host_path);
    std::string why;
    if (!ensure_folder(folder, why)) {
        LogMessage(LogCategory::save, "%s: not written: the folder \"%s\" cannot be used: %s", path, folder.c_str(),
                   why.c_str());
        return -1;
    }

    const std::string temp_path = host_path + ".tmp";
    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        LogMessage(LogCategory::save, "%s: not written: cannot create \"%s\": %s", path, temp_path.c_str(),
                   std::strerror(errno));
        return -1;
    }
    const char* failed_step = nullptr;
    if (!write_all(fd, static_cast<const unsigned char*>(data), static_cast<size_t>(size), fault)) {
        failed_step = "writing";
    } else if (::fsync(fd) != 0) {
        failed_step = "flushing to the disk";
    }
    int error = errno;
    if (::close(fd) != 0 && !failed_step) {
        failed_step = "closing";
        error = errno;
    }
    if (!failed_step) {
        if (fault == PlainFileFault::failing_rename) {
            errno = EIO;
        } else if (std::rename(temp_path.c_str(), host_path.c_str()) == 0) {
            sync_folder(folder);
            return 0;
        }
        failed_step = "replacing the old file";
        error = errno;
    }
    ::unlink(temp_path.c_str());
    LogMessage(LogCategory::save, "%s: not written, the old file is kept: %s failed: %s", path, failed_step,
               std::strerror(error));
    return -1;
}
