// Running the real windowed game in tests: a virtual X display (Xvfb) with a
// window manager (openbox), the game as a child process, and the X tools that
// find its window, press its keys and capture what it shows (xdotool,
// xwininfo, xwd).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// An environment change for a child: {name, value} sets, {name, nullopt} unsets.
using EnvChange = std::pair<std::string, std::optional<std::string>>;

// Starts a program with its output in files; -1 when it cannot start.
pid_t spawn_program(const std::vector<std::string>& argv, const std::vector<EnvChange>& env,
                    const std::string& stdout_file, const std::string& stderr_file);

// Waits for the child to end: its exit status, or nullopt (the child is then
// killed) when it has not ended within timeout_ms.
std::optional<int> wait_for_exit(pid_t pid, int timeout_ms);

// Runs a shell command and returns what it printed on stdout.
std::string command_output(const std::string& command);

// True when every program is on the PATH.
bool programs_available(const std::vector<std::string>& names);

// Whether the tests that need a virtual display can run; why not otherwise.
std::string virtual_display_missing();

// A virtual X display of 1024 x 768 with a window manager, stopped when the
// object goes. ok() is false when it did not start.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return !name_.empty() && wm_ != -1; }
    const std::string& name() const { return name_; }  // ":N"

    // A command run with DISPLAY set to this display; returns its stdout.
    std::string run(const std::string& command) const;
    // The id of the game's window, once it is shown; empty after timeout_ms.
    std::string wait_for_window(int timeout_ms) const;
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Geometry geometry(const std::string& window) const;  // the root window for "root"
    void press(const std::string& window, const std::string& keys) const;
    // The window's pixels as 0xRRGGBB, width x height; empty when it fails.
    std::vector<uint32_t> capture(const std::string& window, int& width, int& height) const;

private:
    std::string name_;
    std::filesystem::path home_;
    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
};
