// The real windowed game (build/quillondra): its start-up checks without a
// display, and under a virtual X display (Xvfb with a window manager) the
// window, fullscreen, F12 screenshots, --data, --log and the save location.
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/image_codec.h"
#include "tests/support/desktop_session.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path make_temp_folder() {
    std::string pattern = (fs::temp_directory_path() / "quillondra-desk-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    ::chmod(pattern.c_str(), 0755);
    return pattern;
}

// A title picture whose colours a 16-bit screen keeps exactly apart: bands of
// strong colours with a gradient, so that a shifted or scaled picture differs.
uint32_t title_colour(int x, int y) {
    const uint32_t r = static_cast<uint32_t>((x * 255 / 799) & 0xF8);
    const uint32_t g = static_cast<uint32_t>((y * 255 / 599) & 0xFC);
    const uint32_t b = ((x / 100 + y / 100) % 2) ? 0xF8u : 0x20u;
    return (r << 16) | (g << 8) | b;
}

// What a 16-bit screen keeps of a colour: 5, 6 and 5 bits.
uint32_t as_565(uint32_t rgb) { return (((rgb >> 16) & 0xF8) << 16) | (((rgb >> 8) & 0xFC) << 8) | (rgb & 0xF8); }

// One test's folders: the game's data (only a title picture unless a test adds
// more), the settings and data homes, and the game's output files.
struct DesktopFolders {
    fs::path root = make_temp_folder();
    fs::path data = root / "data";
    fs::path config = root / "config";
    fs::path xdg_data = root / "share";
    fs::path home = root / "home";

    DesktopFolders() {
        fs::create_directories(data / "gra");
        fs::create_directories(config);
        fs::create_directories(xdg_data);
        fs::create_directories(home);
        std::vector<uint8_t> rgb(800 * 600 * 3);
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const uint32_t c = title_colour(x, y);
                uint8_t* p = &rgb[(static_cast<size_t>(y) * 800 + x) * 3];
                p[0] = static_cast<uint8_t>(c >> 16);
                p[1] = static_cast<uint8_t>(c >> 8);
                p[2] = static_cast<uint8_t>(c);
            }
        }
        write_png_rgb((data / "gra/title.png").string(), 800, 600, rgb.data());
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(root, ec)) ::chmod(e.path().c_str(), 0755);
    }
    ~DesktopFolders() {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(root, ec)) ::chmod(e.path().c_str(), 0755);
        fs::remove_all(root, ec);
    }

    std::vector<EnvChange> environment(const std::string& display) const {
        std::vector<EnvChange> env = {{"XDG_CONFIG_HOME", config.string()},
                                      {"XDG_DATA_HOME", xdg_data.string()},
                                      {"HOME", home.string()},
                                      {"SDL_AUDIODRIVER", "dummy"},
                                      {"SDL_VIDEODRIVER", std::nullopt},
                                      {"WAYLAND_DISPLAY", std::nullopt}};
        if (display.empty())
            env.push_back({"DISPLAY", std::nullopt});
        else
            env.push_back({"DISPLAY", display});
        // Under the sanitizers the windowed game keeps AddressSanitizer and
        // UndefinedBehaviorSanitizer but not the leak check at exit: the
        // system libraries a window brings (libdbus through SDL, Mesa's GL)
        // keep memory until the process ends, some of it held only by code
        // LeakSanitizer cannot see into, and no call of ours gives it back.
        // The game's own code is leak-checked by every headless test.
        if (const char* asan = std::getenv("ASAN_OPTIONS")) {
            env.push_back({"ASAN_OPTIONS", std::string(asan) + ":detect_leaks=0"});
        }
        return env;
    }
};

