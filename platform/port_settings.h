// The port's own settings (the game's sound switches stay in its setting.dat):
// a small "key = value" text file in the player's configuration folder,
//
//     fullscreen = no          yes or no
//     window = 1024x768        the window's size when it was last changed (optional)
//     scale = 1                the window opens at this multiple of 800 x 600
//                              when no window size is kept (1 to 8)
//     filter = sharp           sharp or smooth
//     volume = 100             master volume, 0 (silent) to 100
//     music_volume = 100       music, 0 (silent) to 100
//     effects_volume = 100     sound effects and voices, 0 (silent) to 100
//     auto_delay_ms = 1500     the reader's auto-advance: the wait after a page, 0 to 60000
//     auto_char_ms = 40        the reader's auto-advance: the wait per character, 0 to 1000
//     bind_z = a               the game's key Z is the key A (one line for each
//                              game key bound to another key; see key_names.h)
//
// The lines from music_volume on are written only when they differ from
// their defaults (above).
//
// Blank lines and lines starting with "#" are comments. A line that is damaged
// (no "=", an unknown key, a value out of range) is ignored, and the file is
// written back whole from the values in force, so it is mended the next time
// the game ends. The file is replaced atomically: a crash leaves the old file
// or the new one.
#pragma once

#include <array>
#include <string>

#include "platform/key_names.h"

// Every game key bound to itself.
std::array<int, kGameKeyCount> default_key_bindings();

struct PortSettings {
    bool fullscreen = false;
    int window_width = 0;  // 0: no window size kept
    int window_height = 0;
    int scale = 1;
    bool smooth = false;
    int volume = 100;
    int music_volume = 100;
    int effects_volume = 100;
    int auto_delay_ms = 1500;
    int auto_char_ms = 40;
    // The key that stands for each game key (kGameKeys order), by scan code.
    std::array<int, kGameKeyCount> bindings = default_key_bindings();
};

// The smallest and largest window size the file keeps.
constexpr int kMinWindowWidth = 160, kMinWindowHeight = 120;
constexpr int kMaxWindowSide = 16384;

// Reads the settings text: every good line sets its key; `damaged` counts the
// lines that were ignored (comments and blank lines are not damaged).
PortSettings parse_port_settings(const std::string& text, int& damaged);

// The text the file holds for these settings.
std::string format_port_settings(const PortSettings& settings);

// $XDG_CONFIG_HOME/quillondra/quillondra.conf, or ~/.config/... when
// XDG_CONFIG_HOME is unset, empty or not absolute; empty when neither it nor
// HOME gives a folder. The arguments are the two variables' values (null when unset).
std::string port_settings_path(const char* xdg_config_home, const char* home);

// Reads the file; false when it does not exist or cannot be read (`text` is
// then empty).
bool read_text_file(const std::string& path, std::string& text);

// Replaces the file with `text` atomically (a temporary file in the same
// folder, flushed to disk, then renamed over it), creating its folders when
// missing. False, with the reason in `error`, when that fails; the old file is
// then left as it was.
bool write_text_file_atomically(const std::string& path, const std::string& text, std::string& error);
