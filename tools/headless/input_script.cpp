/*
 * Turns the headless runner's input text into InputEvent values for the replay. parse_input_script
 * reads the text line by line, cuts each line at '#', splits it into words, and needs a frame
 * number followed by a verb. Each valid line appends one event, and a tap appends two.
 * parse_integer and parse_key_code check the words. The caller's whole vector is stable-sorted by
 * frame at the end. An error returns at once, leaving the events appended so far in place and
 * unsorted.
 */
#include "input_script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

struct KeyName {
    const char* name;
    int code;
};

// Names are matched against an upper-cased copy of the word, so "enter" and "Enter" both match
// ENTER. The code becomes InputEvent::code.
constexpr KeyName key_names[] = {
    {"ESCAPE", 0x01}, {"ENTER", 0x1C},    {"SPACE", 0x39}, {"Z", 0x2C},    {"X", 0x2D},         {"C", 0x2E},
    {"V", 0x2F},      {"B", 0x30},        {"P", 0x19},     {"R", 0x13},    {"T", 0x14},         {"LCTRL", 0x1D},
    {"RCTRL", 0x9D},  {"UP", 0xC8},       {"DOWN", 0xD0},  {"LEFT", 0xCB}, {"RIGHT", 0xCD},     {"F1", 0x3B},
    {"PAGEUP", 0xC9}, {"PAGEDOWN", 0xD1}, {"TAB", 0x0F},   {"A", 0x1E},    {"BACKSPACE", 0x0E},
};

// A whole-word integer: decimal, or hex with 0x. Fails on anything else.
bool parse_integer(const std::string& word, long long min, long long max, long long& value) {
    if (word.empty()) return false;
    // The word counts as hex only when something follows "0x". "0x" alone falls through to base
    // 10, stops at 'x' and fails the end check.
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const char* begin = word.c_str() + (hex ? 2 : 0);
    // A decimal word may start with '-' but never with '+'. A hex word takes no sign, so "0x-1"
    // and "+5" both fail, while "-5" passes if min allows it.
    if (*begin == '\0' || *begin == '+' || (hex && *begin == '-')) return false;
    char* end = nullptr;
    // strtoll sets ERANGE on overflow but never clears errno, so errno is reset first. The end
    // check then rejects trailing junk such as "12a".
    errno = 0;
    value = std::strtoll(begin, &end, hex ? 16 : 10);
    return errno == 0 && end && *end == '\0' && value >= min && value <= max;
}

}  // namespace

int parse_key_code(const std::string& word) {
    std::string upper = word;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const KeyName& k : key_names) {
        if (upper == k.name) return k.code;
    }
    long long value = 0;
    // Only an explicit 0x or 0X prefix is read as a number, so a decimal word such as "44" is
    // rejected. The original word is passed on because parse_integer accepts either case of x. The
    // range is 0..255.
    if (upper.size() > 2 && upper[0] == '0' && upper[1] == 'X' && parse_integer(word, 0, 255, value)) {
        return static_cast<int>(value);
    }
    return -1;
}

bool parse_input_script(const std::string& text, const std::string& name, std::vector<InputEvent>& events,
                        std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int line_number = 0;
    // The message uses the line_number current at the failure. The lambda returns false so callers
    // can write return fail(...).
    auto fail = [&](const std::string& what) {
        error = name + ":" + std::to_string(line_number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++line_number;
        // A '#' cuts the rest of the line even inside a word: "10 tap Z#note" is read as "10 tap
        // Z". Blank and comment-only lines are skipped but still counted.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;

        long long frame = 0;
        // The ceiling is half of INT64_MAX, so the frame + 1 computed for a tap cannot overflow.
        if (!parse_integer(w[0], 0, INT64_MAX / 2, frame)) {
            return fail("expected a frame number, found \"" + w[0] + "\"");
        }
        if (w.size() < 2) return fail("missing event after the frame number");
        const std::string& verb = w[1];
        InputEvent e;
        e.frame = frame;
        // The count must be exact, so extra words are an error too. fail has already set error,
        // and the caller only returns false.
        auto expect_words = [&](size_t n, const char* usage) {
            if (w.size() != n) {
                fail(std::string("expected \"F ") + usage + "\"");
                return false;
            }
            return true;
        };
        if (verb == "key") {
            if (!expect_words(4, "key CODE down|up")) return false;
            e.kind = InputEventKind::key;
            e.code = parse_key_code(w[2]);
            if (e.code < 0) return fail("unknown key \"" + w[2] + "\"");
            if (w[3] != "down" && w[3] != "up") return fail("expected down or up, found \"" + w[3] + "\"");
            e.down = w[3] == "down";
            events.push_back(e);
        } else if (verb == "tap") {
            if (!expect_words(3, "tap CODE")) return false;
            e.kind = InputEventKind::key;
            e.code = parse_key_code(w[2]);
            if (e.code < 0) return fail("unknown key \"" + w[2] + "\"");
            e.down = true;
            events.push_back(e);
            // A tap is two events: "100 tap Z" gives Z down at frame 100 and Z up at frame 101.
            e.frame = frame + 1;
            e.down = false;
            events.push_back(e);
        } else if (verb == "mouse") {
            if (!expect_words(4, "mouse X Y")) return false;
            long long x = 0, y = 0;
            if (!parse_integer(w[2], -100000, 100000, x) || !parse_integer(w[3], -100000, 100000, y)) {
                return fail("mouse position must be two integers");
            }
            e.kind = InputEventKind::mouse_move;
            e.x = static_cast<int>(x);
            e.y = static_cast<int>(y);
            events.push_back(e);
        } else if (verb == "mouse-button") {
            if (!expect_words(4, "mouse-button left|right|middle down|up")) return false;
            e.kind = InputEventKind::mouse_button;
            if (w[2] == "left")
                e.code = 1;
            else if (w[2] == "right")
                e.code = 2;
            else if (w[2] == "middle")
                e.code = 4;
            else
                return fail("unknown mouse button \"" + w[2] + "\"");
            if (w[3] != "down" && w[3] != "up") return fail("expected down or up, found \"" + w[3] + "\"");
            e.down = w[3] == "down";
            events.push_back(e);
        } else if (verb == "pad") {
            if (!expect_words(3, "pad BITS")) return false;
            long long bits = 0;
            if (!parse_integer(w[2], 0, 0xFFFF, bits)) return fail("pad bits must be a number 0..0xFFFF");
            e.kind = InputEventKind::pad;
            e.bits = static_cast<int>(bits);
            events.push_back(e);
        } else if (verb == "wheel") {
            if (!expect_words(3, "wheel up|down")) return false;
            if (w[2] != "up" && w[2] != "down") return fail("expected up or down, found \"" + w[2] + "\"");
            e.kind = InputEventKind::wheel;
            // One notch up is +1 and one notch down is −1, stored in code.
            e.code = w[2] == "up" ? 1 : -1;
            events.push_back(e);
        } else if (verb == "close") {
            if (!expect_words(2, "close")) return false;
            e.kind = InputEventKind::close;
            events.push_back(e);
        } else if (verb == "reload") {
            if (!expect_words(2, "reload")) return false;
            e.kind = InputEventKind::reload;
            events.push_back(e);
        } else {
            return fail("unknown event \"" + verb + "\"");
        }
    }
    // The sort is stable, so events on the same frame keep the order of their lines. "5 key Z
    // down" followed by "5 key Z up" stays down then up. A tap's up event sits among the other
    // events of frame F + 1 in the place of the tap's line.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return true;
}