// The game under the virtual display: started, its window found, and ended
// with Escape (the quit path) at the end of the test.
class DesktopGame : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = virtual_display_missing();
        if (!missing.empty()) GTEST_SKIP() << missing;
        display_ = std::make_unique<VirtualDisplay>();
        ASSERT_TRUE(display_->ok()) << "the virtual display did not start";
    }

    void TearDown() override {
        if (pid_ > 0) wait_for_exit(pid_, 1000);
    }

    // Starts the game and waits for its window; the prefix runs it (setpriv).
    void start(const std::vector<std::string>& arguments, const std::vector<std::string>& prefix = {}) {
        std::vector<std::string> argv = prefix;
        argv.push_back(QUILLONDRA_GAME);
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<EnvChange> env = folders_.environment(display_->name());
        env.insert(env.end(), extra_env_.begin(), extra_env_.end());
        pid_ = spawn_program(argv, env, (folders_.root / "out.txt").string(), (folders_.root / "err.txt").string());
        ASSERT_GT(pid_, 0);
        window_ = display_->wait_for_window(120000);
        ASSERT_FALSE(window_.empty()) << read_file(folders_.root / "err.txt");
    }

    // Escape: the quit path; the game must end with 0.
    void quit() {
        display_->press(window_, "Escape");
        const auto code = wait_for_exit(pid_, 60000);
        pid_ = -1;
        ASSERT_TRUE(code.has_value()) << "the game did not end after Escape";
        EXPECT_EQ(*code, 0) << read_file(folders_.root / "err.txt");
    }

    // Waits until the window shows the title picture; the last capture.
    std::vector<uint32_t> wait_for_title(int& width, int& height) {
        std::vector<uint32_t> shown;
        for (int i = 0; i < 600; ++i) {
            shown = display_->capture(window_, width, height);
            if (width == 800 && height == 600 &&
                as_565(shown[static_cast<size_t>(300) * width + 450]) == as_565(title_colour(450, 300))) {
                break;
            }
            usleep(100 * 1000);
        }
        return shown;
    }

    // Waits until a file exists in the folder (or gives up); its path or empty.
    static fs::path wait_for_file_in(const fs::path& folder, int timeout_ms) {
        for (int waited = 0; waited < timeout_ms; waited += 100) {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(folder, ec)) {
                if (e.path().extension() == ".png" && fs::file_size(e.path(), ec) > 0) return e.path();
            }
            usleep(100 * 1000);
        }
        return {};
    }

    // Presses keys one after another, each in a frame of its own.
    void press_each(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            display_->press(window_, key);
            usleep(150 * 1000);
        }
    }

    DesktopFolders folders_;
    std::unique_ptr<VirtualDisplay> display_;
    pid_t pid_ = -1;
    std::string window_;
    std::vector<EnvChange> extra_env_;  // set after the folders' environment
};

TEST_F(DesktopGame, AltEnterAndF11CoverTheScreenAndComeBack) {
    start({"--data", folders_.data.string()});
    const VirtualDisplay::Geometry screen = display_->geometry("root");
    const VirtualDisplay::Geometry windowed = display_->geometry(window_);
    EXPECT_EQ(windowed.width, 800);
    EXPECT_EQ(windowed.height, 600);
    for (const char* keys : {"alt+Return", "F11"}) {
        SCOPED_TRACE(keys);
        display_->press(window_, keys);
        VirtualDisplay::Geometry full;
        for (int i = 0; i < 100; ++i) {
            full = display_->geometry(window_);
            if (full.width == screen.width && full.height == screen.height) break;
            usleep(100 * 1000);
        }
        EXPECT_EQ(full.x, 0);
        EXPECT_EQ(full.y, 0);
        EXPECT_EQ(full.width, screen.width);
        EXPECT_EQ(full.height, screen.height);
        display_->press(window_, keys);
        VirtualDisplay::Geometry back;
        for (int i = 0; i < 100; ++i) {
            back = display_->geometry(window_);
            if (back.width == 800 && back.height == 600) break;
            usleep(100 * 1000);
        }
        EXPECT_EQ(back.width, 800);
        EXPECT_EQ(back.height, 600);
    }
    quit();
    // Alt+Enter never reached the game as Enter: it still ends normally, and
    // the settings file keeps the window as the player left it.
    const std::string settings = read_file(folders_.config / "quillondra/quillondra.conf");
    EXPECT_NE(settings.find("fullscreen = no\n"), std::string::npos) << settings;
}

