// Case-insensitive lookup of game paths on a case-sensitive file system.
#include "platform/path_resolution.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Uses lstat, so a link that points nowhere still counts as an existing entry.
bool entry_exists(const std::string& host_path) {
    struct stat st;
    return ::lstat(host_path.c_str(), &st) == 0;
}

// Byte ranges that start a two-byte Shift-JIS character; the byte after one may fall in A to Z and
// must not be folded.
bool is_sjis_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

unsigned char fold_ascii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The name with A to Z made lower case outside Shift-JIS pairs (its own pairs
// followed): two names are equal ignoring case exactly when these agree.
std::string folded_name(std::string_view name) {
    std::string key(name);
    bool trail = false;
    for (char& ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        // A trail byte is copied unchanged and resets the pair state, so the byte after it is
        // folded again. Example: the bytes 0x83 'A' stay as they are, while "AB" becomes "ab".
        if (trail) {
            trail = false;
            continue;
        }
        ch = static_cast<char>(fold_ascii(c));
        trail = is_sjis_lead(c);
    }
    return key;
}

// Only seconds are compared. A time ahead of the clock gives a negative difference and also counts
// as changed lately.
bool changed_lately(const timespec& t) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - t.tv_sec < 2;
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The entry of folder `dir` that matches `name` without regard to case, the
// first in byte order when several do; empty when none does.
std::string find_ignoring_case(const std::string& dir, const std::string& name) {
    // The working directory is keyed as ".", the same key resolve_in_stated_folder looks up.
    const std::string folder = dir.empty() ? "." : dir;
    struct stat st;
    PathResolutionState& state = path_resolution_state();
    // The lock covers the stat, the reread and the lookup, so no other thread sees a listing half
    // filled.
    std::lock_guard<std::mutex> hold(state.listings_lock);
    std::unordered_map<std::string, FolderListing>& listings = state.listings;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        listings.erase(folder);
        return {};
    }
    // A new entry starts unsettled with zero identity, so the test below always rereads it.
    FolderListing& listing = listings[folder];
    if (listing.device != st.st_dev || listing.inode != st.st_ino || !same_time(listing.modified, st.st_mtim) ||
        !same_time(listing.changed, st.st_ctim) || !listing.settled) {
        // Reset first so that names removed from the folder do not linger from the old listing.
        listing = FolderListing{};
        DIR* d = ::opendir(folder.c_str());
        if (!d) {
            listings.erase(folder);
            return {};
        }
        while (const dirent* e = ::readdir(d)) {
            const std::string_view entry(e->d_name);
            if (entry == "." || entry == "..") continue;
            listing.names.emplace(entry);
            // Keeps the smallest entry for each folded key: "Title.PNG" beats "title.png" because
            // 'T' is 0x54 and 't' is 0x74.
            std::string& best = listing.by_folded_name[folded_name(entry)];
            // std::string compares as unsigned bytes
            if (best.empty() || std::string(entry) < best) best.assign(entry);
        }
        ::closedir(d);
        listing.device = st.st_dev;
        listing.inode = st.st_ino;
        listing.modified = st.st_mtim;
        listing.changed = st.st_ctim;
        // Judged on the times of the stat taken before reading. An unsettled listing stays in the
        // map but is reread on every lookup and ignored by resolve_in_stated_folder.
        listing.settled = !changed_lately(st.st_mtim) && !changed_lately(st.st_ctim);
    }
    const auto found = listing.by_folded_name.find(folded_name(name));
    return found == listing.by_folded_name.end() ? std::string() : found->second;
}

// Examples: ("", "a") gives "a", ("/", "a") gives "/a", and ("gra", "a") gives "gra/a".
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + '/' + name;
}

// "save/rest" as a path into the save folder set by set_save_folder; empty
// when the path does not lead into the save folder or none is set.
std::string into_save_folder(const std::string& path) {
    const std::string& save_folder = path_resolution_state().save_folder;
    // Runs after backslashes became slashes. An absolute path never leads into the save folder.
    if (save_folder.empty() || path.empty() || path.front() == '/') return {};
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    // Folded, so "SAVE/x" and "Save/x" both match, while "saved/x" does not.
    if (folded_name(first) != "save") return {};
    if (slash == std::string::npos) return save_folder;
    return join(save_folder, path.substr(slash + 1));
}

}  // namespace

