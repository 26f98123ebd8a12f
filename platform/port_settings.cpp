/*
 * Reads and writes the port's settings file, a text of "key = value" lines with # comment lines.
 * parse_port_settings starts from the PortSettings defaults, applies each line it understands and
 * counts the rest as damaged. format_port_settings writes a fixed layout back, leaving out values
 * equal to the defaults and bindings that are a key's own. port_settings_path picks where the file
 * lives, read_text_file reads it through open_regular_file, and write_text_file_atomically
 * replaces it through a temporary file in the same folder.
 */
#include "platform/port_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/command_line.h"
#include "platform/regular_files.h"

namespace {

// Strips spaces, tabs and carriage returns at both ends, so a file with CRLF line ends parses like
// one with LF; other whitespace stays and makes a value fail.
std::string trim(const std::string& s) {
    size_t begin = 0, end = s.size();
    while (begin < end && (s[begin] == ' ' || s[begin] == '\t' || s[begin] == '\r')) ++begin;
    while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\r')) --end;
    return s.substr(begin, end - begin);
}

// Only plain decimal digits: no sign, no spaces. At most nine digits keeps value below 10^9,
// inside int, so the loop cannot overflow before the range check. "0600" gives 600; "-1" and "1e3"
// fail. out changes only on success.
bool parse_int(const std::string& text, int min, int max, int& out) {
    if (text.empty() || text.size() > 9) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < min || value > max) return false;
    out = value;
    return true;
}

// Only these exact lowercase words count: "Yes" fails and leaves out unchanged.
bool parse_yes_no(const std::string& text, bool& out) {
    if (text == "yes" || text == "true" || text == "1" || text == "on") {
        out = true;
        return true;
    }
    if (text == "no" || text == "false" || text == "0" || text == "off") {
        out = false;
        return true;
    }
    return false;
}

// One "key = value" line into the settings; false when it is damaged.
bool apply_line(const std::string& key, const std::string& value, PortSettings& s) {
    // Keys are case-sensitive. A damaged line leaves its field as it was, so a later good line for
    // the same key wins over an earlier one.
    if (key == "fullscreen") return parse_yes_no(value, s.fullscreen);
    if (key == "scale") return parse_int(value, 1, kMaxWindowScale, s.scale);
    if (key == "volume") return parse_int(value, 0, 100, s.volume);
    if (key == "music_volume") return parse_int(value, 0, 100, s.music_volume);
    if (key == "effects_volume") return parse_int(value, 0, 100, s.effects_volume);
    if (key == "auto_delay_ms") return parse_int(value, 0, 60000, s.auto_delay_ms);
    if (key == "auto_char_ms") return parse_int(value, 0, 1000, s.auto_char_ms);
    // The text after bind_ must equal kGameKeys[index].name itself, not only name the same code.
    // Unlike SetKeyBinding, nothing here swaps, so a file can bind two game keys to one key.
    if (key.rfind("bind_", 0) == 0) {
        const int index = game_key_index(key_code_from_name(key.substr(5)));
        const int code = key_code_from_name(value);
        // only a game key's own name after bind_, and never a fixed key
        if (index < 0 || key.substr(5) != kGameKeys[index].name || code <= 0 || key_is_fixed(code)) return false;
        s.bindings[static_cast<size_t>(index)] = code;
        return true;
    }
    if (key == "filter") {
        if (value != "sharp" && value != "smooth") return false;
        s.smooth = value == "smooth";
        return true;
    }
    // "1024x768" splits at the first 'x'; each side must lie in its own minimum..kMaxWindowSide,
    // and both fields change only when both sides parse.
    if (key == "window") {
        const size_t x = value.find('x');
        int w = 0, h = 0;
        if (x == std::string::npos || !parse_int(value.substr(0, x), kMinWindowWidth, kMaxWindowSide, w) ||
            !parse_int(value.substr(x + 1), kMinWindowHeight, kMaxWindowSide, h)) {
            return false;
        }
        s.window_width = w;
        s.window_height = h;
        return true;
    }
    return false;
}

