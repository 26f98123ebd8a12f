// The windowed game's start and end: the command line, the start-up checks,
// the port settings and the log (PrepareLaunch and FinishLaunch). The game's
// main only calls these two around run_game; everything that touches the
// system for them lives here, on the platform's side.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio_system.h"
#include "platform/command_line.h"
#include "platform/diagnostics_log.h"
#include "platform/folder_checks.h"
#include "platform/library_versions.h"
#include "platform/message_text.h"
#include "platform/launch_state.h"
#include "platform/path_resolution.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/player_settings.h"
#include "platform/port_settings.h"
#include "platform/save_moves.h"
#include "platform/window_sdl.h"

#ifndef QUILLONDRA_VERSION
#define QUILLONDRA_VERSION "unknown"
#endif

namespace {

std::string absolute_path(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) return path;
    p = p.lexically_normal();
    std::string text = p.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// A problem that stops the game: on stderr, in the log, and in a message box
// when there is a display to show it on, its lines wrapped to fit a screen.
// The hint for developers (how to make data in the source tree) goes to
// stderr only.
int stop(const std::string& message, const std::string& developer_hint = {}) {
    std::fprintf(stderr, "quillondra: %s\n", message.c_str());
    if (!developer_hint.empty()) std::fprintf(stderr, "quillondra: %s\n", developer_hint.c_str());
    LogMessage(LogCategory::system, "%s", message.c_str());
    if (launch_state().display) sdl_show_error_box("Quillondra", wrap_message(message, kMessageBoxColumns));
    close_diagnostics_log();
    return 1;
}

// The program's own file (to tell an installed copy), empty when unknown.
std::string program_path() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<size_t>(n));
}

// The window and sound as the settings file says, with the command line winning.
DesktopSettings desktop_settings(const PortSettings& file, const PlayerOptions& options,
                                 const std::string& save_folder) {
    DesktopSettings desktop;
    const int scale = options.scale > 0 ? options.scale : file.scale;
    desktop.scale = scale;
    if (options.scale == 0 && file.window_width > 0 && file.window_height > 0) {
        desktop.window_width = file.window_width;
        desktop.window_height = file.window_height;
        desktop.size_from_scale = false;
        desktop.scale = std::max(1, std::min(file.window_width / 800, file.window_height / 600));
    } else {
        desktop.window_width = 800 * scale;
        desktop.window_height = 600 * scale;
    }
    desktop.fullscreen = options.fullscreen >= 0 ? options.fullscreen == 1 : file.fullscreen;
    desktop.smooth = options.smooth >= 0 ? options.smooth == 1 : file.smooth;
    desktop.volume = file.volume;
    // A master volume of 0 is silence, with the device open so that the menu
    // can bring the sound back; only --mute opens none.
    desktop.mute = options.mute;
    desktop.screenshot_folder = screenshot_folder_for(save_folder);
    return desktop;
}

void read_settings() {
    LaunchState& launch = launch_state();
    launch.settings_path = port_settings_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    int damaged = 0;
    if (!launch.settings_path.empty() && read_text_file(launch.settings_path, launch.settings_text)) {
        launch.settings = parse_port_settings(launch.settings_text, damaged);
        LogMessage(LogCategory::system, "settings read from %s", launch.settings_path.c_str());
        if (damaged) {
            LogMessage(LogCategory::system, "%s: %d damaged line%s ignored (rewritten when the game ends)",
                       launch.settings_path.c_str(), damaged, damaged == 1 ? "" : "s");
        }
    } else {
        launch.settings_text.clear();
        launch.settings = PortSettings{};
        LogMessage(LogCategory::system, "no settings file%s%s: defaults used",
                   launch.settings_path.empty() ? "" : " at ", launch.settings_path.c_str());
    }
    use_player_settings(launch.settings);
}

// Keeps what the player changed in the menu and in the window while playing
// (the command line's choices are for one run only and are not kept).
bool write_settings() {
    LaunchState& launch = launch_state();
    if (launch.settings_path.empty()) return false;
    PortSettings kept = player_settings_state().kept;
    const DesktopChanges& changes = platform_state().desktop_changes;
    if (changes.fullscreen_changed) kept.fullscreen = changes.fullscreen;
    if (changes.size_changed && changes.window_width > 0 && changes.window_height > 0) {
        kept.window_width = changes.window_width;
        kept.window_height = changes.window_height;
    }
    const std::string text = format_port_settings(kept);
    if (text == launch.settings_text) return true;
    std::string error;
    if (write_text_file_atomically(launch.settings_path, text, error)) {
        LogMessage(LogCategory::system, "settings written to %s", launch.settings_path.c_str());
        launch.settings_text = text;
        return true;
    }
    LogMessage(LogCategory::system, "settings not kept: %s", error.c_str());
    return false;
}

