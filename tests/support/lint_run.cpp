/*
 * Helpers to run the lint tool on a data folder and to produce script bytes in code page 932 with
 * CR LF line ends. run_lint sends stdout and stderr to files in a temporary folder, reads both
 * back and removes the folder. cp932 first adds the CRs, then converts the whole text with iconv
 * in one call.
 */
#include "tests/support/lint_run.h"

#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

}  // namespace

LintRun run_lint(const fs::path& data_dir, const std::vector<std::string>& arguments) {
    std::string pattern = (fs::temp_directory_path() / "quillondra-lint-XXXXXX").string();
    LintRun run;
    // If no temporary folder can be made, the tool is never run and the default exit code of -1 is
    // returned.
    if (!::mkdtemp(pattern.data())) return run;
    const fs::path work = pattern;
    std::string command = quoted(QUILLONDRA_LINT) + " --data " + quoted(data_dir.string());
    for (const std::string& a : arguments) command += " " + quoted(a);
    command += " > " + quoted((work / "out.txt").string()) + " 2> " + quoted((work / "err.txt").string());
    const int status = std::system(command.c_str());
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = read_file(work / "out.txt");
    run.error_output = read_file(work / "err.txt");
    std::error_code ec;
    fs::remove_all(work, ec);
    return run;
}

std::string cp932(const std::string& utf8) {
    std::string crlf;
    for (const char c : utf8) {
        // A CR goes before each LF, so "a\nb" becomes "a\r\nb".
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    // Code page 932 needs at most two bytes per character and UTF-8 at least one, so twice the
    // input length gives enough room.
    std::string out(crlf.size() * 2 + 16, '\0');
    char* in_ptr = crlf.data();
    size_t in_left = crlf.size();
    char* out_ptr = out.data();
    size_t out_left = out.size();
    const size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    // A character with no code page 932 form, or malformed UTF-8, makes iconv return -1, and the
    // whole result is then empty.
    if (done == static_cast<size_t>(-1)) return {};
    // out_left is the unused room, so trimming it leaves exactly the converted bytes.
    out.resize(out.size() - out_left);
    return out;
}