// The picture keeps its shape with black bars: sharp shows it once in the
// middle of a 1024 x 768 screen, smooth fills the screen (4:3 as well).
TEST_F(DesktopGame, FullscreenFiltersPlaceThePictureWithBlackBars) {
    start({"--data", folders_.data.string(), "--fullscreen"});
    int width = 0, height = 0;
    std::vector<uint32_t> shown;
    for (int i = 0; i < 300; ++i) {
        shown = display_->capture(window_, width, height);
        if (width == 1024 && as_565(shown[static_cast<size_t>(384) * width + 512]) == as_565(title_colour(400, 300))) {
            break;
        }
        usleep(100 * 1000);
    }
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    int wrong = 0;
    for (int y = 0; y < 768; y += 3) {
        for (int x = 0; x < 1024; x += 3) {
            const bool inside = x >= 112 && x < 912 && y >= 84 && y < 684;
            const uint32_t expected = inside ? as_565(title_colour(x - 112, y - 84)) : 0;
            if (as_565(shown[static_cast<size_t>(y) * 1024 + x]) != expected) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    quit();
    // the command line's fullscreen is for this run only
    EXPECT_NE(read_file(folders_.config / "quillondra/quillondra.conf").find("fullscreen = no"), std::string::npos);
}

TEST_F(DesktopGame, SmoothFilterFillsTheScreen) {
    start({"--data", folders_.data.string(), "--fullscreen", "--filter", "smooth"});
    int width = 0, height = 0;
    std::vector<uint32_t> shown;
    for (int i = 0; i < 300; ++i) {
        shown = display_->capture(window_, width, height);
        // once the window covers the screen and has been drawn at that size
        if (width == 1024 && (shown[static_cast<size_t>(4) * width + 4] & 0xF8F8F8) != 0 &&
            (shown[static_cast<size_t>(763) * width + 1019] & 0xF8F8F8) != 0) {
            break;
        }
        usleep(100 * 1000);
    }
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    // the corners are the picture's corners, not bars
    EXPECT_NE(shown[static_cast<size_t>(4) * width + 4] & 0xF8F8F8, 0u);
    EXPECT_NE(shown[static_cast<size_t>(763) * width + 1019] & 0xF8F8F8, 0u);
    quit();
}

TEST_F(DesktopGame, F12WritesThePresentedFrame) {
    start({"--data", folders_.data.string()});
    int width = 0, height = 0;
    const std::vector<uint32_t> shown = wait_for_title(width, height);
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);
    display_->press(window_, "F12");
    const fs::path shot = wait_for_file_in(folders_.data / "screenshots", 60000);
    ASSERT_FALSE(shot.empty()) << "no screenshot in " << (folders_.data / "screenshots");
    quit();
    EXPECT_EQ(shot.filename().string().rfind("quillondra-", 0), 0u) << shot;
    const std::string bytes = read_file(shot);
    Picture picture;
    ASSERT_TRUE(decode_picture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), -1, picture));
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    int differ_from_window = 0, differ_from_title = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const uint32_t png = as_565(picture.pixels[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF);
            if (png != as_565(shown[static_cast<size_t>(y) * 800 + x])) ++differ_from_window;
            if (png != as_565(title_colour(x, y))) ++differ_from_title;
        }
    }
    EXPECT_EQ(differ_from_window, 0);
    EXPECT_EQ(differ_from_title, 0);
}

