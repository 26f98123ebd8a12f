// Watching the data files a scene or stage uses, for content makers' reloads
// (--watch). While watching is on, every data file the data-file layer looks
// for (found or not, loose or as the archive that holds it) is remembered
// with what it looked like on disk; a change to one of them (written in
// place, replaced by a rename, deleted, created) asks for a reload. Changes
// are noticed through inotify where the system has it, else by looking at
// every remembered file at each check.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <set>
#include <string>

// What a file looked like: whether it was there and its identity and times.
struct FileSignature {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
};

struct FileWatchState {
    bool on = false;
    int inotify_fd = -1;                         // -1: looking at every file at each check
    std::map<std::string, FileSignature> files;  // host path -> as it was when looked for
    std::map<int, std::string> watched_folders;  // inotify watch -> folder
    std::set<std::string> folders;               // the folders with a watch
    bool events_pending = false;                 // inotify reported something since the last look
    bool reload_requested = false;               // the runner's input asked for a reload
};

FileWatchState& file_watch_state();

// The data-file layer looked for this host file (whether or not it was there).
void note_data_file_used(const std::string& host_path);

// True when a remembered file differs from what it was. Reads inotify's events
// first, when there is a watch.
bool watched_files_changed();

// The headless runner's "reload" input event.
void request_data_reload();

// Ends watching and forgets everything (the platform's end).
void stop_file_watch();
