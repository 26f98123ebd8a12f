// The game's command line: what a player asks for when starting it. Reading
// it is pure (no file is touched); the launcher acts on the result.
#pragma once

#include <string>
#include <vector>

// What the command line asked for. Anything not given keeps its "as the port
// settings say" value, and with no option at all the game starts as it always
// did: in the working directory, with the settings file's window.
struct PlayerOptions {
    std::string data_dir;   // --data DIR; empty: the working directory
    std::string saves_dir;  // --saves DIR: saves in DIR/save, screenshots in DIR/screenshots
    int fullscreen = -1;    // --fullscreen 1, --window 0, -1 not given
    int scale = 0;          // --scale N (1..kMaxWindowScale), 0 not given
    int smooth = -1;        // --filter smooth 1, sharp 0, -1 not given
    bool mute = false;      // --mute: no sound at all, no audio device
    std::string log_file;   // --log FILE, "-" for stderr; empty: no log
    int scene = -1;         // --scene N: start story scene N at once
    int stage = -1;         // --stage N: start stage N's set-up at once
    bool watch = false;     // --watch: reload the scene or stage when a file it uses changes
    std::string at;         // --at LINE|LABEL: with --scene, start at that line or label of its script
};

constexpr int kMaxWindowScale = 8;

enum class CommandLineAction { play, help, version, bad_use };

struct CommandLine {
    CommandLineAction action = CommandLineAction::play;
    PlayerOptions options;
    std::string error;  // for bad_use: what was wrong, in one line
};

// Reads the arguments after the program's name. Options take their value as
// the next argument or after "=" ("--scale 2", "--scale=2"). A later option
// replaces an earlier one of the same kind (--data, --saves, --scale, --filter, --log,
// --scene, --stage, --at, and --fullscreen against --window), so a launcher can put
// its defaults first. --help and --version win over everything else when the
// whole command line is well formed.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// The usage text, ending with a newline.
const char* command_line_usage();