TEST_F(DesktopGame, DataPlaysAnotherFolderAndMendsTheSettingsFile) {
    fs::create_directories(folders_.config / "quillondra");
    std::ofstream(folders_.config / "quillondra/quillondra.conf")
        << "volume = 50\nthis line is damaged\nfilter = blurry\nunknown = 1\n";
    const fs::path elsewhere = folders_.root / "elsewhere";
    fs::create_directories(elsewhere);
    ::chdir(elsewhere.c_str());
    start({"--data", folders_.data.string()});
    quit();
    ::chdir("/");
    // the save files of the data folder that was played, and nothing in the working folder
    EXPECT_EQ(read_file(folders_.data / "save/save00.dat").size(), 4u);
    EXPECT_EQ(read_file(folders_.data / "save/HiScore.dat").size(), 40u);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_FALSE(fs::exists(folders_.xdg_data / "quillondra"));
    EXPECT_EQ(read_file(folders_.config / "quillondra/quillondra.conf"),
              "# Quillondra's own settings; the game's sound switches stay in its save folder.\n"
              "# Written by the game when it ends: lines it does not understand are dropped.\n"
              "fullscreen = no\nscale = 1\nfilter = sharp\nvolume = 50\n");
}

TEST_F(DesktopGame, LogNamesFailedFilesTheDevicesAndASummary) {
    std::ofstream(folders_.data / "gra/go.png", std::ios::binary) << "\x89PNG\r\n\x1a\n broken";
    const fs::path log = folders_.root / "game.log";
    start({"--data", folders_.data.string(), "--log", log.string()});
    int width = 0, height = 0;
    wait_for_title(width, height);  // so that a frame has been presented
    quit();
    const std::string text = read_file(log);
    for (const char* expected :
         {"data: gra\\logo.mpg: cannot open gra/logo.mpg: No such file or directory",
          "data: gra\\go.png: cannot decode: a damaged or unsupported PNG picture", "video: video driver x11",
          "video: renderer ", "audio: audio driver dummy", "save: save folder ", "system: first frame presented"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_EQ(text.rfind("summary: "), text.rfind('\n', text.size() - 2) + 1) << text;
}

// An installed copy: the data folder cannot be written, so the saves go to
// $XDG_DATA_HOME/quillondra/save. As root every folder can be written, so the
// game then runs as the unprivileged user "nobody".
TEST_F(DesktopGame, ReadOnlyDataFolderSavesUnderXdgDataHome) {
    std::vector<std::string> prefix;
    if (::geteuid() == 0) {
        if (!programs_available({"setpriv"})) GTEST_SKIP() << "setpriv is not installed";
        prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        for (const fs::path& p : {folders_.config, folders_.xdg_data, folders_.home}) {
            ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chown(folders_.root.c_str(), 65534, 65534), 0);  // for the output files
    }
    ::chmod(folders_.data.c_str(), 0555);
    start({"--data", folders_.data.string()}, prefix);
    quit();
    EXPECT_FALSE(fs::exists(folders_.data / "save"));
    const fs::path save = folders_.xdg_data / "quillondra/save";
    EXPECT_EQ(read_file(save / "save00.dat"), std::string(4, '\0'));
    EXPECT_EQ(read_file(save / "HiScore.dat"), std::string(40, '\0'));
}

// Without a display, and with a folder that holds no game data: a message that
// says what is wrong, exit 1, and nothing created. No display is needed.
TEST(DesktopStartChecks, SayWhatIsWrongAndCreateNothing) {
    struct Case {
        const char* name;
        bool with_data;
        const char* data_argument;  // relative to the test folder; null: none (the working folder)
        std::vector<std::string> message_parts;
    };
    const Case cases[] = {
        {"no display", true, "data", {"No display", "SDL"}},
        {"no game data", false, "data", {"No game data in", "data\"", "\"gra\"", "--data DIR"}},
        {"no game data in the working folder", false, nullptr, {"No game data in", "\"gra\""}},
        {"no such folder", false, "missing", {"missing\" does not exist", "--data DIR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopFolders folders;
        if (!c.with_data) fs::remove_all(folders.data / "gra");
        const fs::path err = folders.root / "err.txt";
        std::vector<std::string> argv = {QUILLONDRA_GAME};
        if (c.data_argument) argv.insert(argv.end(), {"--data", (folders.root / c.data_argument).string()});
        const std::string old_cwd = fs::current_path().string();
        ::chdir(folders.data.c_str());
        const pid_t pid = spawn_program(argv, folders.environment(""), "", err.string());
        ::chdir(old_cwd.c_str());
        const auto code = wait_for_exit(pid, 60000);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, 1);
        const std::string message = read_file(err);
        for (const std::string& part : c.message_parts) {
            EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
        }
        // nothing created: no save folder, no settings, no saves elsewhere
        std::vector<std::string> in_data;
        for (const auto& e : fs::directory_iterator(folders.data)) in_data.push_back(e.path().filename().string());
        EXPECT_EQ(in_data, c.with_data ? std::vector<std::string>{"gra"} : std::vector<std::string>{});
        EXPECT_TRUE(fs::is_empty(folders.config));
        EXPECT_TRUE(fs::is_empty(folders.xdg_data));
        EXPECT_TRUE(fs::is_empty(folders.home));
    }
}

TEST(DesktopCommandLine, HelpVersionAndBadUse) {
    struct Case {
        std::vector<std::string> arguments;
        int code;
        const char* stdout_part;
        const char* stderr_part;
    };
    const Case cases[] = {
        {{"--help"}, 0, "usage: quillondra [--data DIR]", ""},
        {{"--version"}, 0, "quillondra 0.", ""},
        {{"--version"}, 0, "SDL 2.", ""},
        {{"--scale", "0"}, 2, "", "--scale needs a whole number from 1 to 8"},
        {{"--bogus"}, 2, "", "usage: quillondra"},
        {{"--log", "/nonexistent-folder/x.log"}, 2, "", "cannot write the log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        DesktopFolders folders;
        std::vector<std::string> argv = {QUILLONDRA_GAME};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const fs::path out = folders.root / "out.txt", err = folders.root / "err.txt";
        const pid_t pid = spawn_program(argv, folders.environment(""), out.string(), err.string());
        const auto code = wait_for_exit(pid, 60000);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, c.code);
        EXPECT_NE(read_file(out).find(c.stdout_part), std::string::npos) << read_file(out);
        EXPECT_NE(read_file(err).find(c.stderr_part), std::string::npos) << read_file(err);
    }
}

}  // namespace

namespace {

// 16-bit stereo samples of SDL's disk audio driver's file, from byte `from` on.
std::vector<int16_t> raw_samples(const fs::path& file, size_t from) {
    const std::string bytes = read_file(file);
    std::vector<int16_t> samples;
    for (size_t i = from & ~size_t{3}; i + 1 < bytes.size(); i += 2) {
        samples.push_back(
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    }
    return samples;
}

int peak(const std::vector<int16_t>& samples) {
    int most = 0;
    for (int16_t s : samples) most = std::max(most, std::abs(static_cast<int>(s)));
    return most;
}

// A 16-bit stereo 44100 Hz WAVE of one second of a constant value.
std::string constant_music(int16_t value) {
    std::string data;
    for (int i = 0; i < 44100 * 2; ++i) {
        data += static_cast<char>(value & 255);
        data += static_cast<char>((value >> 8) & 255);
    }
    auto le = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 255);
        return out;
    };
    return "RIFF" + le(static_cast<uint32_t>(36 + data.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) +
           le(44100, 4) + le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(static_cast<uint32_t>(data.size()), 4) +
           data;
}

// The file grows by at least `bytes` (the device plays on); its size then.
size_t wait_for_growth(const fs::path& file, size_t bytes) {
    std::error_code ec;
    const size_t start = fs::exists(file, ec) ? fs::file_size(file, ec) : 0;
    for (int i = 0; i < 300; ++i) {
        const size_t now = fs::exists(file, ec) ? fs::file_size(file, ec) : 0;
        if (now >= start + bytes) return now;
        usleep(50 * 1000);
    }
    return fs::exists(file, ec) ? fs::file_size(file, ec) : 0;
}

// The menu's master volume reaches the audio device at once (SDL's disk audio
// driver writes what the device plays to a file) and the settings file when
// the menu closes.
TEST_F(DesktopGame, MenuVolumeReachesTheDeviceAndTheSettingsFile) {
    fs::create_directories(folders_.data / "sound");
    std::ofstream(folders_.data / "sound/title_bgm.ogg", std::ios::binary) << constant_music(8000);
    const fs::path raw = folders_.root / "audio.raw";
    extra_env_ = {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw.string()}};
    start({"--data", folders_.data.string()});
    int width = 0, height = 0;
    wait_for_title(width, height);
    size_t size = wait_for_growth(raw, 44100 * 4 / 2);
    EXPECT_EQ(peak(raw_samples(raw, size - 44100)), 8000);
    // F1, then Left ten times: the master volume at 0
    std::vector<std::string> keys = {"F1"};
    for (int i = 0; i < 10; ++i) keys.push_back("Left");
    press_each(keys);
    wait_for_growth(raw, 44100 * 4 / 2);  // what the device had queued plays out
    size = wait_for_growth(raw, 44100 * 4 / 4);
    const size_t later = wait_for_growth(raw, 44100 * 4 / 2);
    const std::vector<int16_t> silent = raw_samples(raw, size);
    ASSERT_GT(later, size);
    EXPECT_EQ(peak(silent), 0);
    // Right three times: 30, heard as 8000 x 0.09
    press_each({"Right", "Right", "Right"});
    wait_for_growth(raw, 44100 * 4 / 2);
    size = wait_for_growth(raw, 44100 * 4 / 4);
    wait_for_growth(raw, 44100 * 4 / 4);
    EXPECT_EQ(peak(raw_samples(raw, size)), (8000 * (30 * 30 * 65536 / 10000) + 32768) >> 16);
    press_each({"F1"});
    const fs::path settings = folders_.config / "quillondra/quillondra.conf";
    for (int i = 0; i < 100 && read_file(settings).find("volume = 30\n") == std::string::npos; ++i) usleep(100 * 1000);
    EXPECT_NE(read_file(settings).find("volume = 30\n"), std::string::npos) << read_file(settings);
    quit();
}

// Z bound to A in the menu: on the title A starts the game (the fade to black)
// and Z does nothing; the binding is kept in the settings file.
TEST_F(DesktopGame, AKeyReboundInTheMenuActsAndTheOldOneDoesNot) {
    start({"--data", folders_.data.string()});
    int width = 0, height = 0;
    wait_for_title(width, height);
    // Keys is the eighth item: Up three times from the first; Enter opens the
    // page, Enter on its first row (Z) waits for the new key.
    press_each({"F1", "Up", "Up", "Up", "Return", "Return", "a", "F1"});
    const fs::path settings = folders_.config / "quillondra/quillondra.conf";
    for (int i = 0; i < 100 && read_file(settings).find("bind_z = a\n") == std::string::npos; ++i) usleep(100 * 1000);
    EXPECT_NE(read_file(settings).find("bind_z = a\n"), std::string::npos) << read_file(settings);
    auto centre = [&] {
        const std::vector<uint32_t> shown = display_->capture(window_, width, height);
        return shown.empty() ? 0xFFFFFFFFu : as_565(shown[static_cast<size_t>(300) * width + 450]);
    };
    usleep(500 * 1000);
    ASSERT_EQ(centre(), as_565(title_colour(450, 300)));
    press_each({"z"});
    usleep(1500 * 1000);
    EXPECT_EQ(centre(), as_565(title_colour(450, 300))) << "Z still acted";
    press_each({"a"});
    uint32_t now = centre();
    for (int i = 0; i < 100 && now == as_565(title_colour(450, 300)); ++i) {
        usleep(100 * 1000);
        now = centre();
    }
    EXPECT_NE(now, as_565(title_colour(450, 300))) << "A did not act";
    quit();
}

bool sample_movie_ready() { return fs::exists(fs::path(QUILLONDRA_SAMPLE_DATA) / "gra/logo.mpg"); }

// The opening movie: Enter, Z, Space and a click skip it (the log says so);
// Escape during it quits with the saves written, as anywhere else.
TEST_F(DesktopGame, TheOpeningMovieIsSkippedByEachInputAndEscapeQuits) {
    if (!sample_movie_ready()) GTEST_SKIP() << "the sample data has not been generated";
    fs::copy_file(fs::path(QUILLONDRA_SAMPLE_DATA) / "gra/logo.mpg", folders_.data / "gra/logo.mpg");
    const fs::path log = folders_.root / "game.log";
    for (const char* input : {"Return", "z", "space", "click"}) {
        SCOPED_TRACE(input);
        start({"--data", folders_.data.string(), "--log", log.string()});
        // pressed again until the game takes it (a window just shown may not
        // take input yet); the movie lasts three seconds
        for (int i = 0; i < 12 && read_file(log).find("skipped by the player") == std::string::npos; ++i) {
            if (std::string(input) == "click") {
                display_->run("xdotool mousemove --window " + window_ + " 400 300 click 1");
            } else {
                display_->press(window_, input);
            }
            usleep(150 * 1000);
        }
        quit();
        const std::string text = read_file(log);
        EXPECT_NE(text.find("gra\\logo.mpg: skipped by the player"), std::string::npos) << text;
    }
    start({"--data", folders_.data.string(), "--log", log.string()});
    display_->press(window_, "Escape");
    usleep(300 * 1000);
    display_->press(window_, "Escape");  // in case the window did not take the first yet
    const auto code = wait_for_exit(pid_, 60000);
    pid_ = -1;
    ASSERT_TRUE(code.has_value()) << "Escape during the movie did not end the game";
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(read_file(folders_.data / "save/save00.dat").size(), 4u);
    EXPECT_EQ(read_file(log).find("skipped by the player"), std::string::npos);
}

TEST_F(DesktopGame, ClosingTheWindowDuringTheMovieQuits) {
    if (!sample_movie_ready()) GTEST_SKIP() << "the sample data has not been generated";
    fs::copy_file(fs::path(QUILLONDRA_SAMPLE_DATA) / "gra/logo.mpg", folders_.data / "gra/logo.mpg");
    start({"--data", folders_.data.string()});
    display_->run("xdotool windowactivate --sync " + window_ + " key --clearmodifiers alt+F4");
    usleep(300 * 1000);
    display_->run("xdotool windowactivate --sync " + window_ + " key --clearmodifiers alt+F4");
    const auto code = wait_for_exit(pid_, 60000);
    pid_ = -1;
    ASSERT_TRUE(code.has_value()) << "closing the window during the movie did not end the game";
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(read_file(folders_.data / "save/HiScore.dat").size(), 40u);
}

// --scale 2 on a 1024 x 768 screen: the largest scale that fits, said in the log.
TEST_F(DesktopGame, AScaleLargerThanTheScreenIsReduced) {
    const fs::path log = folders_.root / "game.log";
    start({"--data", folders_.data.string(), "--scale", "2", "--log", log.string()});
    const VirtualDisplay::Geometry window = display_->geometry(window_);
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 600);
    quit();
    EXPECT_NE(read_file(log).find("scale 2 does not fit the screen: the window opens at scale 1"), std::string::npos)
        << read_file(log);
}

// Below 1x the sharp filter filters linearly: a picture of one-pixel black and
// white columns shows grey, where dropped columns would show black or white.
TEST_F(DesktopGame, ASharpPictureSmallerThanOneTimesIsFiltered) {
    std::vector<uint8_t> rgb(800 * 600 * 3);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const uint8_t v = (x % 2) ? 0 : 255;
            for (int c = 0; c < 3; ++c) rgb[(static_cast<size_t>(y) * 800 + x) * 3 + c] = v;
        }
    }
    write_png_rgb((folders_.data / "gra/title.png").string(), 800, 600, rgb.data());
    start({"--data", folders_.data.string()});
    display_->run("xdotool windowsize --sync " + window_ + " 400 300");
    int width = 0, height = 0, grey = 0, sampled = 0;
    // until the game has drawn the picture at the new size (the window shows
    // what it held before that for a moment)
    for (int i = 0; i < 100; ++i) {
        const std::vector<uint32_t> shown = display_->capture(window_, width, height);
        grey = sampled = 0;
        if (width == 400 && height == 300) {
            for (int y = 20; y < 280; y += 7) {
                for (int x = 20; x < 380; x += 3) {
                    const int v = static_cast<int>(shown[static_cast<size_t>(y) * width + x] & 0xFF);
                    ++sampled;
                    if (v > 40 && v < 215) ++grey;
                }
            }
            if (grey > sampled * 9 / 10) break;
        }
        usleep(100 * 1000);
    }
    ASSERT_EQ(width, 400);
    EXPECT_GT(grey, sampled * 9 / 10) << grey << " of " << sampled;
    quit();
}

