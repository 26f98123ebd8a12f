// Runs quillondra-lint in a child process, and writes script text the way a
// writer converts it (UTF-8 to code page 932, CR LF line ends).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct LintRun {
    int exit_code = -1;
    std::string output;        // stdout: the diagnostics
    std::string error_output;  // stderr: the summary or a usage message
};

// quillondra-lint --data data_dir followed by the arguments.
LintRun run_lint(const std::filesystem::path& data_dir, const std::vector<std::string>& arguments);

// UTF-8 text as code page 932 bytes with CR LF line ends (as iconv -f UTF-8 -t CP932 gives
// after a CR LF conversion); empty when a character has no code.
std::string cp932(const std::string& utf8);
