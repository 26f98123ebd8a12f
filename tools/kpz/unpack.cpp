// kpz unpack: an archive's entries written below one folder, safely.
#include "tools/kpz/unpack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/text_encoding.h"
#include "tools/kpz/archive_walk.h"
#include "tools/kpz/archive_writer.h"

namespace {

namespace fs = std::filesystem;

// A path from the archive as printed.
std::string shown(const std::string& archive_path) { return escaped_text(archive_path); }

// Unpacking below one folder: every folder and file is made relative to the
// folder above it (a descriptor), never through a symbolic link, and a file
// already there is replaced only when asked.
struct Unpacker {
    // The limits are held by value; errors refers to the caller's vector, so the messages outlive
    // the Unpacker.
    UnpackLimits limits;
    std::vector<std::string>& errors;
    // Sum of bytes in files written successfully so far, measured against max_bytes.
    uint64_t written = 0;
    // Goes false on the first failure and never back.
    bool done = true;

    void fail(const std::string& message) {
        errors.push_back(message);
        done = false;
    }

    // The folder `names` leads to below `root`, made when missing; -1 (with a
    // message) when a name on the way is a link or no folder.
    int open_folder(int root, const std::vector<std::string>& names, size_t count, const std::string& shown_path) {
        // dup lets the loop close every descriptor it passes, the first one included, without
        // closing the caller's root; with count 0 the result is a copy of root.
        int fd = ::dup(root);
        for (size_t i = 0; i < count && fd >= 0; ++i) {
            // EEXIST is let through because the name may already be a folder, a file or a link;
            // the openat below decides which.
            if (::mkdirat(fd, names[i].c_str(), 0777) != 0 && errno != EEXIST) {
                fail(shown_path + ": cannot make the folder " + shown(names[i]) + ": " + std::strerror(errno));
                ::close(fd);
                return -1;
            }
            // Each step opens relative to the folder before it, and O_NOFOLLOW with O_DIRECTORY
            // makes the open fail on a link or on anything that is no folder, so no link on the
            // way is ever followed.
            const int next = ::openat(fd, names[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0) {
                // After this message next is negative, so fd becomes -1 and the loop ends.
                fail(shown_path + ": " + shown(names[i]) + " is a symbolic link or no folder; not followed");
            }
            ::close(fd);
            fd = next;
        }
        return fd;
    }

    bool write_file(int folder, const std::string& name, const std::vector<uint8_t>& bytes,
                    const std::string& shown_path) {
        // O_CREAT with O_EXCL fails with EEXIST when anything of that name exists, a dangling link
        // included, so a new file is never written through a link.
        int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) {
            if (!limits.overwrite) {
                fail(shown_path + ": already there; not replaced (give --overwrite to replace it)");
                return false;
            }
            // This opens without O_CREAT; O_NONBLOCK keeps the open from waiting on a FIFO, and
            // fstat confirms a regular file before ftruncate empties it. A failed open falls
            // through to the next check with errno set.
            fd = ::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            struct stat st;
            if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0)) {
                ::close(fd);
                fail(shown_path + ": is no regular file; not replaced");
                return false;
            }
        }
        if (fd < 0) {
            fail(shown_path + ": cannot be created: " + std::strerror(errno) +
                 (errno == ELOOP ? " (a symbolic link; not followed)" : ""));
            return false;
        }
        // Loops over short writes; any write returning zero or less ends the loop and leaves done
        // short, which counts as a failure.
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        const bool closed = ::close(fd) == 0;
        if (done != bytes.size() || !closed) {
            fail(shown_path + ": cannot be written");
            return false;
        }
        return true;
    }
};

}  // namespace

bool unpack_archive(ArchiveFile& archive, const std::string& path, const std::string& folder,
                    const UnpackLimits& limits, std::vector<std::string>& errors) {
    std::vector<WalkedEntry> entries;
    std::vector<std::string> problems;
    walk_archive(archive.index, entries, problems);
    Unpacker out{limits, errors};
    // Walk problems are recorded, but the entries the walk produced are still unpacked.
    for (const std::string& p : problems) out.fail(path + ": " + p);
    std::error_code ec;
    // The error is ignored here; the open below decides whether the folder is usable.
    fs::create_directories(folder, ec);
    // The target folder itself is opened following links; only the names below it are guarded.
    const int root = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        out.fail(folder + ": cannot be created or opened");
        return false;
    }
    std::set<std::string> made;
    for (const WalkedEntry& w : entries) {
        const std::string where = path + ": " + shown(w.path);
        // every name on the way must be one name that stays inside the folder
        bool safe = !w.names.empty();
        for (const std::string& name : w.names) {
            if (pack_name_problem(name)) safe = false;
        }
        if (!safe) {
            out.fail(where + ": a name that cannot be unpacked safely");
            continue;
        }
        // The path is recorded before the folder, refusal and read checks, so the first entry of a
        // name blocks every later one even when that first entry is itself not written.
        if (!made.insert(w.path).second) {
            out.fail(where + ": a second entry of the same name; not unpacked");
            continue;
        }
        if (w.entry.is_directory()) {
            // Folder entries are made as they come; files make their own parent folders, so no
            // folder entry has to come first.
            const int fd = out.open_folder(root, w.names, w.names.size(), where);
            if (fd >= 0) ::close(fd);
            continue;
        }
        if (const EntryRefusal refusal = archive_entry_refusal(archive.index, w.entry); refusal != EntryRefusal::none) {
            out.fail(where + ": refused: " + entry_refusal_text(refusal));
            continue;
        }
        // The room left is max_bytes - min(max_bytes, written), which cannot wrap below zero. With
        // a limit of 100 and 70 written, 30 remain and a 40-byte entry stops the run. The check
        // uses the declared size before reading, and break leaves every later entry unattempted.
        if (w.entry.data_size > limits.max_bytes - std::min(limits.max_bytes, out.written)) {
            out.fail(where + ": stopped: unpacking it would write more than " + std::to_string(limits.max_bytes) +
                     " bytes (--max-bytes)");
            break;
        }
        std::vector<uint8_t> bytes;
        if (!read_archive_member(archive, w.entry, bytes)) {
            out.fail(where + ": broken entry");
            continue;
        }
        // The parent is every name but the last.
        const int parent = out.open_folder(root, w.names, w.names.size() - 1, where);
        if (parent < 0) continue;
        // The path in messages is the host folder joined to the escaped archive path.
        if (out.write_file(parent, w.names.back(), bytes, (fs::path(folder) / shown(w.path)).string())) {
            // Only a successful write adds to the total, and it adds the bytes actually read.
            out.written += bytes.size();
        }
        ::close(parent);
    }
    ::close(root);
    // True only when no failure was recorded.
    return out.done;
}