// Where the saves go: --saves DIR; an installed copy's data in the player's
// own folder; otherwise the data folder's own save folder when it can be
// written (else the player's folder). `moves` is set when saves an older
// version kept in the data folder move to the new place.
SaveLocation save_location(const PlayerOptions& options, const std::string& data_folder, bool& moves) {
    moves = false;
    if (!options.saves_dir.empty()) {
        moves = true;
        return save_location_in(absolute_path(options.saves_dir));
    }
    if (is_installed_data_folder(data_folder, program_path())) {
        const std::string base = player_data_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (base.empty()) {
            SaveLocation none;
            none.in_data_folder = false;
            none.problem =
                "Nowhere to keep the save files: neither XDG_DATA_HOME nor HOME names a folder for "
                "the player's own files.";
            return none;
        }
        moves = true;
        return save_location_in(base);
    }
    return choose_save_location(data_folder, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace

LaunchState& launch_state() {
    static LaunchState state;
    return state;
}

int PrepareLaunch(int argc, char** argv, LaunchRequest* request) {
    LaunchState& launch = launch_state();
    launch = LaunchState{};
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
    const CommandLine command_line = parse_command_line(arguments);
    switch (command_line.action) {
        case CommandLineAction::help:
            std::fputs(command_line_usage(), stdout);
            return 0;
        case CommandLineAction::version:
            std::printf("quillondra %s\n%s", QUILLONDRA_VERSION, library_versions().c_str());
            return 0;
        case CommandLineAction::bad_use:
            std::fprintf(stderr, "quillondra: %s\n%s", command_line.error.c_str(), command_line_usage());
            return 2;
        case CommandLineAction::play:
            break;
    }
    const PlayerOptions& options = command_line.options;
    if (options.scene >= 0 && options.stage >= 0) {
        std::fprintf(stderr, "quillondra: --scene and --stage cannot be given together\n%s", command_line_usage());
        return 2;
    }

    if (!options.log_file.empty()) {
        std::string error;
        if (!open_diagnostics_log(options.log_file == "-" ? options.log_file : absolute_path(options.log_file),
                                  error)) {
            std::fprintf(stderr, "quillondra: %s\n", error.c_str());
            return 2;
        }
    }

    // Nothing is created before every check has passed.
    const std::string display_problem = sdl_display_problem();
    launch.display = display_problem.empty();
    const std::string data_folder = absolute_path(options.data_dir.empty() ? "." : options.data_dir);
    if (const std::string problem = data_folder_problem(data_folder); !problem.empty()) {
        return stop(problem, "In the source tree, \"make data\" writes the sample data to build/data.");
    }
    bool moves = false;
    const SaveLocation save = save_location(options, data_folder, moves);
    if (!save.problem.empty()) return stop(save.problem);
    if (::chdir(data_folder.c_str()) != 0) {
        return stop("The data folder \"" + data_folder + "\" cannot be entered: " + std::strerror(errno));
    }
    if (const std::string problem = launch_number_problem(options.scene, options.stage); !problem.empty()) {
        std::fprintf(stderr, "quillondra: %s\n%s", problem.c_str(), command_line_usage());
        LogMessage(LogCategory::system, "%s", problem.c_str());
        close_diagnostics_log();
        return 2;
    }
    if (!display_problem.empty()) {
        return stop("No display to open the window on: " + display_problem +
                    ".\nStart it from a desktop session (or set DISPLAY to the X display to use).");
    }
    if (!save.in_data_folder) {
        std::string error;
        if (!create_save_folder(save.folder, error)) return stop(error);
        set_save_folder(save.folder);
    }
    LogMessage(LogCategory::system, "quillondra %s, data folder %s", QUILLONDRA_VERSION, data_folder.c_str());
    LogMessage(LogCategory::save, "save folder %s%s", save.folder.c_str(),
               moves                 ? " (the player's own, outside the data folder)"
               : save.in_data_folder ? ""
                                     : " (the data folder cannot be written)");
    if (moves) {
        const std::string old_saves = resolve_game_path(data_folder + "/save");
        for (const std::string& line : move_old_saves(old_saves, save.folder, screenshot_folder_for(save.folder))) {
            LogMessage(LogCategory::save, "%s", line.c_str());
        }
    }

    read_settings();
    PlatformState& platform = platform_state();
    platform.desktop = desktop_settings(launch.settings, options, save.folder);
    platform.desktop_changes = DesktopChanges{};
    set_master_volume(platform.desktop.volume);
    LogMessage(LogCategory::video, "window %dx%d%s, filter %s; sound %s, volume %d", platform.desktop.window_width,
               platform.desktop.window_height, platform.desktop.fullscreen ? ", fullscreen" : "",
               platform.desktop.smooth ? "smooth" : "sharp", platform.desktop.mute ? "off" : "on",
               platform.desktop.volume);

    if (request) {
        request->scene = options.scene;
        request->stage = options.stage;
        request->watch = options.watch;
        request->at = options.at;
    }
    launch.started = true;
    return -1;
}

int KeepPlayerSettings() {
    if (!launch_state().started) return 0;  // the headless runner keeps nothing
    return write_settings() ? 0 : -1;
}

int FinishLaunch(int exit_code) {
    LaunchState& launch = launch_state();
    if (launch.started) {
        const PlatformState& platform = platform_state();
        if (exit_code == -1) {
            const std::string message =
                "The window could not open: " +
                (platform.start_error.empty() ? std::string("the platform did not start") : platform.start_error);
            std::fprintf(stderr, "quillondra: %s\n", message.c_str());
            LogMessage(LogCategory::system, "%s", message.c_str());
            if (launch.display) sdl_show_error_box("Quillondra", message);
        } else {
            write_settings();
        }
    }
    launch.started = false;
    close_diagnostics_log();
    return exit_code;
}
