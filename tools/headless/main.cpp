// quillondra-headless: runs the game with no window and no audio device, on a
// virtual clock, with input replayed from a file; logs the game's state and
// takes screenshots. Same data, seed and input give the same output, byte for byte.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "input_script.h"
#include "memory_log.h"
#include "platform/audio_system.h"
#include "platform/diagnostics_log.h"
#include "platform/folder_checks.h"
#include "platform/path_resolution.h"
#include "platform/save_moves.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "random_input.h"
#include "shell/game_main.h"
#include "shell/shared/game_state.h"
#include "state_log.h"
#include "story/engine/story_state.h"

namespace {

// --help prints this to stdout. bad_use prints it to stderr after its message.
const char* const usage =
    "usage: quillondra-headless --data DIR [--frames N] [--input FILE] [--seed N]\n"
    "                           [--state FILE] [--screenshot N:FILE]... [--realtime]\n"
    "                           [--movie-screenshot N:FILE]... [--audio-out FILE.wav]\n"
    "                           [--log FILE|-] [--scene N | --stage N]\n"
    "                           [--random-input SEED] [--memory-log FILE]\n"
    "                           [--watch] [--at LINE|LABEL] [--choose N,N,...]\n"
    "                           [--page-screenshots DIR] [--saves DIR]\n";

// Usage errors exit with 2, the same code as the setup failures in main.
int bad_use(const std::string& message) {
    std::fprintf(stderr, "quillondra-headless: %s\n%s", message.c_str(), usage);
    return 2;
}

// Accepts only unsigned decimal, so nothing negative gets through: "-1", "" and "12x" all fail,
// while "007" gives 7. max is the only upper check.
bool parse_count(const std::string& text, long long max, long long& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' && value <= max;
}

// Relative paths are resolved against the launch folder. On error the path is returned unchanged.
// Every output path is made absolute before main changes into the data folder, because relative
// names would otherwise land there.
std::string absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.string();
}

// "2,1,3": choice numbers from 1.
bool parse_choices(const std::string& text, std::vector<int32_t>& out) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        long long value = 0;
        if (!parse_count(item, 10, value) || value < 1) return false;
        out.push_back(static_cast<int32_t>(value));
    }
    return !out.empty() && text.back() != ',';
}

// One PNG per completed page of a story scene: the frame presented last while
// the page was shown, written once the reader has gone on past it.
struct PageShots {
    std::string folder;
    bool have_frame = false;
    FrameCopy frame;  // presented last, while page `page` of scene `scene` was shown
    int32_t scene = -1;
    bool replay = false;
    int32_t completed = 0;  // pages completed when it was presented
    bool failed = false;

