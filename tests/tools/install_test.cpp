// Installing: the files `make install` puts under a prefix (it runs
// `cmake --install` on the build folder), the launcher that plays the
// installed data, `make uninstall`, and the Debian package of `make deb`.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/image_codec.h"
#include "tests/support/desktop_session.h"

namespace fs = std::filesystem;

namespace {

// Each installed icon size; listed_files and the icon decoding check both walk this list.
const std::vector<int> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// Reads the whole file; an unreadable file gives an empty string, which the checks below then
// report as a mismatch.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Single-quotes s for /bin/sh and writes each embedded quote as '\''.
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

// Runs the command through /bin/sh and returns its exit status, or -1 when it did not exit
// normally.
int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Per-test temporary folder set to mode 0755 (mkdtemp makes it 0700) and removed with its contents
// when the object goes.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "quillondra-install-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
        ::chmod(path.c_str(), 0755);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The gra folder marks generated sample data; tests that install or package that data skip without
// it.
bool sample_data_ready() { return fs::exists(fs::path(QUILLONDRA_SAMPLE_DATA) / "gra"); }

// The files installed under a prefix (relative to it), without the data set.
std::vector<std::string> listed_files() {
    std::vector<std::string> files = {"bin/quillondra",
                                      "bin/quillondra-headless",
                                      "bin/kpz",
                                      "bin/quillondra-lint",
                                      "share/doc/quillondra/docs/README.md",
                                      "share/doc/quillondra/docs/testing.md",
                                      "lib/quillondra/quillondra",
                                      "lib/quillondra/quillondra-datagen",
                                      "share/applications/quillondra.desktop",
                                      "share/man/man6/quillondra.6",
                                      "share/doc/quillondra/README.md"};
    // Icons go under SIZExSIZE folders: 48 gives share/icons/hicolor/48x48/apps/quillondra.png.
    for (int size : kIconSizes) {
        files.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                        "/apps/quillondra.png");
    }
    return files;
}

// prefix_root is where the files sit on disk and prefix is the path the install was made for; they
// differ under DESTDIR, where files staged under a temporary folder still name /usr/local.
void expect_installed(const fs::path& prefix_root, const std::string& prefix) {
    for (const std::string& file : listed_files()) {
        EXPECT_TRUE(fs::is_regular_file(prefix_root / file)) << file;
    }
    // Only these four files are checked for execute permission.
    for (const char* program : {"bin/quillondra", "bin/quillondra-headless", "bin/kpz", "lib/quillondra/quillondra"}) {
        EXPECT_EQ(::access((prefix_root / program).c_str(), X_OK), 0) << program;
    }
    // the launcher plays the installed data with the installed game
    const std::string launcher = read_file(prefix_root / "bin/quillondra");
    // rfind with start position 0 can only match at the very start, so the script must begin with
    // the shebang line.
    EXPECT_EQ(launcher.rfind("#!/bin/sh\n", 0), 0u);
    // The exec line must name the installed game and data by absolute paths under prefix and pass
    // every argument on with "$@".
    EXPECT_NE(launcher.find("exec \"" + prefix + "/lib/quillondra/quillondra\" --data \"" + prefix +
                            "/share/quillondra/data\" \"$@\""),
              std::string::npos)
        << launcher;
    // the sample data without its save folder and marker
    const fs::path data = prefix_root / "share/quillondra/data";
    for (const char* folder : {"gra", "sound", "map", "adv"}) EXPECT_TRUE(fs::is_directory(data / folder)) << folder;
    // Neither the save folder nor the .generated marker of the build's sample data may be
    // installed.
    EXPECT_FALSE(fs::exists(data / "save"));
    EXPECT_FALSE(fs::exists(data / ".generated"));
    // icons: PNG pictures of their size
    for (int size : kIconSizes) {
        const std::string bytes = read_file(prefix_root / ("share/icons/hicolor/" + std::to_string(size) + "x" +
                                                           std::to_string(size) + "/apps/quillondra.png"));
        Picture icon;
        // Decoded with key -1, as in the other plain loads; each icon must be exactly size by size
        // pixels.
        ASSERT_TRUE(decode_picture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), -1, icon)) << size;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
    }
    const std::string desktop = read_file(prefix_root / "share/applications/quillondra.desktop");
    // Categories is matched without its newline, so further categories may follow Game;.
    for (const char* line : {"[Desktop Entry]\n", "Type=Application\n", "Name=Quillondra\n", "Exec=quillondra\n",
                             "Icon=quillondra\n", "Categories=Game;"}) {
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    }
    const std::string man = read_file(prefix_root / "share/man/man6/quillondra.6");
    EXPECT_NE(man.find(".TH QUILLONDRA 6"), std::string::npos);
    // the man page names the README where this installation put it
    EXPECT_NE(man.find(prefix + "/share/doc/quillondra/README.md"), std::string::npos);
    // The page must hold no leftover @PREFIX@ placeholder, only the real path found above.
    EXPECT_EQ(man.find("@PREFIX@"), std::string::npos);
}

