// Runs a command as a child process and reports what the system counted for
// it: CPU seconds (user + system), wall seconds and peak resident memory.
#pragma once

#include <string>
#include <vector>

struct RunFigures {
    double cpu_s = 0;
    double wall_s = 0;
    double peak_mb = 0;  // largest resident set of the child, in MiB
    int exit_code = -1;
};

struct Command {
    std::vector<std::string> argv;
    std::vector<std::string> env;  // NAME=VALUE added to the environment
    std::string cwd;               // empty: the current folder
    double kill_after_s = 0;       // > 0: SIGTERM after that many seconds
};

RunFigures run_command(const Command& command);

// The median of a list of numbers (the mean of the middle two for an even count).
double median(std::vector<double> values);
