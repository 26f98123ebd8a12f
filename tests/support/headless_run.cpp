/*
 * Helpers for end-to-end tests: they launch the headless runner through the shell and collect its
 * exit status, its stderr and its per-frame JSON state log. They also provide a temporary data
 * folder that deletes itself, and small builders for save and sound bytes. Each run_headless call
 * makes its own scratch folder, writes the optional input there and builds a single-quoted command
 * line that points --state and stderr into that folder. It then reads both files back and deletes
 * the folder. DataFolder owns a separate temporary tree whose path callers pass as data_dir, and
 * put, read and exists resolve names against it.
 */
#include "tests/support/headless_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode; a file that cannot be opened gives an empty string, so a
// missing stderr or state log reads as empty.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path make_temp_folder() {
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern string is the buffer it edits;
    // on failure an empty path is returned.
    std::string pattern = (fs::temp_directory_path() / "quillondra-e2e-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// Wraps s in single quotes for /bin/sh and turns each embedded quote into '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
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

HeadlessRun run_headless(const fs::path& data_dir, const std::string& input,
                         const std::vector<std::string>& arguments) {
    const fs::path work = make_temp_folder();
    std::string command = quoted(QUILLONDRA_HEADLESS) + " --data " + quoted(data_dir.string());
    // An empty input means no --input flag at all, not an empty input file.
    if (!input.empty()) {
        std::ofstream(work / "input.txt", std::ios::binary) << input;
        command += " --input " + quoted((work / "input.txt").string());
    }
    command += " --state " + quoted((work / "state.jsonl").string());
    for (const std::string& a : arguments) command += " " + quoted(a);
    // Only stderr is redirected; the runner's stdout goes to the test's own output.
    command += " 2> " + quoted((work / "stderr.txt").string());

    HeadlessRun run;
    const int status = std::system(command.c_str());
    // A runner ended by a signal has no exit status and is reported as -1.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.error_output = read_file(work / "stderr.txt");
    std::istringstream lines(read_file(work / "state.jsonl"));
    // Each non-empty line of the state log is parsed as its own JSON object, in file order;
    // nlohmann's parse throws on a malformed line.
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) run.frames.push_back(nlohmann::json::parse(line));
    }
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing after the results are already
    // captured.
    fs::remove_all(work, ec);
    return run;
}

DataFolder::DataFolder() : path(make_temp_folder()) { fs::create_directories(path / "save"); }

DataFolder::~DataFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Missing parent folders are created first, so relative_path may hold subfolders such as
// save/save00.dat; an existing file is truncated.
void DataFolder::put(const std::string& relative_path, const std::string& bytes) const {
    const fs::path p = path / relative_path;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string DataFolder::read(const std::string& relative_path) const { return read_file(path / relative_path); }

bool DataFolder::exists(const std::string& relative_path) const { return fs::exists(path / relative_path); }

bool DataFolder::copy_sample_data() const {
    const fs::path sample = QUILLONDRA_SAMPLE_DATA;
    // The gra folder is the sign that the sample data was generated; without it nothing is copied.
    if (!fs::exists(sample / "gra")) return false;
    std::error_code ec;
    // overwrite_existing lets sample files replace anything already put in the folder; a copy
    // error comes back as false instead of an exception.
    fs::copy(sample, path, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return !ec;
}

std::string tiny_wave() {
    std::string w = "RIFF";
    // Appends v least significant byte first, as the RIFF format requires.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 255);
    };
    auto u16 = [&](uint16_t v) {
        w += static_cast<char>(v & 255);
        w += static_cast<char>(v >> 8);
    };
    // 64 samples of 16-bit mono give 128 zero data bytes; the RIFF size counts everything after
    // its own field: 4 for WAVE, 24 for the fmt chunk and 8 for the data header, so 36 + 128 =
    // 164.
    const uint32_t samples = 64;
    u32(36 + samples * 2);
    w += "WAVEfmt ";
    u32(16);
    u16(1);      // PCM
    u16(1);      // mono
    u32(22050);  // rate
    u32(44100);  // bytes per second
    u16(2);      // block align
    u16(16);     // bits
    w += "data";
    u32(samples * 2);
    w += std::string(samples * 2, '\0');
    return w;
}

std::string int32_bytes(const std::vector<int32_t>& values) {
    std::string out;
    for (int32_t v : values) {
        // Converting to unsigned first makes a negative value shift as its two's-complement bits,
        // so -1 is written as four 0xFF bytes.
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 255);
    }
    return out;
}

// For example at(12, "x") gives "12 x\n".
std::string at(int frame, const std::string& event) { return std::to_string(frame) + " " + event + "\n"; }

int32_t first_int32(const std::string& bytes) {
    // Fewer than four bytes gives -1, and that includes the empty string read from a missing file.
    if (bytes.size() < 4) return -1;
    uint32_t v = 0;
    // Walks from byte 3 down to byte 0, shifting left each time, so byte 0 ends lowest: 01 02 00
    // 00 gives 513.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[i]);
    return static_cast<int32_t>(v);
}