TEST(Install, DestdirHoldsTheListedFiles) {
    if (!sample_data_ready()) GTEST_SKIP() << "the sample data has not been generated";
    TempFolder dest;
    // DESTDIR stages the install under the temporary folder while the prefix stays /usr/local, so
    // the files land in dest/usr/local; cmake's output is shown when it fails.
    ASSERT_EQ(shell("DESTDIR=" + quoted(dest.path.string()) + " cmake --install " + quoted(QUILLONDRA_BUILD_DIR) +
                    " --prefix /usr/local > " + quoted((dest.path / "log").string()) + " 2>&1"),
              0)
        << read_file(dest.path / "log");
    expect_installed(dest.path / "usr/local", "/usr/local");
}

TEST(Install, LauncherPlaysTheInstalledDataFromAnywhereAndUninstallRemovesIt) {
    if (!sample_data_ready()) GTEST_SKIP() << "the sample data has not been generated";
    TempFolder prefix;
    ASSERT_EQ(shell("cmake --install " + quoted(QUILLONDRA_BUILD_DIR) + " --prefix " + quoted(prefix.path.string()) +
                    " > /dev/null 2>&1"),
              0);
    expect_installed(prefix.path, prefix.path.string());
    const std::string launcher = (prefix.path / "bin/quillondra").string();
    // --version must succeed through the installed launcher before the full start is tried.
    EXPECT_EQ(shell(quoted(launcher) + " --version > /dev/null"), 0);
    // From an empty folder, with no display: the installed data passes the
    // data check, so the game stops only for want of a display.
    TempFolder elsewhere;
    const std::string err = (elsewhere.path / "err.txt").string();
    // With every display variable unset and the working folder empty, exit code 1 with "No
    // display" and no "No game data" shows that the launcher found the installed data on its own;
    // XDG_CONFIG_HOME is also pointed at the scratch folder.
    EXPECT_EQ(shell("cd " + quoted(elsewhere.path.string()) +
                    " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME=" +
                    quoted(elsewhere.path.string()) + " " + quoted(launcher) + " 2> " + quoted(err)),
              1);
    const std::string message = read_file(err);
    EXPECT_NE(message.find("No display"), std::string::npos) << message;
    EXPECT_EQ(message.find("No game data"), std::string::npos) << message;

    // Uninstall runs through the source tree's makefile with the same prefix; afterwards each
    // listed file and the whole share/quillondra folder must be gone.
    ASSERT_EQ(shell("make -s -C " + quoted(QUILLONDRA_SOURCE_DIR) +
                    " uninstall PREFIX=" + quoted(prefix.path.string()) + " > /dev/null 2>&1"),
              0);
    for (const std::string& file : listed_files()) EXPECT_FALSE(fs::exists(prefix.path / file)) << file;
    EXPECT_FALSE(fs::exists(prefix.path / "share/quillondra"));
}