// F12 leaves a note on the window for about a second; the saved picture is
// the frame without it (F12WritesThePresentedFrame compares it whole).
TEST_F(DesktopGame, F12ShowsANoteThatIsNotInThePicture) {
    start({"--data", folders_.data.string()});
    int width = 0, height = 0;
    wait_for_title(width, height);
    display_->press(window_, "F12");
    bool noted = false;
    for (int i = 0; i < 100 && !noted; ++i) {
        const std::vector<uint32_t> shown = display_->capture(window_, width, height);
        for (int x = 640; x < 790 && !noted && !shown.empty(); ++x) {
            noted = as_565(shown[static_cast<size_t>(20) * width + x]) != as_565(title_colour(x, 20));
        }
    }
    EXPECT_TRUE(noted) << "no note on the window";
    const fs::path shot = wait_for_file_in(folders_.data / "screenshots", 60000);
    ASSERT_FALSE(shot.empty());
    // and the note goes again
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        const std::vector<uint32_t> shown = display_->capture(window_, width, height);
        gone = !shown.empty();
        for (int x = 640; x < 790 && gone; ++x) {
            gone = as_565(shown[static_cast<size_t>(20) * width + x]) == as_565(title_colour(x, 20));
        }
        if (!gone) usleep(100 * 1000);
    }
    EXPECT_TRUE(gone);
    quit();
}

