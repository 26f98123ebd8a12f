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

const std::vector<int> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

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

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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

bool sample_data_ready() { return fs::exists(fs::path(QUILLONDRA_SAMPLE_DATA) / "gra"); }

// The files installed under a prefix (relative to it), without the data set.
std::vector<std::string> listed_files() {
    std::vector<std::string> files = {"bin/quillondra",
                                      "bin/quillondra-headless",
                                      "bin/kpz",
                                      "lib/quillondra/quillondra",
                                      "lib/quillondra/quillondra-datagen",
                                      "share/applications/quillondra.desktop",
                                      "share/man/man6/quillondra.6",
                                      "share/doc/quillondra/README.md"};
    for (int size : kIconSizes) {
        files.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                        "/apps/quillondra.png");
    }
    return files;
}

void expect_installed(const fs::path& prefix_root, const std::string& prefix) {
    for (const std::string& file : listed_files()) {
        EXPECT_TRUE(fs::is_regular_file(prefix_root / file)) << file;
    }
    for (const char* program : {"bin/quillondra", "bin/quillondra-headless", "bin/kpz", "lib/quillondra/quillondra"}) {
        EXPECT_EQ(::access((prefix_root / program).c_str(), X_OK), 0) << program;
    }
    // the launcher plays the installed data with the installed game
    const std::string launcher = read_file(prefix_root / "bin/quillondra");
    EXPECT_EQ(launcher.rfind("#!/bin/sh\n", 0), 0u);
    EXPECT_NE(launcher.find("exec \"" + prefix + "/lib/quillondra/quillondra\" --data \"" + prefix +
                            "/share/quillondra/data\" \"$@\""),
              std::string::npos)
        << launcher;
    // the sample data without its save folder and marker
    const fs::path data = prefix_root / "share/quillondra/data";
    for (const char* folder : {"gra", "sound", "map", "adv"}) EXPECT_TRUE(fs::is_directory(data / folder)) << folder;
    EXPECT_FALSE(fs::exists(data / "save"));
    EXPECT_FALSE(fs::exists(data / ".generated"));
    // icons: PNG pictures of their size
    for (int size : kIconSizes) {
        const std::string bytes = read_file(prefix_root / ("share/icons/hicolor/" + std::to_string(size) + "x" +
                                                           std::to_string(size) + "/apps/quillondra.png"));
        Picture icon;
        ASSERT_TRUE(decode_picture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), -1, icon)) << size;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
    }
    const std::string desktop = read_file(prefix_root / "share/applications/quillondra.desktop");
    for (const char* line : {"[Desktop Entry]\n", "Type=Application\n", "Name=Quillondra\n", "Exec=quillondra\n",
                             "Icon=quillondra\n", "Categories=Game;"}) {
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    }
    EXPECT_NE(read_file(prefix_root / "share/man/man6/quillondra.6").find(".TH QUILLONDRA 6"), std::string::npos);
}

TEST(Install, DestdirHoldsTheListedFiles) {
    if (!sample_data_ready()) GTEST_SKIP() << "the sample data has not been generated";
    TempFolder dest;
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
    EXPECT_EQ(shell(quoted(launcher) + " --version > /dev/null"), 0);
    // From an empty folder, with no display: the installed data passes the
    // data check, so the game stops only for want of a display.
    TempFolder elsewhere;
    const std::string err = (elsewhere.path / "err.txt").string();
    EXPECT_EQ(shell("cd " + quoted(elsewhere.path.string()) +
                    " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME=" +
                    quoted(elsewhere.path.string()) + " " + quoted(launcher) + " 2> " + quoted(err)),
              1);
    const std::string message = read_file(err);
    EXPECT_NE(message.find("No display"), std::string::npos) << message;
    EXPECT_EQ(message.find("No game data"), std::string::npos) << message;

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
    const std::string path = deb.substr(0, deb.find('\n'));
    ASSERT_TRUE(fs::is_regular_file(path)) << deb << read_file(out.path / "err.txt");
    EXPECT_EQ(fs::path(path).filename().string().rfind("quillondra_0.", 0), 0u) << path;

    const std::string contents = command_output("dpkg-deb -c " + quoted(path));
    std::vector<std::string> expected = listed_files();
    for (std::string& file : expected) {
        if (file == "share/man/man6/quillondra.6") file += ".gz";
        file = "./usr/" + file;
    }
    expected.push_back("./usr/share/quillondra/data/gra/title.png");
    expected.push_back("./usr/share/doc/quillondra/copyright");
    for (const std::string& file : expected) {
        EXPECT_NE(contents.find(" " + file + "\n"), std::string::npos) << file;
    }
    EXPECT_EQ(contents.find("/save/"), std::string::npos);
    // every file belongs to root, whoever built the package
    std::istringstream lines(contents);
    for (std::string line; std::getline(lines, line);) EXPECT_NE(line.find(" root/root "), std::string::npos) << line;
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
    ASSERT_EQ(shell("dpkg-deb -x " + quoted(path) + " " + quoted(unpacked.path.string())), 0);
    EXPECT_NE(read_file(unpacked.path / "usr/bin/quillondra")
                  .find("exec \"/usr/lib/quillondra/quillondra\" --data \"/usr/share/quillondra/data\""),
              std::string::npos);
}

}  // namespace
