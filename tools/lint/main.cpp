// quillondra-lint: checks a data folder (loose or packed) or some of its files
// the way the game reads them, and prints what is wrong with the file and line:
//
//   quillondra-lint [--data DIR] [--json] [--werror] [FILE...]
//
// Diagnostics go to stdout, GCC-style ("PATH:LINE:COL: error: message", PATH
// as the game names the file) or with --json one object per line; a summary
// goes to stderr. Exit status: 0 no errors, 1 errors (or warnings with
// --werror), 2 bad use.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/lint/data_check.h"
#include "tools/lint/lint_context.h"

namespace {

namespace fs = std::filesystem;

const char* const usage =
    "usage: quillondra-lint [--data DIR] [--json] [--werror] [FILE...]\n"
    "Checks the data folder DIR (default: the current folder), or only the FILEs named\n"
    "(paths inside DIR, or as the game names them: adv\\scn\\s00a.txt), and prints\n"
    "PATH:LINE:COL: error|warning: message for each problem.\n"
    "  --json     one JSON object per finding instead\n"
    "  --werror   warnings count as errors for the exit status\n"
    "Exit status: 0 no errors, 1 errors, 2 bad use.\n";

int bad_use(const std::string& message) {
    std::fprintf(stderr, "quillondra-lint: %s\n%s", message.c_str(), usage);
    return 2;
}

// The game's name for a file named on the command line: a path that exists
// and lies inside the data folder, or one already relative to it.
bool game_path_of(const std::string& file, const fs::path& data, std::string& out, std::string& error) {
    std::error_code ec;
    std::string relative = file;
    if (fs::exists(file, ec)) {
        const fs::path full = fs::weakly_canonical(fs::absolute(file, ec), ec);
        const fs::path inside = full.lexically_relative(data);
        if (inside.empty() || *inside.begin() == "..") {
            error = file + ": lies outside the data folder " + data.string();
            return false;
        }
        relative = inside.string();
    } else if (!file.empty() && (file[0] == '/' || file[0] == '\\')) {
        error = file + ": no such file";
        return false;
    }
    out.clear();
    for (const char c : relative) out += c == '/' ? '\\' : c;
    while (out.compare(0, 2, ".\\") == 0) out.erase(0, 2);
    return !out.empty();
}

}  // namespace

int main(int argc, char** argv) {
    std::string data_dir = ".";
    bool json = false;
    bool werror = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (arg == "--data") {
            if (i + 1 >= argc) return bad_use("--data needs a folder");
            data_dir = argv[++i];
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--werror") {
            werror = true;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return bad_use("unknown option \"" + arg + "\"");
        } else {
            files.push_back(arg);
        }
    }
    std::error_code ec;
    if (!fs::is_directory(data_dir, ec)) return bad_use(data_dir + ": no such folder");
    const fs::path data = fs::weakly_canonical(fs::absolute(data_dir, ec), ec);

    std::vector<std::string> game_paths;
    for (const std::string& file : files) {
        std::string path;
        std::string error;
        if (!game_path_of(file, data, path, error)) return bad_use(error.empty() ? file + ": no such file" : error);
        game_paths.push_back(path);
    }
    if (chdir(data.c_str()) != 0) {
        return bad_use(data_dir + ": cannot enter the folder: " + std::strerror(errno));
    }
    // The data-file layer as the game sets it up: archives first, then plain files.
    SetUseArchive(1);
    SetArchiveExtension("kpz");

    LintContext ctx;
    if (game_paths.empty()) {
        check_data_folder(ctx);
    } else {
        for (const std::string& path : game_paths) {
            std::string error;
            if (!check_named_file(ctx, path, error)) return bad_use(error);
        }
    }

    ctx.fold_label_typos();
    int errors = 0;
    int warnings = 0;
    for (const Finding& f : ctx.findings.sorted()) {
        const std::string line = json ? json_line(f) : gcc_line(f);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        (f.severity == Severity::error ? errors : warnings) += 1;
    }
    std::fflush(stdout);
    std::fprintf(stderr, "quillondra-lint: %d error%s, %d warning%s\n", errors, errors == 1 ? "" : "s", warnings,
                 warnings == 1 ? "" : "s");
    return errors > 0 || (werror && warnings > 0) ? 1 : 0;
}
