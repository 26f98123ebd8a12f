/*
 * Maps scan codes 1..255 to the text shown to the player and the lower-case names used in files,
 * and maps a file name or hex code back to a scan code. One table of named keys serves both
 * directions. key_label and key_file_name look a code up there and fall back to generated hex
 * text. key_code_from_name tries the table's file names before it reads a hex code. The file also
 * holds the keys the player may bind and the test for keys that are never bound.
 */
#include "platform/key_names.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// file_name must stay lower case, because key_code_from_name compares it against input it has
// already lowered.
struct NamedKey {
    int code;
    const char* label;      // for the player
    const char* file_name;  // in files, lower case
};

// Codes missing from this table get hex text instead of a name. Every lookup stops at the first
// match, so a repeated code or file name would leave the later entry unreachable.
constexpr NamedKey kNamedKeys[] = {
    {0x01, "Escape", "escape"},
    {0x02, "1", "1"},
    {0x03, "2", "2"},
    {0x04, "3", "3"},
    {0x05, "4", "4"},
    {0x06, "5", "5"},
    {0x07, "6", "6"},
    {0x08, "7", "7"},
    {0x09, "8", "8"},
    {0x0A, "9", "9"},
    {0x0B, "0", "0"},
    {0x0C, "-", "minus"},
    {0x0D, "=", "equals"},
    {0x0E, "Backspace", "backspace"},
    {0x0F, "Tab", "tab"},
    {0x10, "Q", "q"},
    {0x11, "W", "w"},
    {0x12, "E", "e"},
    {0x13, "R", "r"},
    {0x14, "T", "t"},
    {0x15, "Y", "y"},
    {0x16, "U", "u"},
    {0x17, "I", "i"},
    {0x18, "O", "o"},
    {0x19, "P", "p"},
    {0x1A, "[", "lbracket"},
    {0x1B, "]", "rbracket"},
    {0x1C, "Enter", "enter"},
    {0x1D, "Left Ctrl", "lctrl"},
    {0x1E, "A", "a"},
    {0x1F, "S", "s"},
    {0x20, "D", "d"},
    {0x21, "F", "f"},
    {0x22, "G", "g"},
    {0x23, "H", "h"},
    {0x24, "J", "j"},
    {0x25, "K", "k"},
    {0x26, "L", "l"},
    {0x27, ";", "semicolon"},
    {0x28, "'", "apostrophe"},
    {0x29, "`", "grave"},
    {0x2A, "Left Shift", "lshift"},
    {0x2B, "\\", "backslash"},
    {0x2C, "Z", "z"},
    {0x2D, "X", "x"},
    {0x2E, "C", "c"},
    {0x2F, "V", "v"},
    {0x30, "B", "b"},
    {0x31, "N", "n"},
    {0x32, "M", "m"},
    {0x33, ",", "comma"},
    {0x34, ".", "period"},
    {0x35, "/", "slash"},
    {0x36, "Right Shift", "rshift"},
    {0x37, "Keypad *", "kp_multiply"},
    {0x38, "Left Alt", "lalt"},
    {0x39, "Space", "space"},
    {0x3A, "Caps Lock", "capslock"},
    {0x3B, "F1", "f1"},
    {0x3C, "F2", "f2"},
    {0x3D, "F3", "f3"},
    {0x3E, "F4", "f4"},
    {0x3F, "F5", "f5"},
    {0x40, "F6", "f6"},
    {0x41, "F7", "f7"},
    {0x42, "F8", "f8"},
    {0x43, "F9", "f9"},
    {0x44, "F10", "f10"},
    {0x45, "Num Lock", "numlock"},
    {0x46, "Scroll Lock", "scrolllock"},
    {0x47, "Keypad 7", "kp7"},
    {0x48, "Keypad 8", "kp8"},
    {0x49, "Keypad 9", "kp9"},
    {0x4A, "Keypad -", "kp_minus"},
    {0x4B, "Keypad 4", "kp4"},
    {0x4C, "Keypad 5", "kp5"},
    {0x4D, "Keypad 6", "kp6"},
    {0x4E, "Keypad +", "kp_plus"},
    {0x4F, "Keypad 1", "kp1"},
    {0x50, "Keypad 2", "kp2"},
    {0x51, "Keypad 3", "kp3"},
    {0x52, "Keypad 0", "kp0"},
    {0x53, "Keypad .", "kp_period"},
    {0x57, "F11", "f11"},
    {0x58, "F12", "f12"},
    {0x9C, "Keypad Enter", "kp_enter"},
    {0x9D, "Right Ctrl", "rctrl"},
    {0xB5, "Keypad /", "kp_divide"},
    {0xB8, "Right Alt", "ralt"},
    {0xC7, "Home", "home"},
    {0xC8, "Up", "up"},
    {0xC9, "Page Up", "pageup"},
    {0xCB, "Left", "left"},
    {0xCD, "Right", "right"},
    {0xCF, "End", "end"},
    {0xD0, "Down", "down"},
    {0xD1, "Page Down", "pagedown"},
    {0xD2, "Insert", "insert"},
    {0xD3, "Delete", "delete"},
};