TEST(Install, DebianPackageHoldsTheGameAndItsDependencies) {
    if (!programs_available({"dpkg-deb"})) GTEST_SKIP() << "dpkg-deb is not installed";
    if (!sample_data_ready()) GTEST_SKIP() << "the sample data has not been generated";
    TempFolder out;
    const std::string deb =
        command_output("sh " + quoted(std::string(QUILLONDRA_SOURCE_DIR) + "/tools/package/make-deb.sh") + " " +
                       quoted(QUILLONDRA_BUILD_DIR) + " " + quoted(out.path.string()) + " 2> " +
                       quoted((out.path / "err.txt").string()));
    // The package path is taken from the first line of the script's stdout; its stderr is shown if
    // no such file exists.
    const std::string path = deb.substr(0, deb.find('\n'));
    ASSERT_TRUE(fs::is_regular_file(path)) << deb << read_file(out.path / "err.txt");
    // The package file name must start with quillondra_0., which puts its version in the 0.x
    // range.
    EXPECT_EQ(fs::path(path).filename().string().rfind("quillondra_0.", 0), 0u) << path;

    const std::string contents = command_output("dpkg-deb -c " + quoted(path));
    std::vector<std::string> expected = listed_files();
    // Inside the package everything sits under /usr and the man page is gzip-compressed, so each
    // listed path gains ./usr/ and the page gains .gz.
    for (std::string& file : expected) {
        if (file == "share/man/man6/quillondra.6") file += ".gz";
        file = "./usr/" + file;
    }
    expected.push_back("./usr/share/quillondra/data/gra/title.png");
    expected.push_back("./usr/share/doc/quillondra/copyright");
    expected.push_back("./usr/share/doc/quillondra/docs/README.md");
    for (const std::string& file : expected) {
        // In the listing each path follows a space and ends its line, so matching " path\n" cannot
        // hit a longer path that merely contains it.
        EXPECT_NE(contents.find(" " + file + "\n"), std::string::npos) << file;
    }
    // No save folder may be packaged.
    EXPECT_EQ(contents.find("/save/"), std::string::npos);
    // every file belongs to root, whoever built the package
    std::istringstream lines(contents);
    // Each listing line shows owner and group, and every line must show root/root, whatever user
    // ran the build.
    for (std::string line; std::getline(lines, line);) EXPECT_NE(line.find(" root/root "), std::string::npos) << line;
    // dpkg-deb -f prints only the named control fields; each dependency is then searched as a
    // plain substring of that text.
    const std::string fields = command_output("dpkg-deb -f " + quoted(path) + " Package Version Architecture Depends");
    EXPECT_NE(fields.find("Package: quillondra\n"), std::string::npos) << fields;
    EXPECT_NE(fields.find("Version: 0."), std::string::npos) << fields;
    for (const char* dependency :
         {"libc6", "libsdl2-2.0-0", "libpng16-16", "libjpeg62-turbo", "libvorbisfile3", "libfluidsynth3",
          "libfreetype6", "libfontconfig1", "libavcodec59", "fonts-ipafont-gothic", "timgm6mb-soundfont"}) {
        EXPECT_NE(fields.find(dependency), std::string::npos) << dependency << "\n" << fields;
    }
    // the packaged launcher plays the packaged data
    TempFolder unpacked;
    // The unpacked launcher must point at the /usr paths the package installs to.
    ASSERT_EQ(shell("dpkg-deb -x " + quoted(path) + " " + quoted(unpacked.path.string())), 0);
    EXPECT_NE(read_file(unpacked.path / "usr/bin/quillondra")
                  .find("exec \"/usr/lib/quillondra/quillondra\" --data \"/usr/share/quillondra/data\""),
              std::string::npos);
}

}  // namespace