// Without a sound card the libraries' own lines stay off stderr; the game
// says once that it plays without sound.
TEST_F(DesktopGame, NoSoundCardIsSaidOnceInALineOfItsOwn) {
    extra_env_ = {{"SDL_AUDIODRIVER", "alsa"}, {"XDG_RUNTIME_DIR", std::nullopt}, {"ALSA_CONFIG_PATH", std::nullopt}};
    const fs::path log = folders_.root / "game.log";
    start({"--data", folders_.data.string(), "--log", log.string()});
    int width = 0, height = 0;
    wait_for_title(width, height);
    quit();
    const std::string text = read_file(log);
    if (text.find("audio: audio driver alsa") != std::string::npos) GTEST_SKIP() << "this machine has a sound card";
    // one line on stderr, the game's own; the libraries' lines are in the log
    const std::string err = read_file(folders_.root / "err.txt");
    EXPECT_EQ(err.rfind("quillondra: playing without sound: ", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_EQ(err.find("XDG_RUNTIME_DIR"), std::string::npos) << err;
    EXPECT_NE(text.find("audio: library: ALSA lib"), std::string::npos) << text;
}

TEST(DesktopCommandLine, PreviewNumbersTheDataDoesNotHaveExitWithTwo) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"--scene", "99"}, "the data has no scene 99"},
        {{"--stage", "42"}, "the data has no stage 42"},
        {{"--scene", "5", "--stage", "3"}, "cannot be given together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        DesktopFolders folders;
        std::vector<std::string> argv = {QUILLONDRA_GAME, "--data", folders.data.string()};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const fs::path err = folders.root / "err.txt";
        const pid_t pid = spawn_program(argv, folders.environment(""), "", err.string());
        const auto code = wait_for_exit(pid, 60000);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, 2);
        EXPECT_NE(read_file(err).find(c.message), std::string::npos) << read_file(err);
        EXPECT_FALSE(fs::exists(folders.data / "save"));
    }
}

}  // namespace