// Linear scan that returns nullptr for any code not listed, including 0 and codes outside 0..255.
const NamedKey* named_key(int code) {
    for (const NamedKey& k : kNamedKeys) {
        if (k.code == code) return &k;
    }
    return nullptr;
}

// Builds the "Key 0xNN" text for codes 1..255 once; for example, 0x5B gives "Key 0x5B", which is 8
// characters plus the terminator in a 10-byte row. Row 0 stays empty.
struct UnnamedLabels {
    char text[256][10] = {};
    UnnamedLabels() {
        for (int code = 1; code < 256; ++code) std::snprintf(text[code], sizeof text[code], "Key 0x%02X", code);
    }
};

}  // namespace

// The order of entries is the menu's order, and the array must hold exactly kGameKeyCount entries.
// Each name equals the file_name that kNamedKeys gives the same code, for example 0x1D is "lctrl".
const GameKey kGameKeys[kGameKeyCount] = {
    {0x2C, "z", "confirm, grab, next text"},
    {0x2D, "x", "back"},
    {0x39, "space", "confirm, grab, next text"},
    {0x1C, "enter", "skip the scene"},
    {0xC8, "up", "up"},
    {0xD0, "down", "down"},
    {0xCB, "left", "left"},
    {0xCD, "right", "right"},
    {0x19, "p", "options panel"},
    {0x30, "b", "music on/off"},
    {0x2F, "v", "voices on/off"},
    {0x2E, "c", "sound effects on/off"},
    {0x13, "r", "retry the stage"},
    {0x14, "t", "back to the title"},
    {0x1D, "lctrl", "text window; clear (both Ctrl)"},
    {0x9D, "rctrl", "text window; clear (both Ctrl)"},
};

// A named code returns its table label, for example 0x39 gives "Space". Any other code returns the
// hex text, built on the first call by the function-local static. The returned pointer stays valid
// for the rest of the program.
const char* key_label(int scan_code) {
    if (scan_code <= 0 || scan_code > 255) return "";
    if (const NamedKey* k = named_key(scan_code)) return k->label;
    static const UnnamedLabels labels;
    return labels.text[scan_code];
}

// Unlike key_label, this falls back to lower-case hex. For example, 0xB7 gives "0xb7", and
// key_code_from_name reads that back as 0xB7.
std::string key_file_name(int scan_code) {
    if (scan_code <= 0 || scan_code > 255) return {};
    if (const NamedKey* k = named_key(scan_code)) return k->file_name;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", scan_code);
    return hex;
}

// Each byte is cast to unsigned char before tolower so that negative chars are valid arguments.
// The table's file names are tried first, so a name like "lctrl" is never read as hex.
int key_code_from_name(const std::string& name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const NamedKey& k : kNamedKeys) {
        if (lower == k.file_name) return k.code;
    }
    // Only one or two hex digits after "0x" are read: "0x1D" gives 29. "0x" alone, "0x123" and
    // "0x00" all give -1, the last because 0 is not a key.
    if (lower.size() > 2 && lower.size() <= 4 && lower[0] == '0' && lower[1] == 'x') {
        int value = 0;
        for (size_t i = 2; i < lower.size(); ++i) {
            const char c = lower[i];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        return value >= 1 && value <= 255 ? value : -1;
    }
    return -1;
}

// Returns the first matching index in menu order.
int game_key_index(int code) {
    for (int i = 0; i < kGameKeyCount; ++i) {
        if (kGameKeys[i].code == code) return i;
    }
    return -1;
}

// These are the codes that kNamedKeys names Escape, F1, F11 and F12.
bool key_is_fixed(int scan_code) {
    return scan_code == 0x01 || scan_code == 0x3B || scan_code == 0x57 || scan_code == 0x58;
}
