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
#include "platform/platform.h"

namespace {

// The folder part of a host path ("save" for "save/HiScore.dat"), empty when
// the path names no folder.
std::string parent_folder(const std::string& host_path) {
    const size_t slash = host_path.find_last_of('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return host_path.substr(0, slash);
}

// Makes sure the folder exists, creating it (one level) when it is missing.
bool ensure_folder(const std::string& folder) {
    if (folder.empty()) return true;
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (errno != ENOENT) return false;
    return ::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

bool write_all(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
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

int ReadPlainFile(const char* path, void* buffer, int size) {
    if (!path || !*path || size < 0 || (!buffer && size > 0)) return -1;
    const std::string host_path = resolve_game_path(path);
    FILE* f = std::fopen(host_path.c_str(), "rb");
    if (!f) return -1;
    struct stat st;
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return -1;
    }
    const size_t got = size > 0 ? std::fread(buffer, 1, static_cast<size_t>(size), f) : 0;
    std::fclose(f);
    return static_cast<int>(got);
}

// The new contents go to "<name>.tmp" in the same folder, reach the disk, and
// then replace the file in one rename: a crash leaves the old file or the new
// one, never a part of either.
int WritePlainFile(const char* path, const void* data, int size) {
    if (!path || !*path || size < 0 || (!data && size > 0)) return -1;
    const std::string host_path = resolve_game_path(path);
    if (host_path.empty() || host_path.back() == '/') return -1;
    const std::string folder = parent_folder(host_path);
    if (!ensure_folder(folder)) {
        LogMessage(LogCategory::save, "%s: not written: no folder %s", path, folder.c_str());
        return -1;
    }

    const std::string temp_path = host_path + ".tmp";
    const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        LogMessage(LogCategory::save, "%s: not written: %s: %s", path, temp_path.c_str(), std::strerror(errno));
        return -1;
    }
    bool ok = write_all(fd, static_cast<const unsigned char*>(data), static_cast<size_t>(size));
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp_path.c_str(), host_path.c_str()) == 0;
    if (!ok) {
        LogMessage(LogCategory::save, "%s: not written to %s: %s", path, host_path.c_str(), std::strerror(errno));
        ::unlink(temp_path.c_str());
        return -1;
    }
    sync_folder(folder);
    return 0;
}