    // Runs on every presented frame. If the frame held from the previous present belongs to the
    // same story scene and the same replay flag, and the completed page count has grown since,
    // that frame is written as page completed + 1. For example, a frame held with 0 pages done is
    // written as "scene-N-page-1.png" once 1 page is done. If the count jumps by two, only one
    // file is written.
    void on_present() {
        const bool story = game.game_mode == mode_story;
        const int32_t number = story_state.story_number;
        const int32_t done = story_state.page_progress.completed_pages;
        if (have_frame && story && number == scene && story_state.gallery_replay == replay && done > completed) {
            char name[64];
            std::snprintf(name, sizeof name, "scene-%d-page-%d.png", scene, completed + 1);
            const std::string path = folder + "/" + name;
            if (!save_frame_png(frame, path)) {
                std::fprintf(stderr, "quillondra-headless: %s: cannot write the screenshot\n", path.c_str());
                failed = true;
            }
        }
        // Leaving story mode drops the held frame without writing it. Only a story frame is copied
        // and held for the next call.
        have_frame = story;
        if (!story) return;
        copy_back_buffer(frame);
        scene = number;
        replay = story_state.gallery_replay;
        completed = done;
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string data_dir, input_file, state_file, audio_file, log_file, memory_file, page_folder, saves_dir;
    long long frames = -1, seed = 1, random_input_seed = -1;
    bool realtime = false;
    LaunchOptions launch;
    std::map<long long, std::vector<std::string>> screenshots, movie_screenshots;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it. It returns false when the flag is the last
        // argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (arg == "--data") {
            if (!value(data_dir)) return bad_use("--data needs a folder");
        } else if (arg == "--frames") {
            if (!value(v) || !parse_count(v, INT32_MAX, frames)) {
                return bad_use("--frames needs a count of frames (0 or more)");
            }
        } else if (arg == "--input") {
            if (!value(input_file)) return bad_use("--input needs a file");
        } else if (arg == "--seed") {
            if (!value(v) || !parse_count(v, UINT32_MAX, seed)) {
                return bad_use("--seed needs a number 0..4294967295");
            }
        } else if (arg == "--state") {
            if (!value(state_file)) return bad_use("--state needs a file");
        } else if (arg == "--screenshot" || arg == "--movie-screenshot") {
            if (!value(v)) return bad_use(arg + " needs N:FILE");
            // The text is split at the first colon, so the file name may itself contain colons. An
            // empty file name is rejected. One frame can list several files: "120:a.png" twice
            // gives two entries under 120.
            const size_t colon = v.find(':');
            long long frame = 0;
            if (colon == std::string::npos || colon + 1 == v.size() ||
                !parse_count(v.substr(0, colon), INT32_MAX, frame)) {
                return bad_use(arg + " needs N:FILE, found \"" + v + "\"");
            }
            (arg == "--screenshot" ? screenshots : movie_screenshots)[frame].push_back(absolute(v.substr(colon + 1)));
        } else if (arg == "--audio-out") {
            if (!value(audio_file)) return bad_use("--audio-out needs a file");
        } else if (arg == "--log") {
            if (!value(log_file)) return bad_use("--log needs a file, or - for stderr");
        } else if (arg == "--random-input") {
            if (!value(v) || !parse_count(v, UINT32_MAX, random_input_seed)) {
                return bad_use("--random-input needs a seed 0..4294967295");
            }
        } else if (arg == "--saves") {
            if (!value(saves_dir) || saves_dir.empty()) return bad_use("--saves needs a folder");
        } else if (arg == "--memory-log") {
            if (!value(memory_file)) return bad_use("--memory-log needs a file");
        } else if (arg == "--scene" || arg == "--stage") {
            long long number = 0;
            if (!value(v) || !parse_count(v, INT32_MAX, number)) {
                return bad_use(arg + " needs a number 0 or more");
            }
            (arg == "--scene" ? launch.scene : launch.stage) = static_cast<int>(number);
        } else if (arg == "--realtime") {
            realtime = true;
        } else if (arg == "--watch") {
            launch.watch = true;
        } else if (arg == "--at") {
            if (!value(launch.at) || launch.at.empty() || launch.at.find(';') != std::string::npos) {
                return bad_use("--at needs a line number or a label");
            }
        } else if (arg == "--choose") {
            // parse_choices appends, so clearing first makes a repeated --choose replace the
            // earlier list.
            launch.choose.clear();
            if (!value(v) || !parse_choices(v, launch.choose)) {
                return bad_use("--choose needs choice numbers from 1 to 10, separated by commas (2,1,3)");
            }
        } else if (arg == "--page-screenshots") {
            if (!value(page_folder) || page_folder.empty()) return bad_use("--page-screenshots needs a folder");
        } else {
            return bad_use("unknown argument \"" + arg + "\"");
        }
    }
    // These checks run after the loop, so the order of the arguments does not matter. A scene or
    // stage counts as given when it is 0 or more.
    if (data_dir.empty()) return bad_use("--data DIR is required");
    if (launch.scene >= 0 && launch.stage >= 0) return bad_use("--scene and --stage cannot be given together");
    if (!launch.at.empty() && launch.scene < 0) return bad_use("--at needs --scene N");
    PageShots page_shots;
    if (!page_folder.empty()) {
        std::error_code ec;
        // The result is judged by is_directory, not by the return value of create_directories,
        // which is false when the folder already exists.
        std::filesystem::create_directories(page_folder, ec);
        if (!std::filesystem::is_directory(page_folder, ec)) {
            std::fprintf(stderr, "quillondra-headless: %s: cannot make the folder for page screenshots\n",
                         page_folder.c_str());
            return 2;
        }
        page_shots.folder = absolute(page_folder);
    }

    HeadlessConfig config;
    config.seed = static_cast<uint32_t>(seed);
    config.frames = frames;
    config.realtime = realtime;
    // Random input is set up only when --random-input was given; its default of −1 means unset.
    if (random_input_seed >= 0) config.frame_input = make_random_input(static_cast<uint64_t>(random_input_seed));

    if (!input_file.empty()) {
        // The file is read whole in binary mode and parsed with its own name, so errors read
        // "FILE:LINE: ...".
        std::ifstream in(input_file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "quillondra-headless: %s: cannot read the input file\n", input_file.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!parse_input_script(text.str(), input_file, config.events, error)) {
            std::fprintf(stderr, "quillondra-headless: %s\n", error.c_str());
            return 2;
        }
    }

    // Outputs are opened in a fixed order, and a failure closes the state log opened before it.
    FILE* state_log = nullptr;
    if (!state_file.empty()) {
        state_log = std::fopen(absolute(state_file).c_str(), "wb");
        if (!state_log) {
            std::fprintf(stderr, "quillondra-headless: %s: cannot write the state log: %s\n", state_file.c_str(),
                         std::strerror(errno));
            return 2;
        }
    }
    if (!audio_file.empty() && !start_audio_capture(absolute(audio_file))) {
        std::fprintf(stderr, "quillondra-headless: %s: cannot write the audio output\n", audio_file.c_str());
        if (state_log) std::fclose(state_log);
        return 2;
    }
    FILE* memory_log = nullptr;
    if (!memory_file.empty()) {
        memory_log = std::fopen(absolute(memory_file).c_str(), "w");
        if (!memory_log) {
            std::fprintf(stderr, "quillondra-headless: %s: cannot write the memory log: %s\n", memory_file.c_str(),
                         std::strerror(errno));
            if (state_log) std::fclose(state_log);
            return 2;
        }
    }
    if (!log_file.empty()) {
        std::string error;
        if (!open_diagnostics_log(log_file == "-" ? log_file : absolute(log_file), error)) {
            std::fprintf(stderr, "quillondra-headless: %s\n", error.c_str());
            if (state_log) std::fclose(state_log);
            return 2;
        }
    }
    if (!saves_dir.empty()) saves_dir = absolute(saves_dir);
    // Made absolute before the chdir below, because the old save folder is built from it
    // afterwards.
    const std::string data_folder = absolute(data_dir);
    // From here on, relative paths resolve inside the data folder.
    if (chdir(data_dir.c_str()) != 0) {
        std::fprintf(stderr, "quillondra-headless: %s: cannot enter the data folder: %s\n", data_dir.c_str(),
                     std::strerror(errno));
        if (state_log) std::fclose(state_log);
        return 2;
    }
    if (const std::string problem = launch_number_problem(launch.scene, launch.stage); !problem.empty()) {
        if (state_log) std::fclose(state_log);
        // This failure comes after the diagnostics log may have been opened, so it closes that log
        // too.
        close_diagnostics_log();
        return bad_use(problem);
    }
    if (!saves_dir.empty()) {
        // as the game's --saves: the save files there, old ones moved there once
        const std::string save_folder = saves_dir + "/save";
        std::string error;
        if (!create_save_folder(save_folder, error)) {
            std::fprintf(stderr, "quillondra-headless: %s\n", error.c_str());
            if (state_log) std::fclose(state_log);
            return 2;
        }
        set_save_folder(save_folder);
        for (const std::string& line : move_old_saves(resolve_game_path(data_folder + "/save"), save_folder,
                                                      screenshot_folder_for(save_folder))) {
            LogMessage(LogCategory::save, "%s", line.c_str());
        }
    }

    bool screenshot_failed = false;
    // Writes every file listed for this frame. A failure is printed and remembered but does not
    // stop the run; main exits with 2 at the end.
    auto take_screenshots = [&](const std::map<long long, std::vector<std::string>>& shots, int64_t frame) {
        const auto it = shots.find(frame);
        if (it == shots.end()) return;
        for (const std::string& file : it->second) {
            if (!save_back_buffer_png(file)) {
                std::fprintf(stderr, "quillondra-headless: %s: cannot write the screenshot\n", file.c_str());
                screenshot_failed = true;
            }
        }
    };
    config.on_present = [&](int64_t frame) {
        take_screenshots(screenshots, frame);
        if (!page_shots.folder.empty()) page_shots.on_present();
    };
    // Pictures of the opening movie, counted from 0 (they are not game frames).
    config.on_movie_frame = [&](int64_t frame) { take_screenshots(movie_screenshots, frame); };
    config.on_frame_end = [&](int64_t frame) {
        // The last flag is true only on frame frames − 1. With the default frames of −1, frame + 1
        // is never −1, so it stays false.
        log_memory(memory_log, frame, frame + 1 == frames);
        if (!state_log) return;
        // One state line per frame, followed by a newline, in frame order.
        const std::string line = state_log_line(frame, GetTickMs());
        std::fwrite(line.data(), 1, line.size(), state_log);
        std::fputc('\n', state_log);
    };

    // The callbacks capture main's locals by reference. They stay valid because run_game returns
    // before main does.
    use_headless_platform(std::move(config));
    const int code = run_game(launch);
    close_diagnostics_log();
    if (memory_log) std::fclose(memory_log);
    // fclose is checked because buffered writes can first fail when the file is closed.
    if (state_log && std::fclose(state_log) != 0) {
        std::fprintf(stderr, "quillondra-headless: %s: cannot write the state log\n", state_file.c_str());
        return 2;
    }
    if (!finish_audio_capture()) {
        std::fprintf(stderr, "quillondra-headless: %s: cannot write the audio output\n", audio_file.c_str());
        return 2;
    }
    // A missing screenshot turns any exit code from the game into 2.
    if (screenshot_failed || page_shots.failed) return 2;
    return code;
}
