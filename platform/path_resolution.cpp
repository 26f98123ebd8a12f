// Case-insensitive lookup of game paths on a case-sensitive file system.
#include "platform/path_resolution.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string_view>
#include <vector>

namespace {

bool entry_exists(const std::string& host_path) {
    struct stat st;
    return ::lstat(host_path.c_str(), &st) == 0;
}

bool is_sjis_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

unsigned char fold_ascii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Equal apart from the case of A to Z outside Shift-JIS pairs. Two names that
// differ only in letter case have their pairs at the same places, so following
// the pairs of one of them is enough.
bool same_name_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    bool trail = false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (trail) {
            if (ca != cb) return false;
            trail = false;
        } else {
            if (fold_ascii(ca) != fold_ascii(cb)) return false;
            trail = is_sjis_lead(ca);
        }
    }
    return true;
}

// The entry of folder `dir` that matches `name` without regard to case, the
// first in byte order when several do; empty when none does.
std::string find_ignoring_case(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string best;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view entry(e->d_name);
        if (entry == "." || entry == "..") continue;
        if (!same_name_ignoring_case(entry, name)) continue;
        // std::string compares as unsigned bytes
        if (best.empty() || std::string(entry) < best) best.assign(entry);
    }
    ::closedir(d);
    return best;
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + '/' + name;
}

std::string g_save_folder;

// "save/rest" as a path into the save folder set by set_save_folder; empty
// when the path does not lead into the save folder or none is set.
std::string into_save_folder(const std::string& path) {
    if (g_save_folder.empty() || path.empty() || path.front() == '/') return {};
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    if (!same_name_ignoring_case(first, "save")) return {};
    if (slash == std::string::npos) return g_save_folder;
    return join(g_save_folder, path.substr(slash + 1));
}

}  // namespace

void set_save_folder(const std::string& host_folder) { g_save_folder = host_folder; }

const std::string& save_folder_override() { return g_save_folder; }

std::string resolve_game_path(const std::string& game_path) {
    std::string path = game_path;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    if (path.empty()) return path;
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
        if (end > start) components.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }

    std::string result = absolute ? "/" : "";
    bool looking = true;  // false once a component was not found at all
    for (const std::string& component : components) {
        std::string next = join(result, component);
        if (looking && !entry_exists(next)) {
            const std::string found = find_ignoring_case(result, component);
            if (found.empty()) {
                looking = false;
            } else {
                next = join(result, found);
            }
        }
        result = std::move(next);
    }
    if (trailing && (result.empty() || result.back() != '/')) result += '/';
    return result;
}