// Creates every missing folder of `folder` (like mkdir -p).
bool make_folders(const std::string& folder, std::string& error) {
    if (folder.empty()) return true;
    std::string partial;
    size_t start = 0;
    // The <= lets the last part, which has no slash after it, be handled; after it start is size +
    // 1 and the loop ends.
    while (start <= folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        partial = folder.substr(0, end);
        start = end + 1;
        if (partial.empty()) continue;
        struct stat st;
        if (::stat(partial.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                error = partial + ": not a folder";
                return false;
            }
            continue;
        }
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = partial + ": cannot create the folder: " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace

// Each game key bound to its own code; note_bindings compares against this to tell the identity
// case.
std::array<int, kGameKeyCount> default_key_bindings() {
    std::array<int, kGameKeyCount> bindings{};
    for (int i = 0; i < kGameKeyCount; ++i) bindings[static_cast<size_t>(i)] = kGameKeys[i].code;
    return bindings;
}

// Example: "scale = 3\nvolume=loud\njunk" gives scale 3, defaults elsewhere and damaged 2. A line
// is a comment only when '#' comes first after trimming, so "scale = 2 # x" is damaged.
PortSettings parse_port_settings(const std::string& text, int& damaged) {
    PortSettings settings;
    damaged = 0;
    std::istringstream lines(text);
    for (std::string raw; std::getline(lines, raw);) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const size_t equals = line.find('=');
        // The split is at the first '=', so a value may hold further '=' characters; both sides
        // are trimmed before apply_line sees them.
        if (equals == std::string::npos ||
            !apply_line(trim(line.substr(0, equals)), trim(line.substr(equals + 1)), settings)) {
            ++damaged;
        }
    }
    return settings;
}

// fullscreen, scale, filter and volume are always written; window only when both sides are set,
// which SetPlayerSetting's window_scale clears so the scale alone decides the size; the rest only
// when they differ from a default-built PortSettings.
std::string format_port_settings(const PortSettings& s) {
    std::string text =
        "# Quillondra's own settings; the game's sound switches stay in its save folder.\n"
        "# Written by the game when it ends: lines it does not understand are dropped.\n";
    text += std::string("fullscreen = ") + (s.fullscreen ? "yes" : "no") + "\n";
    if (s.window_width > 0 && s.window_height > 0) {
        text += "window = " + std::to_string(s.window_width) + "x" + std::to_string(s.window_height) + "\n";
    }
    text += "scale = " + std::to_string(s.scale) + "\n";
    text += std::string("filter = ") + (s.smooth ? "smooth" : "sharp") + "\n";
    text += "volume = " + std::to_string(s.volume) + "\n";
    const PortSettings defaults;
    if (s.music_volume != defaults.music_volume) text += "music_volume = " + std::to_string(s.music_volume) + "\n";
    if (s.effects_volume != defaults.effects_volume) {
        text += "effects_volume = " + std::to_string(s.effects_volume) + "\n";
    }
    if (s.auto_delay_ms != defaults.auto_delay_ms) text += "auto_delay_ms = " + std::to_string(s.auto_delay_ms) + "\n";
    if (s.auto_char_ms != defaults.auto_char_ms) text += "auto_char_ms = " + std::to_string(s.auto_char_ms) + "\n";
    for (int i = 0; i < kGameKeyCount; ++i) {
        const int code = s.bindings[static_cast<size_t>(i)];
        if (code != kGameKeys[i].code)
            text += std::string("bind_") + kGameKeys[i].name + " = " + key_file_name(code) + "\n";
    }
    return text;
}

// The config home counts only when absolute; otherwise home plus "/.config"; neither gives an
// empty path, which callers take as no file. Trailing slashes go: "/cfg//" gives
// "/cfg/quillondra/quillondra.conf".
std::string port_settings_path(const char* xdg_config_home, const char* home) {
    std::string base;
    if (xdg_config_home && xdg_config_home[0] == '/') {
        base = xdg_config_home;
    } else if (home && home[0] != '\0') {
        base = std::string(home) + "/.config";
    } else {
        return {};
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/quillondra/quillondra.conf";
}

// open_regular_file's error details are dropped: any failure to open returns false with text
// empty.
bool read_text_file(const std::string& path, std::string& text) {
    text.clear();
    int error = 0;
    bool not_a_file = false;
    FILE* f = open_regular_file(path, error, not_a_file);
    if (!f) return false;
    char buffer[4096];
    // The file is small; anything past 64 KiB is not a settings file.
    while (text.size() < 65536) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, f);
        if (got == 0) break;
        text.append(buffer, got);
    }
    // A read error discards what was read, so a half-read file is never parsed.
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    if (!ok) text.clear();
    return ok;
}

// Order: folders, a temporary file beside the target (mkstemp fills in the XXXXXX), write
// everything, fsync, close, rename over the target, then fsync the folder so the rename itself
// reaches the disk. Keeping the temporary file in the same folder lets rename replace the target
// in one step; on any failure the temporary file is removed and the target is left as it was.
bool write_text_file_atomically(const std::string& path, const std::string& text, std::string& error) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (!make_folders(folder, error)) return false;

    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    size_t done = 0;
    bool ok = true;
    // write may take only part of the text, so the loop goes on from done; EINTR retries, and 0 or
    // another error stops it. Empty text writes nothing and still replaces the target with an
    // empty file.
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // Taken before close, which may change errno, so the message names the write or fsync failure.
    int saved_errno = errno;
    // close runs even after a failed write, so the descriptor is always closed; a close error also
    // fails the call.
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        saved_errno = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = path + ": cannot write: " + std::strerror(saved_errno);
        return false;
    }
    // Opening or syncing the folder may fail without failing the call: the file is already in
    // place.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