namespace {

// `make uninstall` removes what was installed and leaves a player's saves and
// screenshots that an older version kept in the installed data folder.
TEST(Install, UninstallLeavesSavesInTheDataFolder) {
    if (!sample_data_ready()) GTEST_SKIP() << "the sample data has not been generated";
    TempFolder prefix;
    ASSERT_EQ(shell("cmake --install " + quoted(QUILLONDRA_BUILD_DIR) + " --prefix " + quoted(prefix.path.string()) +
                    " > /dev/null 2>&1"),
              0);
    const fs::path data = prefix.path / "share/quillondra/data";
    fs::create_directories(data / "save");
    fs::create_directories(data / "screenshots");
    // A save and a screenshot are planted in the installed data folder before uninstalling; their
    // bytes must survive while gra is removed.
    std::ofstream(data / "save/save00.dat", std::ios::binary) << std::string("\x07\0\0\0", 4);
    std::ofstream(data / "screenshots/quillondra-2024-01-01-00-00-00.png", std::ios::binary) << "shot";
    ASSERT_EQ(shell("make -s -C " + quoted(QUILLONDRA_SOURCE_DIR) +
                    " uninstall PREFIX=" + quoted(prefix.path.string()) + " > /dev/null 2>&1"),
              0);
    for (const std::string& file : listed_files()) EXPECT_FALSE(fs::exists(prefix.path / file)) << file;
    EXPECT_FALSE(fs::exists(data / "gra"));
    EXPECT_EQ(read_file(data / "save/save00.dat"), std::string("\x07\0\0\0", 4));
    EXPECT_EQ(read_file(data / "screenshots/quillondra-2024-01-01-00-00-00.png"), "shot");
}

// `make clean` leaves the saves an older version kept in the build's sample
// data; everything else of the build folder goes.
TEST(Install, CleanLeavesSavesInTheBuildFolder) {
    TempFolder root;
    const fs::path build = root.path / "build";
    // A fake build folder in the scratch root holds a save under data/save, a program file, a
    // CMakeFiles folder and data/gra; SANITIZE_DIR points into the scratch root as well.
    fs::create_directories(build / "data/save");
    fs::create_directories(build / "data/gra");
    fs::create_directories(build / "CMakeFiles");
    std::ofstream(build / "data/save/HiScore.dat", std::ios::binary) << std::string(40, '\x02');
    std::ofstream(build / "quillondra") << "a program";
    ASSERT_EQ(shell("make -s -C " + quoted(QUILLONDRA_SOURCE_DIR) + " clean BUILD_DIR=" + quoted(build.string()) +
                    " SANITIZE_DIR=" + quoted((root.path / "sanitize").string()) + " > /dev/null 2>&1"),
              0);
    // After the first clean only the save survives, byte for byte.
    EXPECT_EQ(read_file(build / "data/save/HiScore.dat"), std::string(40, '\x02'));
    EXPECT_FALSE(fs::exists(build / "quillondra"));
    EXPECT_FALSE(fs::exists(build / "CMakeFiles"));
    EXPECT_FALSE(fs::exists(build / "data/gra"));
    // without saves the whole folder goes
    fs::remove_all(build / "data/save");
    ASSERT_EQ(shell("make -s -C " + quoted(QUILLONDRA_SOURCE_DIR) + " clean BUILD_DIR=" + quoted(build.string()) +
                    " SANITIZE_DIR=" + quoted((root.path / "sanitize").string()) + " > /dev/null 2>&1"),
              0);
    EXPECT_FALSE(fs::exists(build));
}

// `make run` keeps its saves outside the build folder: beside an installed
// copy's, in a folder of the sample data's own.
TEST(Install, MakeRunKeepsItsSavesOutsideTheBuild) {
    // make -n only prints the recipe, so nothing is built or run; the run command must pass
    // --saves with a folder under XDG_DATA_HOME named for the sample data.
    const std::string commands = command_output("make -n -C " + quoted(QUILLONDRA_SOURCE_DIR) +
                                                " run XDG_DATA_HOME=/players/data BUILD_DIR=/tmp/quillondra-b 2>&1");
    EXPECT_NE(commands.find("/tmp/quillondra-b/quillondra --data /tmp/quillondra-b/data --saves "
                            "\"/players/data/quillondra/sample\""),
              std::string::npos)
        << commands;
}

// The installed game plays its data from anywhere and keeps its saves in
// $XDG_DATA_HOME/quillondra even when the installed data folder could be
// written; saves an older version left there move once, with their bytes.
TEST(Install, AnInstalledCopyKeepsItsSavesInThePlayersFolder) {
    if (!sample_data_ready()) GTEST_SKIP() << "the sample data has not been generated";
    // A non-empty reply from virtual_display_missing is the reason to skip.
    if (!virtual_display_missing().empty()) GTEST_SKIP() << virtual_display_missing();
    TempFolder prefix;
    ASSERT_EQ(shell("cmake --install " + quoted(QUILLONDRA_BUILD_DIR) + " --prefix " + quoted(prefix.path.string()) +
                    " > /dev/null 2>&1"),
              0);
    const fs::path data = prefix.path / "share/quillondra/data";
    fs::create_directories(data / "save");
    // Four bytes planted as an older save, so their move to the player's folder can be compared
    // byte for byte.
    const std::string progress("\x04\0\0\0", 4);
    std::ofstream(data / "save/save00.dat", std::ios::binary) << progress;
    TempFolder home;
    const fs::path xdg_data = home.path / "share";
    VirtualDisplay display;
    ASSERT_TRUE(display.ok());
    // The installed launcher runs with a throwaway HOME and XDG folders and the dummy audio
    // driver; detect_leaks=0 is appended to any ASAN_OPTIONS already set.
    const pid_t pid =
        spawn_program({(prefix.path / "bin/quillondra").string()},
                      {{"DISPLAY", display.name()},
                       {"HOME", home.path.string()},
                       {"XDG_DATA_HOME", xdg_data.string()},
                       {"XDG_CONFIG_HOME", (home.path / "config").string()},
                       {"SDL_AUDIODRIVER", "dummy"},
                       {"ASAN_OPTIONS", std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") +
                                            ":detect_leaks=0"}},
                      "", (home.path / "err.txt").string());
    ASSERT_GT(pid, 0);
    // After the window shows, Escape must end the game with exit code 0 within the given wait.
    const std::string window = display.wait_for_window(120000);
    ASSERT_FALSE(window.empty()) << read_file(home.path / "err.txt");
    display.press(window, "Escape");
    const auto code = wait_for_exit(pid, 60000);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0) << read_file(home.path / "err.txt");
    // The old save must arrive unchanged in $XDG_DATA_HOME/quillondra/save, beside a 40-byte
    // HiScore.dat.
    const fs::path saves = xdg_data / "quillondra/save";
    EXPECT_EQ(read_file(saves / "save00.dat"), progress);
    EXPECT_EQ(read_file(saves / "HiScore.dat").size(), 40u);
    // nothing of the player's is left in, or written into, the installation
    EXPECT_FALSE(fs::exists(data / "save"));
    EXPECT_FALSE(fs::exists(data / "screenshots"));
}

}  // namespace
