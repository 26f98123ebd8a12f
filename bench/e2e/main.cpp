// The end-to-end measures of speed and memory, each printed as a ratio (or a
// figure) beside its target. Every comparison runs both commands in one call,
// alternating them, and takes the median of the repetitions.
//
//   quillondra-bench-e2e --build DIR --work DIR [--reps N] [--only NAME]...
//
// DIR holds quillondra-headless, kpz, quillondra-decode-floor and the
// generated sample data (DIR/data). NAME: scene, frames, startup, memory, archive.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/e2e/bench_data.h"
#include "bench/e2e/process_run.h"
#include "platform/archive_format.h"
#include "tools/kpz/archive_walk.h"

namespace fs = std::filesystem;

namespace {

// An empty `only` set runs every measure; otherwise only the named ones run.
struct Options {
    fs::path build;
    fs::path work;
    int reps = 3;
    std::set<std::string> only;
    bool wants(const std::string& name) const { return only.empty() || only.count(name) > 0; }
};

void print_row(const std::string& what, const std::string& figure, const std::string& target) {
    // The label is padded to 62 columns and the figure to 22, so targets line up. Flushing at once
    // shows each row while later measures are still running.
    std::printf("  %-62s %-22s target %s\n", what.c_str(), figure.c_str(), target.c_str());
    std::fflush(stdout);
}

// For example, fixed(0.256, 2) gives "0.26".
std::string fixed(double v, int decimals) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

// Overwrites any previous file; failures go unreported.
void write_file(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// --input is added only for a non-empty path, and extra arguments go last. `extra` is taken by
// value so its strings can be moved.
Command headless(const Options& o, const fs::path& data, int frames, const fs::path& input,
                 std::vector<std::string> extra = {}) {
    Command c;
    c.argv = {(o.build / "quillondra-headless").string(), "--data", data.string(), "--frames", std::to_string(frames)};
    if (!input.empty()) {
        c.argv.push_back("--input");
        c.argv.push_back(input.string());
    }
    for (std::string& e : extra) c.argv.push_back(std::move(e));
    return c;
}

// A and B in turn, reps times; the figures of each.
void alternate(const Command& a, const Command& b, int reps, std::vector<RunFigures>& fa, std::vector<RunFigures>& fb) {
    // Interleaving means a slow change in machine load affects both commands about equally. The
    // i-th runs of fa and fb are also treated as a pair by the per-pair ratios.
    for (int i = 0; i < reps; ++i) {
        fa.push_back(run_command(a));
        fb.push_back(run_command(b));
    }
}

// Maps each run to one figure, ready for median.
template <typename F>
std::vector<double> each(const std::vector<RunFigures>& runs, F f) {
    std::vector<double> out;
    for (const RunFigures& r : runs) out.push_back(f(r));
    return out;
}

bool all_exited_zero(const std::vector<RunFigures>& runs) {
    return std::all_of(runs.begin(), runs.end(), [](const RunFigures& r) { return r.exit_code == 0; });
}

// ---- 1: the story scene against ONScripter ---------------------------------------

void measure_scene_windowed(const Options& o, const fs::path& data, const fs::path& ons);

void measure_scene(const Options& o) {
    std::printf("1. Story scene (JPEG background, three alpha pictures, one gliding, paged text)\n");
    const fs::path sample = o.build / "data";
    const fs::path data = o.work / "scene";
    bench::make_scene_data(sample, data, bench::comparison_scene_script());
    const fs::path input = o.work / "scene-input.txt";
    std::string taps = "1 tap Z\n";
    // A tap at frame 1 starts the game from its title, then one every 40 frames (60, 100, 140,
    // ...) turns pages. The taps run far past any frame count used here.
    for (int f = 60; f < 100000; f += 40) taps += std::to_string(f) + " tap Z\n";
    write_file(input, taps);
    const fs::path ons = o.work / "onscripter-scene";
    bench::make_onscripter_scene(sample, ons, 8);
    const std::string onscripter = "/usr/games/onscripter";
    // The game's scene folder is prepared first; a missing ONScripter ends this measure before any
    // run.
    if (!fs::exists(onscripter)) {
        print_row("against ONScripter", "not measured", "(onscripter is not installed)");
        return;
    }
    Command a = headless(o, data, 625, input, {"--realtime"});  // 20 s of display
    a.env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    Command b;
    b.argv = {onscripter, "-r", ons.string()};
    b.env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    std::vector<RunFigures> fa, fb;
    alternate(a, b, o.reps, fa, fb);
    if (!all_exited_zero(fa) || !all_exited_zero(fb)) {
        print_row("against ONScripter", "a run failed", "");
        return;
    }
    std::vector<double> ratios;
    // Each pair compares CPU seconds per wall second. For example, 0.05 against 0.4 gives 0.125,
    // under the 0.25 target.
    for (size_t i = 0; i < fa.size(); ++i)
        ratios.push_back((fa[i].cpu_s / fa[i].wall_s) / (fb[i].cpu_s / fb[i].wall_s));
    // CPU share times 20 is CPU seconds per 20 wall seconds; a share of 0.05 gives 1.0.
    const double qa = median(each(fa, [](const RunFigures& r) { return r.cpu_s / r.wall_s * 20; }));
    const double qb = median(each(fb, [](const RunFigures& r) { return r.cpu_s / r.wall_s * 20; }));
    print_row("CPU per displayed second, headless --realtime / ONScripter (dummy)", "ratio " + fixed(median(ratios), 2),
              "<= 0.25");
    print_row("  CPU s per 20 s shown: Quillondra | ONScripter", fixed(qa, 2) + " | " + fixed(qb, 2), "");
    measure_scene_windowed(o, data, ons);
}

// The same scene in windows under Xvfb: the game (started from its title by a
// Z press, its pages turned by Z presses sent through xdotool) against
// ONScripter; CPU per wall second of each.
void measure_scene_windowed(const Options& o, const fs::path& data, const fs::path& ons) {
    const std::string xvfb = "/usr/bin/Xvfb", xdotool = "/usr/bin/xdotool";
    if (!fs::exists(xvfb) || !fs::exists(xdotool) || !fs::exists(o.build / "quillondra")) {
        print_row("windowed, against ONScripter (Xvfb)", "not measured", "(needs Xvfb and xdotool)");
        return;
    }
    // Display 90 to 189, taken from the pid, so two runs at once are unlikely to share a display.
    const std::string display = ":" + std::to_string(90 + getpid() % 100);
    const pid_t server = fork();
    if (server == 0) {
        execl(xvfb.c_str(), "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit leaves the parent's stdio buffers and atexit handlers
        // alone.
        _exit(127);
    }
    // Gives the X server two seconds to come up before any client connects.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::string env_display = "DISPLAY=" + display;
    auto press_z = [&] {
        Command key;
        // Moves the pointer and then holds z for 0.15 s. run_command waits for it, so presses
        // never overlap.
        key.argv = {xdotool, "mousemove", "500", "400", "keydown", "z", "sleep", "0.15", "keyup", "z"};
        key.env = {env_display};
        run_command(key);
    };
    Command game;
    game.argv = {(o.build / "quillondra").string()};
    game.cwd = data.string();
    game.env = {env_display, "SDL_AUDIODRIVER=dummy"};
    // The game is always killed after 24 s. ONScripter is given 40 s, in case its eight passes do
    // not end it first.
    game.kill_after_s = 24;
    Command peer;
    peer.argv = {"/usr/games/onscripter", "-r", ons.string()};
    peer.env = {env_display, "SDL_AUDIODRIVER=dummy"};
    peer.kill_after_s = 40;
    std::vector<double> ratios, game_cpu, peer_cpu;
    for (int i = 0; i < o.reps; ++i) {
        std::atomic<bool> running{true};
        // Waits 3 s for the title, then presses Z about every 1.3 s. It checks `running` every 100
        // ms, so it stops soon after the game returns and never presses during the peer's run.
        std::thread reader([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(3000));
            while (running) {
                press_z();
                for (int k = 0; k < 13 && running; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        const RunFigures a = run_command(game);
        // Must be cleared before join, or the thread would loop forever.
        running = false;
        reader.join();
        const RunFigures b = run_command(peer);
        // Skips a pair with a zero wall time or no peer CPU, avoiding division by zero; with every
        // pair skipped, the row reports a failure.
        if (a.wall_s <= 0 || b.wall_s <= 0 || b.cpu_s <= 0) continue;
        ratios.push_back((a.cpu_s / a.wall_s) / (b.cpu_s / b.wall_s));
        game_cpu.push_back(a.cpu_s / a.wall_s * 20);
        peer_cpu.push_back(b.cpu_s / b.wall_s * 20);
    }
    // The X server is stopped and reaped only after every repetition.
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    if (ratios.empty()) {
        print_row("windowed, against ONScripter (Xvfb)", "a run failed", "");
        return;
    }
    print_row("CPU per displayed second, windowed game / ONScripter (Xvfb)", "ratio " + fixed(median(ratios), 2),
              "<= 0.25");
    print_row("  CPU s per 20 s shown: Quillondra | ONScripter",
              fixed(median(game_cpu), 2) + " | " + fixed(median(peer_cpu), 2), "");
}

// ---- 2: frame costs on the virtual clock -----------------------------------------

// CPU ms of one frame: (a run of n2 frames - a run of n1 frames) / (n2 - n1).
double frame_cost_ms(const Options& o, const fs::path& data, const fs::path& input, int n1, int n2) {
    std::vector<RunFigures> f1, f2;
    alternate(headless(o, data, n1, input), headless(o, data, n2, input), o.reps, f1, f2);
    std::vector<double> per_frame;
    // Subtracting cancels start-up and the first n1 frames. For example, 1.2 s for 150 frames and
    // 1.7 s for 650 gives 0.5 / 500 * 1000 = 1 ms.
    for (size_t i = 0; i < f1.size(); ++i) per_frame.push_back((f2[i].cpu_s - f1[i].cpu_s) / (n2 - n1) * 1000.0);
    return median(per_frame);
}

// The modes of frames n1..n2-1 all equal `mode`.
bool window_in_mode(const Options& o, const fs::path& data, const fs::path& input, int n1, int n2, int mode) {
    // --state writes one JSON line per frame, and line k is read as frame k. Lines from n1 to the
    // end are checked.
    const fs::path state = o.work / "state-check.jsonl";
    RunFigures r = run_command(headless(o, data, n2, input, {"--state", state.string()}));
    if (r.exit_code != 0) return false;
    std::ifstream f(state);
    std::string line;
    const std::regex mode_re("\"mode\":(\\d+)");
    for (int k = 0; std::getline(f, line); ++k) {
        if (k < n1) continue;
        std::smatch m;
        // A line with no mode field counts as a mismatch.
        if (!std::regex_search(line, m, mode_re) || std::stoi(m[1]) != mode) return false;
    }
    return true;
}

void measure_frames(const Options& o) {
    std::printf("2. Frame costs (headless, virtual clock, CPU of N2 frames minus N1 frames)\n");
    const fs::path sample = o.build / "data";
    const fs::path start = o.work / "tap-start.txt";
    write_file(start, "1 tap Z\n");
    const fs::path nothing = o.work / "no-input.txt";
    write_file(nothing, "");

    const fs::path heavy = o.work / "heavy";
    bench::make_scene_data(sample, heavy, bench::heaviest_scene_script());
    const bool heavy_ok = window_in_mode(o, heavy, start, 150, 650, 5);
    // "(?)" marks a figure whose measured frames were not all in mode 5; the figure is printed
    // anyway.
    print_row("heaviest story frame, ms", fixed(frame_cost_ms(o, heavy, start, 150, 650), 2) + (heavy_ok ? "" : " (?)"),
              "<= 1");

    const fs::path turning = o.work / "turning";
    bench::make_scene_data(sample, turning, bench::turning_scene_script());
    const bool turning_ok = window_in_mode(o, turning, start, 150, 650, 5);
    print_row("heaviest story frame, large pictures turning, ms",
              fixed(frame_cost_ms(o, turning, start, 150, 650), 2) + (turning_ok ? "" : " (?)"), "<= 1");

    const fs::path stage = o.work / "stage";
    bench::make_stage_data(sample, stage);
    // The stage measure checks frames 200 to 1699 for mode 2, leaving the first 200 frames for
    // reaching the stage.
    const bool stage_ok = window_in_mode(o, stage, start, 200, 1700, 2);
    print_row("stage play with 20 imps, ms",
              fixed(frame_cost_ms(o, stage, start, 200, 1700), 2) + (stage_ok ? "" : " (?)"), "<= 0.25");

    const fs::path title = o.work / "plain";
    bench::make_plain_data(sample, title);
    // The title runs with no input; frames 20 to 3019 are measured, shown to three decimals since
    // the target is smaller.
    print_row("title, ms", fixed(frame_cost_ms(o, title, nothing, 20, 3020), 3), "<= 0.3");
    if (!heavy_ok || !turning_ok || !stage_ok)
        std::printf("  (?) the measured frames were not all in the expected mode\n");
}

// ---- 3: start-up against the decode floor ------------------------------------------

// The picture and sound files the game opens up to the end of frame 0, in order,
// as strace sees them.
std::vector<std::string> startup_files(const Options& o, const fs::path& data) {
    const fs::path trace = o.work / "startup.strace";
    Command c = headless(o, data, 1, {});
    // strace is put in front so it launches headless; -f follows child threads and processes, and
    // only openat calls are logged.
    c.argv.insert(c.argv.begin(), {"strace", "-f", "-qq", "-e", "trace=openat", "-o", trace.string()});
    run_command(c);
    std::vector<std::string> files;
    std::ifstream f(trace);
    std::string line;
    // Captures the quoted path and a non-negative return value. Failed opens end in "= -1 ...",
    // which the digits-only group does not match, so they are skipped.
    const std::regex open_re("openat\\([^\"]*\"([^\"]+)\"[^=]*= (\\d+)");
    for (; std::getline(f, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, open_re)) continue;
        std::string path = m[1];
        std::string lower = path;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        const bool media = lower.ends_with(".png") || lower.ends_with(".jpg") || lower.ends_with(".bmp") ||
                           lower.ends_with(".ogg") || lower.ends_with(".wav");
        if (!media) continue;
        // Relative paths are joined to the data folder so the decode floor can open them from any
        // working directory.
        if (path.front() != '/') path = (data / path).string();
        files.push_back(path);
    }
    return files;
}

void measure_startup(const Options& o) {
    std::printf("3. Start-up to the end of frame 0, opening movie removed\n");
    const fs::path data = o.work / "plain";
    bench::make_plain_data(o.build / "data", data);
    const std::vector<std::string> files = startup_files(o, data);
    if (files.empty()) {
        print_row("against the decode floor", "not measured", "(strace found no files)");
        return;
    }
    const fs::path list = o.work / "startup-files.txt";
    std::string text;
    for (const std::string& f : files) text += f + "\n";
    write_file(list, text);
    Command floor;
    floor.argv = {(o.build / "quillondra-decode-floor").string(), list.string()};
    std::vector<RunFigures> fa, fb;
    // At least five pairs are run here, whatever --reps says.
    alternate(headless(o, data, 1, {}), floor, std::max(o.reps, 5), fa, fb);
    std::vector<double> cpu, wall;
    for (size_t i = 0; i < fa.size(); ++i) {
        // The CPU ratio compares total work. The wall ratio can fall below 1 only if the game's
        // start-up overlaps work across threads, which the single-threaded floor never does.
        cpu.push_back(fa[i].cpu_s / fb[i].cpu_s);
        wall.push_back(fa[i].wall_s / fb[i].wall_s);
    }
    print_row("CPU time / single-threaded decode floor (" + std::to_string(files.size()) + " files)",
              "ratio " + fixed(median(cpu), 2), "<= 1.2");
    print_row("wall time (both cores) / decode floor", "ratio " + fixed(median(wall), 2), "<= 0.7");
    print_row("  floor: CPU s | game: CPU s, wall s",
              fixed(median(each(fb, [](const RunFigures& r) { return r.cpu_s; })), 3) + " | " +
                  fixed(median(each(fa, [](const RunFigures& r) { return r.cpu_s; })), 3) + ", " +
                  fixed(median(each(fa, [](const RunFigures& r) { return r.wall_s; })), 3),
              "");
}

// ---- 4: memory --------------------------------------------------------------------

void measure_memory(const Options& o) {
    std::printf("4. Peak resident memory (the sample data as generated, opening movie included)\n");
    const fs::path data = o.work / "memory";
    // Copied directly rather than through make_plain_data, so the opening movie stays in.
    fs::remove_all(data);
    fs::copy(o.build / "data", data, fs::copy_options::recursive);
    std::ofstream(data / "save" / "save00.dat", std::ios::binary).write("\0\0\0\0", 4);
    const fs::path input = o.work / "long-input.txt";
    std::string taps = "1 tap Z\n";
    // Taps every 37 frames, from frame 80 up to 5999.
    for (int f = 80; f < 6000; f += 37) taps += std::to_string(f) + " tap Z\n";
    write_file(input, taps);
    std::vector<RunFigures> f1, f2;
    // The one-frame run gives the start-up peak and the 6000-frame run the long-play peak; "flat"
    // means the second should stay close to the first.
    alternate(headless(o, data, 1, {}), headless(o, data, 6000, input), o.reps, f1, f2);
    const double start_mb = median(each(f1, [](const RunFigures& r) { return r.peak_mb; }));
    const double long_mb = median(each(f2, [](const RunFigures& r) { return r.peak_mb; }));
    print_row("after start-up (frame 0), MiB", fixed(start_mb, 1), "<= 90");
    print_row("over 6000 frames of play (story and stage), MiB", fixed(long_mb, 1), "flat");
}

// ---- 5: archive read-back against zlib ---------------------------------------------

double cpu_now() {
    // Process CPU time across all threads, so both decoders are timed inside this process.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::vector<uint8_t> read_bytes(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void measure_archive(const Options& o) {
    std::printf("5. Archive read-back (every member of the packed sample data)\n");
    // Holds pointers into files and indexes, which are filled before any Member exists. The raw
    // bytes are kept so stored members can be copied during the zlib timing.
    struct Member {
        const std::vector<uint8_t>* archive;
        const ArchiveIndex* index;
        ArchiveEntry entry;
        std::vector<uint8_t> deflated;
        uLong raw_size;
        bool deflate_stored;  // zlib did not make it smaller: read as is
        std::vector<uint8_t> raw;
    };
    const fs::path packed = o.work / "packed";
    fs::remove_all(packed);
    fs::create_directories(packed);
    std::vector<std::vector<uint8_t>> files;
    std::vector<ArchiveIndex> indexes;
    // Room for the four folders, so no push_back moves a file buffer while the loop is still using
    // it.
    files.reserve(4);
    indexes.reserve(4);
    for (const char* folder : {"gra", "sound", "map", "adv"}) {
        const fs::path out = packed / (std::string(folder) + ".kpz");
        Command pack;
        pack.argv = {(o.build / "kpz").string(), "pack", (o.build / "data" / folder).string(), out.string()};
        if (run_command(pack).exit_code != 0) {
            print_row("archive", "not measured", "(kpz pack failed)");
            return;
        }
        files.push_back(read_bytes(out));
        indexes.emplace_back();
        if (!open_archive_in_memory(files.back().data(), files.back().size(), default_archive_key(), indexes.back())) {
            print_row("archive", "not measured", "(the archive does not open)");
            return;
        }
    }
    std::vector<Member> members;
    uint64_t ours_packed = 0, zlib_packed = 0, raw_total = 0;
    for (size_t a = 0; a < files.size(); ++a) {
        std::vector<WalkedEntry> entries;
        std::vector<std::string> problems;
        walk_archive(indexes[a], entries, problems);
        for (const WalkedEntry& w : entries) {
            if (w.entry.is_directory()) continue;
            // Reads each member through the game's reader, then recompresses it with zlib at level
            // 6 so both formats hold the same bytes.
            Member m{&files[a], &indexes[a], w.entry, {}, 0, false, {}};
            if (!read_archive_member_in_memory(indexes[a], files[a].data(), files[a].size(), w.entry, m.raw)) continue;
            m.raw_size = static_cast<uLong>(m.raw.size());
            uLongf bound = compressBound(m.raw_size);
            m.deflated.resize(bound);
            compress2(m.deflated.data(), &bound, m.raw.data(), m.raw_size, 6);
            m.deflated.resize(bound);
            // When zlib does not shrink a member, it is counted at raw size and read back by a
            // plain copy, the way a stored member would be.
            m.deflate_stored = bound >= m.raw_size;
            // Only compressed entries count their compressed size; stored ones count their data
            // size.
            ours_packed += w.entry.is_compressed() ? w.entry.compressed_size : w.entry.data_size;
            zlib_packed += m.deflate_stored ? m.raw_size : bound;
            raw_total += m.raw_size;
            members.push_back(std::move(m));
        }
    }
    std::vector<double> ours_s, zlib_s;
    std::vector<uint8_t> out;
    const int rounds = 5;
    // Each repetition times five rounds over every member with the game's reader, then five rounds
    // with zlib; there are at least five repetitions.
    for (int rep = 0; rep < std::max(o.reps, 5); ++rep) {
        double t0 = cpu_now();
        for (int r = 0; r < rounds; ++r)
            for (const Member& m : members)
                read_archive_member_in_memory(*m.index, m.archive->data(), m.archive->size(), m.entry, out);
        ours_s.push_back(cpu_now() - t0);
        t0 = cpu_now();
        for (int r = 0; r < rounds; ++r)
            for (const Member& m : members) {
                // The buffer is resized for every member so uncompress always has room for the raw
                // size.
                out.resize(m.raw_size);
                if (m.deflate_stored) {
                    std::copy(m.raw.begin(), m.raw.end(), out.begin());
                } else {
                    uLongf len = m.raw_size;
                    uncompress(out.data(), &len, m.deflated.data(), static_cast<uLong>(m.deflated.size()));
                }
            }
        zlib_s.push_back(cpu_now() - t0);
    }
    std::vector<double> ratios;
    // zlib time over our time, so above 1 means ours is faster; 0.6 s against 0.15 s gives 4.
    for (size_t i = 0; i < ours_s.size(); ++i) ratios.push_back(zlib_s[i] / ours_s[i]);
    // Bytes decoded per repetition: every member's raw size, five times over.
    const double mb = static_cast<double>(raw_total) * rounds / (1024.0 * 1024.0);
    print_row("throughput / zlib inflate (" + std::to_string(members.size()) + " members)",
              "ratio " + fixed(median(ratios), 2), ">= 3");
    print_row("  MB per CPU s: ours | zlib", fixed(mb / median(ours_s), 0) + " | " + fixed(mb / median(zlib_s), 0), "");
    print_row(
        "packed size / zlib level 6 (" + std::to_string(ours_packed) + " | " + std::to_string(zlib_packed) + " bytes)",
        "ratio " + fixed(static_cast<double>(ours_packed) / static_cast<double>(zlib_packed), 3), "<= 1");
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Consumes the following argument; a flag given last gets an empty string, which for
        // --build or --work then leads to the usage message.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--build")
            o.build = next();
        else if (a == "--work")
            o.work = next();
        else if (a == "--reps")
            o.reps = std::max(1, std::atoi(next().c_str()));
        else if (a == "--only")
            o.only.insert(next());
        else {
            std::cerr << "usage: quillondra-bench-e2e --build DIR --work DIR [--reps N] [--only NAME]...\n";
            return 2;
        }
    }
    if (o.build.empty() || o.work.empty()) {
        std::cerr << "usage: quillondra-bench-e2e --build DIR --work DIR [--reps N] [--only NAME]...\n";
        return 2;
    }
    // Made absolute so the paths stay valid for commands run with another working directory, such
    // as the windowed game's.
    o.build = fs::absolute(o.build);
    o.work = fs::absolute(o.work);
    fs::create_directories(o.work);
    std::printf("End-to-end measures: medians of %d alternated repetitions (more where noted)\n", o.reps);
    if (o.wants("scene")) measure_scene(o);
    if (o.wants("frames")) measure_frames(o);
    if (o.wants("startup")) measure_startup(o);
    if (o.wants("memory")) measure_memory(o);
    if (o.wants("archive")) measure_archive(o);
    return 0;
}
