// The driver of a fuzz target where libFuzzer is not available: it reads the
// seed inputs, then feeds the target mutated copies of them (bit flips, byte
// changes, insertions, cuts, copies of a piece, dictionary words, splices of
// two seeds) from a fixed random seed, so a run is the same every time.
//
// It takes the libFuzzer options the project uses, so the same command runs
// either kind of target:
//   TARGET [-runs=N] [-seed=N] [-max_len=N] [-max_total_time=S] [-dict=FILE]
//          [-seed_inputs=FILE,FILE...] [-artifact_prefix=PATH] [DIR|FILE]...
// Given only files and no -runs, it runs each file once, as libFuzzer does
// (to replay a finding). Other options starting with '-' are ignored. It
// prints the executions and
// the time taken; a fault (a crash, a failed check, a sanitizer report)
// ends the process after writing the input to PATH + "crash-N".
#include <algorithm>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/split_mix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Called by AddressSanitizer and UndefinedBehaviorSanitizer before they end
// the process; absent without them.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// The input being run, for the crash file.
const uint8_t* current_data = nullptr;
size_t current_size = 0;
long long current_run = 0;
std::string crash_prefix;

void write_crash_input() {
    static bool written = false;
    if (written || !current_data) return;
    written = true;
    const std::string path = crash_prefix + "crash-" + std::to_string(current_run);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(current_data, 1, current_size, f);
    std::fclose(f);
    std::fprintf(stderr, "plain driver: the input of run %lld is in %s\n", current_run, path.c_str());
}

void on_fatal_signal(int signal_number) {
    write_crash_input();
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

using Bytes = std::vector<uint8_t>;

using Random = SplitMix64;

Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool gave_folder = false;

void add_inputs(const std::string& where, std::vector<Bytes>& seeds) {
    std::error_code ec;
    if (std::filesystem::is_directory(where, ec)) {
        gave_folder = true;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(where, ec)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& f : files) seeds.push_back(read_file(f));
    } else if (std::filesystem::is_regular_file(where, ec)) {
        seeds.push_back(read_file(where));
    }
}

// A libFuzzer dictionary: one "quoted word" a line (an optional name= before
// it), with \\, \" and \xNN escapes; # starts a comment.
std::vector<Bytes> read_dictionary(const std::string& path) {
    std::vector<Bytes> words;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
        Bytes word;
        for (size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close) {
                if (line[i + 1] == 'x' && i + 3 < close) {
                    word.push_back(static_cast<uint8_t>(std::strtoul(line.substr(i + 2, 2).c_str(), nullptr, 16)));
                    i += 3;
                } else {
                    word.push_back(static_cast<uint8_t>(line[i + 1]));
                    i += 1;
                }
            } else {
                word.push_back(static_cast<uint8_t>(line[i]));
            }
        }
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

void mutate(Bytes& input, const std::vector<Bytes>& seeds, const std::vector<Bytes>& words, Random& random,
            size_t max_len) {
    const size_t changes = 1 + random.below(6);
    for (size_t k = 0; k < changes; ++k) {
        const size_t at = random.below(input.size() + 1);
        switch (random.below(8)) {
            case 0:
                if (at < input.size()) input[at] ^= static_cast<uint8_t>(1u << random.below(8));
                break;
            case 1:
                if (at < input.size()) input[at] = static_cast<uint8_t>(random.next());
                break;
            case 2:
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(random.next()));
                break;
            case 3:
                if (at < input.size()) {
                    const size_t n = 1 + random.below(std::min<size_t>(input.size() - at, 16));
                    input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                                input.begin() + static_cast<std::ptrdiff_t>(at + n));
                }
                break;
            case 4:
                input.resize(at);
                break;
            case 5:
                if (!input.empty()) {
                    const size_t from = random.below(input.size());
                    const size_t n = 1 + random.below(std::min<size_t>(input.size() - from, 64));
                    const Bytes piece(input.begin() + static_cast<std::ptrdiff_t>(from),
                                      input.begin() + static_cast<std::ptrdiff_t>(from + n));
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
                }
                break;
            case 6:
                if (!words.empty()) {
                    const Bytes& w = words[random.below(words.size())];
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), w.begin(), w.end());
                }
                break;
            default:
                if (!seeds.empty()) {
                    const Bytes& other = seeds[random.below(seeds.size())];
                    const size_t from = random.below(other.size() + 1);
                    input.resize(at);
                    input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
                }
                break;
        }
    }
    if (input.size() > max_len) input.resize(max_len);
}

bool option(const char* arg, const char* name, std::string& value) {
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return false;
    value = arg + n + 1;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long long runs = -1, seed = 1, max_total_time = 0;
    size_t max_len = 4096;
    std::string dictionary;
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        std::string v;
        if (option(argv[i], "-runs", v)) {
            runs = std::atoll(v.c_str());
        } else if (option(argv[i], "-seed", v)) {
            seed = std::atoll(v.c_str());
        } else if (option(argv[i], "-max_len", v)) {
            max_len = static_cast<size_t>(std::max(1ll, std::atoll(v.c_str())));
        } else if (option(argv[i], "-max_total_time", v)) {
            max_total_time = std::atoll(v.c_str());
        } else if (option(argv[i], "-artifact_prefix", v)) {
            crash_prefix = v;
        } else if (option(argv[i], "-dict", v)) {
            dictionary = v;
        } else if (option(argv[i], "-seed_inputs", v)) {
            size_t start = 0;
            while (start <= v.size()) {
                const size_t comma = v.find(',', start);
                add_inputs(v.substr(start, comma == std::string::npos ? std::string::npos : comma - start), seeds);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        } else if (argv[i][0] != '-') {
            add_inputs(argv[i], seeds);
        }
    }
    if (runs < 0 && max_total_time <= 0)
        runs = (!gave_folder && !seeds.empty()) ? static_cast<long long>(seeds.size()) : 10000;
    const std::vector<Bytes> words = dictionary.empty() ? std::vector<Bytes>{} : read_dictionary(dictionary);
    if (seeds.empty()) seeds.push_back(Bytes{});

    for (int signal_number : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(signal_number, on_fatal_signal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(write_crash_input);
    auto run_one = [&](const Bytes& in, long long run) {
        current_data = in.data();
        current_size = in.size();
        current_run = run;
        LLVMFuzzerTestOneInput(in.data(), in.size());
    };

    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    Random random{static_cast<uint64_t>(seed)};
    long long done = 0;
    // Every seed once as it is, then mutations.
    for (const Bytes& s : seeds) {
        if (runs >= 0 && done >= runs) break;
        run_one(s, done);
        ++done;
    }
    Bytes input;
    while (runs < 0 || done < runs) {
        if (max_total_time > 0 && (done & 63) == 0 && seconds() >= static_cast<double>(max_total_time)) break;
        input = seeds[random.below(seeds.size())];
        mutate(input, seeds, words, random, max_len);
        run_one(input, done);
        ++done;
    }
    const double took = seconds();
    std::printf("Done %lld runs in %.0f second(s) (plain driver: %zu seeds, %zu dictionary words, seed %lld)\n", done,
                took, seeds.size(), words.size(), seed);
    return 0;
}