PathResolutionState& path_resolution_state() {
    static PathResolutionState state;
    return state;
}

void set_save_folder(const std::string& host_folder) { path_resolution_state().save_folder = host_folder; }

// Only the first component is checked, with either separator. It does not consult the save folder,
// and "/save" yields an empty first component, so it gives false.
bool is_save_game_path(const std::string& game_path) {
    const size_t end = game_path.find_first_of("\\/");
    return folded_name(game_path.substr(0, end)) == "save";
}

const std::string& save_folder_override() { return path_resolution_state().save_folder; }

std::string resolve_in_folder(const std::string& host_folder, const std::string& name, bool* found) {
    std::string path = join(host_folder, name);
    bool there = entry_exists(path);
    if (!there) {
        const std::string entry = find_ignoring_case(host_folder, name);
        there = !entry.empty();
        if (there) path = join(host_folder, entry);
    }
    if (found) *found = there;
    return path;
}

// An empty path is confined. The loop runs up to and including size, so a final component, even an
// empty one after a trailing separator, is also checked. "a\..\b" is refused, while "a..b" and
// "..." pass.
bool is_confined_game_path(std::string_view game_path) {
    if (game_path.empty()) return true;
    if (game_path.front() == '/' || game_path.front() == '\\') return false;
    const auto letter = static_cast<unsigned char>(game_path.front());
    const bool is_letter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (game_path.size() >= 2 && is_letter && game_path[1] == ':') return false;
    size_t start = 0;
    while (start <= game_path.size()) {
        size_t end = game_path.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = game_path.size();
        if (game_path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string resolve_in_stated_folder(const std::string& host_folder, const struct stat& folder_stat,
                                     const std::string& name, bool* found) {
    // Only a single plain component can be answered from a listing; anything else goes straight to
    // the fallback.
    if (!name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos) {
        PathResolutionState& state = path_resolution_state();
        // The lock is released at the end of this block, before the fallback below. That fallback
        // locks the same non-recursive mutex, so holding it there would deadlock.
        std::unique_lock<std::mutex> hold(state.listings_lock);
        const auto kept = state.listings.find(host_folder.empty() ? "." : host_folder);
        if (kept != state.listings.end()) {
            const FolderListing& listing = kept->second;
            if (listing.settled && S_ISDIR(folder_stat.st_mode) && listing.device == folder_stat.st_dev &&
                listing.inode == folder_stat.st_ino && same_time(listing.modified, folder_stat.st_mtim) &&
                same_time(listing.changed, folder_stat.st_ctim)) {
                std::string entry = name;
                // As in resolve_in_folder, the exact name wins over any case-folded match.
                bool there = listing.names.count(name) > 0;
                if (!there) {
                    const auto match = listing.by_folded_name.find(folded_name(name));
                    there = match != listing.by_folded_name.end();
                    if (there) entry = match->second;
                }
                if (found) *found = there;
                return join(host_folder, entry);
            }
        }
    }
    return resolve_in_folder(host_folder, name, found);
}

std::string resolve_game_path(const std::string& game_path) {
    std::string path = game_path;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    if (path.empty()) return path;
    // The save redirection is applied before any lookup, so the save folder's own path is resolved
    // like the rest of the path.
    if (std::string saved = into_save_folder(path); !saved.empty()) path = std::move(saved);
    // the usual case: the path is there exactly as written
    if (path.find("//") == std::string::npos && entry_exists(path)) return path;

    const bool absolute = path.front() == '/';
    const bool trailing = path.back() == '/';

    std::vector<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // Empty pieces are dropped. "a//b" gives {"a", "b"}, and a leading '/' leaves no piece but
        // is remembered in absolute.
        if (end > start) components.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }

    std::string result = absolute ? "/" : "";
    bool looking = true;  // false once a component was not found at all
    for (const std::string& component : components) {
        if (looking) {
            // Example: "GRA/Title.PNG" becomes "gra", then "gra/title.png". Once a component is
            // missing, looking turns false and the rest is joined as written.
            result = resolve_in_folder(result, component, &looking);
        } else {
            result = join(result, component);
        }
    }
    // Restores a trailing separator that the split dropped. "/" alone already ends in '/'.
    if (trailing && (result.empty() || result.back() != '/')) result += '/';
    return result;
}
