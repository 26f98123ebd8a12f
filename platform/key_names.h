// Names of keyboard keys (by scan code) as the settings file, the headless
// runner's input files and the player's menu write them, and the keys of the
// game that the player may bind to other keys.
#pragma once

#include <string>

// "A", "Space", "Left Ctrl", "F5", ...; "Key 0x5B" style text for a key with
// no name of its own; "" for 0 or a code out of 0..255.
const char* key_label(int scan_code);

// The key's name in files: "a", "space", "lctrl", "f5", ... or "0x5b"; "" for
// a code out of 1..255.
std::string key_file_name(int scan_code);

// The scan code a name stands for, without regard to letter case: a file name
// ("lctrl"), a hex code ("0x1D"), or -1 when it is neither.
int key_code_from_name(const std::string& name);

// The keys the game reads that the player may bind to other keys, in the
// order the menu lists them.
struct GameKey {
    int code;          // the scan code the game reads
    const char* name;  // in the settings file: bind_NAME
    const char* role;  // what it does, for the menu
};
constexpr int kGameKeyCount = 16;
extern const GameKey kGameKeys[kGameKeyCount];

// The index of a game key by its scan code, -1 for another key.
int game_key_index(int code);

// Keys that always keep their own meaning and are never bound: Escape (quit),
// F1 (the menu), F11 (fullscreen) and F12 (screenshot).
bool key_is_fixed(int scan_code);
