// Content makers' live loop through the headless runner: reloads (the input's
// "reload" event, --watch), --at, --choose and --page-screenshots.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// Shift-JIS kana: each page of a scene is two of one kana.
std::string page(const char* kana) { return std::string(kana) + kana + "@@cp"; }
const char* const a = "\x82\xA0";
const char* const i = "\x82\xA2";
const char* const u = "\x82\xA4";
const char* const e = "\x82\xA6";
const char* const ka = "\x82\xA9";
const char* const ki = "\x82\xAB";
// The same characters as UTF-8, as the state log shows them.
const std::string a8 = "\xE3\x81\x82", e8 = "\xE3\x81\x88", ka8 = "\xE3\x81\x8B", ki8 = "\xE3\x81\x8D";

std::string click_at(int frame) { return at(frame, "mouse-button left down") + at(frame + 1, "mouse-button left up"); }

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<nlohmann::json> state_lines(const fs::path& p) {
    std::vector<nlohmann::json> out;
    std::string text = read_all(p);
    text.erase(
        text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);  // a line still being written
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) break;
        out.push_back(nlohmann::json::parse(line));
    }
    return out;
}

// The runner in a child process, for runs that change the data while they go.
struct LiveRun {
    pid_t pid = -1;
    fs::path state;

    LiveRun(const DataFolder& data, const std::string& input, std::vector<std::string> arguments)
        : state(data.path / "live-state.jsonl") {
        std::ofstream(data.path / "live-input.txt", std::ios::binary) << input;
        std::vector<std::string> all = {QUILLONDRA_HEADLESS, "--data",      data.path.string(),
                                        "--realtime",        "--input",     (data.path / "live-input.txt").string(),
                                        "--state",           state.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        pid = ::fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (std::string& s : all) argv.push_back(s.data());
            argv.push_back(nullptr);
            std::freopen("/dev/null", "w", stderr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~LiveRun() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    // Waits (at most a generous minute) until the state log holds `count` frames.
    bool wait_for_frames(size_t count) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            if (state_lines(state).size() >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Waits for the runner to end on its own; its exit status.
    int finish() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
};

// Replaces a file the way editors save: a new file renamed over the old one.
void save_as_an_editor_does(const DataFolder& data, const std::string& relative, const std::string& bytes) {
    data.put(relative + ".new", bytes);
    fs::rename(data.path / (relative + ".new"), data.path / relative);
}

TEST(LiveReloadReplay, AReloadAfterAnEditReturnsToTheSamePageAndAShorterSceneToItsLastPage) {
    DataFolder data;
    data.put("adv/firstload0", "s.txt");
    data.put("adv/s.txt", page(a) + page(i) + page(u) + page(e) + page(a) + "@@end;");
    // Three pages read (clicks 640 ms apart: closer ones make double clicks),
    // then a reload after each edit.
    LiveRun run(
        data, "5 mouse 300 168\n" + click_at(10) + click_at(30) + click_at(50) + at(120, "reload") + at(220, "reload"),
        {"--scene", "0", "--frames", "260"});
    ASSERT_TRUE(run.wait_for_frames(40));
    save_as_an_editor_does(data, "adv/s.txt", page(a) + page(i) + page(u) + page(ka) + page(a) + "@@end;");
    ASSERT_TRUE(run.wait_for_frames(140));
    data.put("adv/s.txt", page(ki) + page(ka) + "@@end;");  // written in place, two pages
    ASSERT_EQ(run.finish(), 0);
    const std::vector<nlohmann::json> frames = state_lines(run.state);
    ASSERT_EQ(frames.size(), 260u);
    EXPECT_EQ(frames[119]["story"]["text"], e8 + e8);
    EXPECT_EQ(frames[121]["story"]["text"], ka8 + ka8);  // page 4 as it reads now
    EXPECT_EQ(frames[121]["story"]["click_wait"], 1);
    EXPECT_EQ(frames[221]["story"]["text"], ka8 + ka8);  // the last of the two pages left
    EXPECT_EQ(frames[221]["story"]["result"], 0);
    EXPECT_EQ(frames[259]["mode"], 5);
}

TEST(LiveReloadReplay, WatchPicksUpAnEditMadeWhileItRunsAndTheLogIsWrittenAsItGoes) {
    DataFolder data;
    data.put("adv/firstload0", "s.txt");
    data.put("adv/s.txt", page(a) + page(i) + "@@end;");
    const fs::path log = data.path / "run.log";
    LiveRun run(data, "5 mouse 300 168\n" + click_at(10),
                {"--scene", "0", "--frames", "300", "--watch", "--log", log.string()});
    ASSERT_TRUE(run.wait_for_frames(30));
    // The missing pictures of this small folder are logged long before the end.
    EXPECT_NE(read_all(log).find("[start-up] data: adv\\bar\\parts00.png: cannot open"), std::string::npos);
    save_as_an_editor_does(data, "adv/s.txt", page(a) + page(ka) + "@@end;");
    ASSERT_EQ(run.finish(), 0);
    const std::vector<nlohmann::json> frames = state_lines(run.state);
    ASSERT_EQ(frames.size(), 300u);
    EXPECT_EQ(frames[29]["story"]["text"], "\xE3\x81\x84\xE3\x81\x84");
    EXPECT_EQ(frames[299]["story"]["text"], ka8 + ka8);  // page 2 as it reads now
}

TEST(LiveReloadReplay, AtALabelOrALineGivesTheStateAFullPlayReachesThere) {
    DataFolder data;
    if (!data.copy_sample_data()) GTEST_SKIP() << "no sample data";
    // Sample scene 1: five pages, a menu, then "@@*s1chase;" at line 27.
    std::string clicks = "2 mouse 300 168\n";
    for (int f = 10; f < 400; f += 12) clicks += click_at(f);
    const HeadlessRun full = run_headless(data.path, clicks, {"--scene", "1", "--frames", "400"});
    ASSERT_EQ(full.exit_code, 0) << full.error_output;
    int reached = -1;
    for (size_t f = 0; f < full.frames.size() && reached < 0; ++f) {
        if (full.frames[f]["script_flags"].contains("10")) reached = static_cast<int>(f);
    }
    ASSERT_GT(reached, 0);
    for (const std::string target : {"s1chase", "27"}) {
        SCOPED_TRACE(target);
        const HeadlessRun jump = run_headless(data.path, "", {"--scene", "1", "--at", target, "--frames", "1"});
        ASSERT_EQ(jump.exit_code, 0) << jump.error_output;
        const nlohmann::json& there = jump.frames.at(0);
        const nlohmann::json& played = full.frames.at(static_cast<size_t>(reached));
        for (size_t slot = 0; slot < 6; ++slot) {
            EXPECT_EQ(there["story_slots"][slot]["path"], played["story_slots"][slot]["path"]) << slot;
        }
        EXPECT_EQ(there["story_background"].is_null(), played["story_background"].is_null());
        EXPECT_EQ(there["music"], played["music"]);
        EXPECT_EQ(there["story"]["font_size"], played["story"]["font_size"]);
        // The menu took its first choice, as the full play's click did.
        EXPECT_EQ(there["script_flags"], played["script_flags"]);
        EXPECT_EQ(there["script_data"], played["script_data"]);
    }
}

TEST(LiveReloadReplay, ChooseAnswersTheMenusAndPageScreenshotsAreOnePerCompletedPage) {
    DataFolder data;
    if (!data.copy_sample_data()) GTEST_SKIP() << "no sample data";
    std::string clicks = "2 mouse 700 20\n";  // on no choice line
    for (int f = 40; f < 400; f += 20) clicks += click_at(f);
    const fs::path pages = data.path / "pages";
    const HeadlessRun run = run_headless(data.path, clicks,
                                         {"--scene", "1", "--frames", "400", "--choose", "2", "--page-screenshots",
                                          pages.string(), "--screenshot", "40:" + (data.path / "f40.png").string()});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames.back()["script_flags"]["10"], 2);  // the second way
    // Every click completes a page: the first page as shown in the frame
    // before the click that completed it.
    EXPECT_TRUE(fs::exists(pages / "scene-1-page-1.png"));
    EXPECT_TRUE(fs::exists(pages / "scene-1-page-5.png"));
    EXPECT_FALSE(fs::exists(pages / "scene-1-page-0.png"));
    int completed = 0;
    for (const auto& entry : fs::directory_iterator(pages)) completed += entry.path().extension() == ".png";
    EXPECT_GE(completed, 8);
    EXPECT_TRUE(read_all(pages / "scene-1-page-1.png") == read_all(data.path / "f40.png"));
}

TEST(LiveReloadReplay, BadLiveOptionsAreRefused) {
    DataFolder data;
    for (const auto& args : std::vector<std::vector<std::string>>{{"--at", "x"},
                                                                  {"--scene", "1", "--at", ""},
                                                                  {"--choose", "0"},
                                                                  {"--choose", "1,"},
                                                                  {"--choose", "a"},
                                                                  {"--page-screenshots"}}) {
        const HeadlessRun run = run_headless(data.path, "", args);
        EXPECT_EQ(run.exit_code, 2) << args[0];
        EXPECT_NE(run.error_output.find("usage:"), std::string::npos) << args[0];
    }
    EXPECT_EQ(run_headless(data.path, "1 reload now\n", {}).exit_code, 2);
}

}  // namespace
