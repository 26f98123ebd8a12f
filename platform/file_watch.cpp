/*
 * Remembers a stat snapshot of each host path the data-file layer looked for, and at each check
 * decides whether any snapshot no longer matches the disk. On Linux an inotify descriptor watches
 * each file's folder, so a check re-reads the files only after events arrived or while some file's
 * folder has no watch; without inotify every check re-reads every file. SetDataWatch turns
 * watching on and off, BeginSceneDataUse forgets the files at a scene's start, and
 * DataReloadRequested combines the runner's request with detected changes.
 */
#include "platform/file_watch.h"

#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/inotify.h>
#endif

#include "platform/platform.h"

namespace {

#if defined(__linux__)
// Covers a write being finished, renames into and out of the folder, creation, deletion, metadata
// changes, and the watched folder itself being removed or moved.
constexpr uint32_t watched_events =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
#endif

// At most this many files are remembered; past it the oldest scene's files are
// not watched (a scene uses a few dozen).
constexpr size_t max_watched_files = 4096;

FileSignature signature_of(const std::string& path) {
    FileSignature s;
    struct stat st;
    // A path that stat fails on keeps exists false, so a missing file that appears later no longer
    // matches.
    if (::stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified = st.st_mtim;
    s.changed = st.st_ctim;
    return s;
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool same(const FileSignature& a, const FileSignature& b) {
    if (a.exists != b.exists) return false;
    // Two missing files count as the same, whatever their other fields hold.
    if (!a.exists) return true;
    // Device and inode catch a file replaced by a rename even when its size and modification time
    // match; the change time also catches metadata changes.
    return a.device == b.device && a.inode == b.inode && a.size == b.size && same_time(a.modified, b.modified) &&
           same_time(a.changed, b.changed);
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "gra.kpz" gives ".", "/gra" gives "/", and "adv/x/y" gives "adv/x".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void watch_folder(FileWatchState& w, const std::string& folder) {
#if defined(__linux__)
    // One watch per folder serves all its files; without an inotify descriptor there is nothing to
    // add.
    if (w.inotify_fd < 0 || w.folders.count(folder) != 0) return;
    const int wd = ::inotify_add_watch(w.inotify_fd, folder.c_str(), watched_events);
    if (wd < 0) return;  // a folder that is not there yet: its files are looked at directly
    w.folders.insert(folder);
    w.watched_folders[wd] = folder;
#else
    (void)w;
    (void)folder;
#endif
}

// Reads every pending inotify event; true when there was one.
bool drain_events(FileWatchState& w) {
    bool any = false;
    char buffer[8192];
    for (;;) {
        // The descriptor is non-blocking, so read returns -1 once no events are queued, which ends
        // the loop; the events' contents are not parsed, only whether any arrived.
        const ssize_t got = ::read(w.inotify_fd, buffer, sizeof buffer);
        if (got <= 0) break;
        any = true;
    }
    return any;
}

}  // namespace

FileWatchState& file_watch_state() {
    static FileWatchState state;
    return state;
}

void note_data_file_used(const std::string& host_path) {
    FileWatchState& w = file_watch_state();
    if (!w.on || host_path.empty() || w.files.count(host_path) != 0) return;
    // Past the limit, new paths are not remembered, while the ones already known are still
    // checked.
    if (w.files.size() >= max_watched_files) return;
    w.files[host_path] = signature_of(host_path);
    watch_folder(w, folder_of(host_path));
}

bool watched_files_changed() {
    FileWatchState& w = file_watch_state();
    if (!w.on) return false;
    if (w.inotify_fd >= 0) {
        if (drain_events(w)) w.events_pending = true;
        // Files whose folder has no watch (not there when they were looked
        // for) are looked at every time.
        bool unwatched = false;
        // One file in a folder without a watch is enough to force the full comparison below.
        for (const auto& [path, was] : w.files) {
            if (w.folders.count(folder_of(path)) == 0) unwatched = true;
        }
        // With no events since the last look and every folder watched, no file can have changed,
        // so no stat is done.
        if (!w.events_pending && !unwatched) return false;
        // Cleared before comparing, so one batch of events leads to exactly one full comparison.
        w.events_pending = false;
    }
    for (const auto& [path, was] : w.files) {
        if (!same(was, signature_of(path))) return true;
    }
    return false;
}

void request_data_reload() { file_watch_state().reload_requested = true; }

void stop_file_watch() {
    FileWatchState& w = file_watch_state();
    if (w.inotify_fd >= 0) ::close(w.inotify_fd);
    // Resetting to the defaults also turns watching off and drops any reload request.
    w = FileWatchState{};
}

int SetDataWatch(int on) {
    FileWatchState& w = file_watch_state();
    // Asking for the state already in force changes nothing.
    if ((on != 0) == w.on) return 0;
    if (on == 0) {
        // The runner's pending request outlives turning watching off.
        const bool requested = w.reload_requested;
        stop_file_watch();
        w.reload_requested = requested;
        return 0;
    }
    w.on = true;
#if defined(__linux__)
    // If inotify_init1 fails, the descriptor stays -1 and each check compares every remembered
    // file.
    w.inotify_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#endif
    return 0;
}

int BeginSceneDataUse() {
    FileWatchState& w = file_watch_state();
    // Only the remembered files go; folder watches stay for the next scene's files.
    w.files.clear();
    ForgetLoggedProblems();
    return 0;
}

int DataReloadRequested() {
    FileWatchState& w = file_watch_state();
    // Reading the request consumes it, so one request is reported once.
    bool reload = w.reload_requested;
    w.reload_requested = false;
    // Checked even when a request is pending, so detected changes also reset the remembered files.
    if (watched_files_changed()) {
        reload = true;
        // What changed is looked at again as the reload opens it.
        w.files.clear();
    }
    return reload ? 1 : 0;
}
