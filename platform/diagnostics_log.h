// The diagnostics log: off unless the game or the headless runner was started
// with --log. Platform and game code report here what they could not do (a
// file that did not open or decode, a script command that was not understood)
// instead of dropping it; the game itself still shows nothing.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

// The log's state: where it writes, the frame it prints and the lines counted.
struct DiagnosticsLogState {
    FILE* out = nullptr;  // null while the log is off
    bool owns_file = false;
    int64_t frame = -1;  // -1 before the first frame
    std::array<int64_t, static_cast<size_t>(LogCategory::count)> counts{};
    bool capture = false;               // keep the problems for the --watch banner
    std::vector<std::string> problems;  // data, script and stage lines kept since the last forget
};

// The most problems kept for the banner; later ones are counted only.
constexpr size_t max_logged_problems = 8;

DiagnosticsLogState& diagnostics_log_state();

const char* log_category_name(LogCategory category);

// Opens the log: "-" writes to stderr, anything else is a file replaced from
// the start. False (and the log stays off) when the file cannot be written.
bool open_diagnostics_log(const std::string& path, std::string& error);

// Writes the summary (lines per category) and closes the log. Safe to call
// when the log is off.
void close_diagnostics_log();

// The frame number printed in each line: "start-up" until the first frame
// reads the keyboard, then the number of frames presented so far (the frame
// whose work is running). The platform keeps it up to date.
void set_diagnostics_frame(int64_t frame);
int64_t diagnostics_frame();

// How many lines of a category were written since the log was opened.
int64_t diagnostics_count(LogCategory category);
