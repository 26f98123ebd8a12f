// The windowed game's folder checks: does a folder hold the game's data, and
// where the save files go when the data folder cannot be written.
#include "platform/folder_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// at() joins a relative name onto this test's scratch folder.
class FolderChecks : public scratch::ScratchFolderTest {
protected:
    std::string at(const std::string& relative) const { return (folder_ / relative).string(); }
};

// A folder holds the game data only when it contains a folder named gra or a file named gra.kpz,
// in any letter case. A file named gra, or a folder named gra.kpz, does not count.
TEST_F(FolderChecks, DataFolderNeedsGraOrItsArchive) {
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        std::vector<std::string> files;
        bool holds_data;
    };
    const Case cases[] = {
        {"empty", {}, {}, false},
        {"other folders only", {"sound", "map", "adv", "save"}, {"gra.txt"}, false},
        {"gra as a file", {}, {"gra"}, false},
        {"gra.kpz as a folder", {"gra.kpz"}, {}, false},
        {"gra folder", {"gra"}, {}, true},
        {"GRA in capitals", {"GRA"}, {}, true},
        {"packed gra", {}, {"gra.kpz"}, true},
        {"packed in capitals", {}, {"Gra.KPZ"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own subfolder named after the case, so no case sees another case's
        // entries. put_file takes the same path relative to the scratch folder.
        const std::string data = at(c.name);
        fs::create_directories(data);
        for (const auto& f : c.folders) fs::create_directories(data + "/" + f);
        for (const auto& f : c.files) put_file(std::string(c.name) + "/" + f, "x");
        const std::string problem = data_folder_problem(data);
        if (c.holds_data) {
            EXPECT_EQ(problem, "");
        } else {
            // The message must name the folder, quote "gra", and mention the --data DIR option.
            EXPECT_NE(problem.find(data), std::string::npos) << problem;
            EXPECT_NE(problem.find("\"gra\""), std::string::npos) << problem;
            EXPECT_NE(problem.find("--data DIR"), std::string::npos) << problem;
        }
    }
}

TEST_F(FolderChecks, MissingOrNonFolderDataIsNamed) {
    put_file("a_file", "x");
    for (const std::string& path : {at("nowhere"), at("a_file")}) {
        const std::string problem = data_folder_problem(path);
        EXPECT_NE(problem.find(path), std::string::npos) << problem;
        EXPECT_NE(problem.find("--data DIR"), std::string::npos) << problem;
    }
    // the checks create nothing
    EXPECT_EQ(folder_entries(folder_.string()), std::vector<std::string>{"a_file"});
}

// Folders named here count as read-only; everything else as writable.
FolderWritable writable_except(std::set<std::string> read_only) {
    // The set is copied into the lambda, so the returned FolderWritable stays valid after the
    // argument is gone.
    return [read_only](const std::string& folder) { return read_only.count(folder) == 0; };
}

TEST_F(FolderChecks, WritableDataFolderKeepsItsOwnSaveFolder) {
    fs::create_directories(at("data/gra"));
    // With every folder writable and no save folder yet, the choice is data/save inside the data
    // folder, and there is no problem.
    SaveLocation missing = choose_save_location(at("data"), "/xdg", "/home/p", writable_except({}));
    EXPECT_TRUE(missing.in_data_folder);
    EXPECT_EQ(missing.folder, at("data/save"));
    EXPECT_EQ(missing.problem, "");
    // an existing folder of another letter case is the one the game finds
    fs::create_directories(at("data/SAVE"));
    const SaveLocation existing = choose_save_location(at("data"), "/xdg", "/home/p", writable_except({}));
    EXPECT_EQ(existing.folder, at("data/SAVE"));
    EXPECT_TRUE(existing.in_data_folder);
}

TEST_F(FolderChecks, ReadOnlyDataFolderSavesUnderXdgDataHome) {
    fs::create_directories(at("data/gra"));
    fs::create_directories(at("xdg"));
    fs::create_directories(at("home"));
    struct Case {
        const char* name;
        std::set<std::string> read_only;
        bool has_save_folder;
        const char* xdg;
        const char* expected;  // relative to the scratch folder
    };
    const std::string xdg = at("xdg");
    // The cases cover a read-only data folder with no save folder, a save folder that exists but
    // is read-only, a null XDG_DATA_HOME that falls back to home/.local/share, and a relative
    // XDG_DATA_HOME, which is treated the same as a missing one.
    const Case cases[] = {
        {"read-only data, no save folder", {at("data")}, false, xdg.c_str(), "xdg/quillondra/save"},
        {"read-only save folder", {at("data/save")}, true, xdg.c_str(), "xdg/quillondra/save"},
        {"no XDG_DATA_HOME", {at("data")}, false, nullptr, "home/.local/share/quillondra/save"},
        {"relative XDG_DATA_HOME", {at("data")}, false, "rel", "home/.local/share/quillondra/save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the second case the save folder exists, and only that folder is marked read-only.
        if (c.has_save_folder) fs::create_directories(at("data/save"));
        const SaveLocation location =
            choose_save_location(at("data"), c.xdg, at("home").c_str(), writable_except(c.read_only));
        EXPECT_FALSE(location.in_data_folder);
        EXPECT_EQ(location.folder, at(c.expected));
        EXPECT_EQ(location.problem, "");
        // Removes any save folder so that the next case starts without one.
        fs::remove_all(at("data/save"));
    }
    // choosing creates nothing
    EXPECT_FALSE(fs::exists(at("xdg/quillondra")));
    EXPECT_FALSE(fs::exists(at("home/.local")));
}

TEST_F(FolderChecks, NoWritableSaveLocationIsAProblem) {
    fs::create_directories(at("data/gra"));
    fs::create_directories(at("xdg"));
    // Both the data folder and XDG_DATA_HOME are read-only, so the problem must name the data
    // folder and the candidate save folder under XDG_DATA_HOME.
    const SaveLocation blocked =
        choose_save_location(at("data"), at("xdg").c_str(), "/home/p", writable_except({at("data"), at("xdg")}));
    EXPECT_NE(blocked.problem.find(at("data")), std::string::npos) << blocked.problem;
    EXPECT_NE(blocked.problem.find(at("xdg/quillondra/save")), std::string::npos) << blocked.problem;
    // With no XDG_DATA_HOME and no home folder, the problem text mentions XDG_DATA_HOME.
    const SaveLocation nowhere = choose_save_location(at("data"), nullptr, nullptr, writable_except({at("data")}));
    EXPECT_NE(nowhere.problem.find("XDG_DATA_HOME"), std::string::npos) << nowhere.problem;
    // a file where a folder should be
    put_file("xdg2/quillondra", "not a folder");
    const SaveLocation file_in_way =
        choose_save_location(at("data"), at("xdg2").c_str(), nullptr, writable_except({at("data")}));
    EXPECT_NE(file_in_way.problem, "");
}

TEST_F(FolderChecks, SaveFolderIsCreatedWithItsParents) {
    std::string error;
    // Missing parent folders are created too. A second call on a folder that already exists still
    // succeeds, and a path beneath a regular file fails with that file named in the error.
    ASSERT_TRUE(create_save_folder(at("xdg/quillondra/save"), error)) << error;
    EXPECT_TRUE(fs::is_directory(at("xdg/quillondra/save")));
    ASSERT_TRUE(create_save_folder(at("xdg/quillondra/save"), error)) << error;  // already there
    put_file("file", "x");
    EXPECT_FALSE(create_save_folder(at("file/save"), error));
    EXPECT_NE(error.find(at("file")), std::string::npos) << error;
}

TEST(ScreenshotFolder, LiesBesideTheSaveFolder) {
    // The last part of the path, save, is replaced by screenshots, so screenshots are kept in a
    // sibling of the save folder.
    EXPECT_EQ(screenshot_folder_for("/games/data/save"), "/games/data/screenshots");
    EXPECT_EQ(screenshot_folder_for("/home/p/.local/share/quillondra/save"),
              "/home/p/.local/share/quillondra/screenshots");
}

TEST(FolderWritable, RealFoldersAnswer) {
    // Uses the real file system: the temporary folder is writable and a folder that does not exist
    // is not.
    EXPECT_TRUE(folder_writable(std::filesystem::temp_directory_path().string()));
    EXPECT_FALSE(folder_writable("/nonexistent-quillondra-folder"));
}

}  // namespace

namespace {

// Same at() helper as FolderChecks, for the player-folder tests.
class PlayerFolders : public scratch::ScratchFolderTest {
protected:
    std::string at(const std::string& relative) const { return (folder_ / relative).string(); }
};

TEST(PlayerDataFolder, FollowsXdgDataHomeThenHome) {
    // An absolute XDG_DATA_HOME is used with any trailing slash dropped. A relative or null one
    // falls back to HOME/.local/share, and with no usable home the result is an empty string.
    EXPECT_EQ(player_data_folder("/data", "/home/p"), "/data/quillondra");
    EXPECT_EQ(player_data_folder("/data/", "/home/p"), "/data/quillondra");
    EXPECT_EQ(player_data_folder("relative", "/home/p"), "/home/p/.local/share/quillondra");
    EXPECT_EQ(player_data_folder(nullptr, "/home/p"), "/home/p/.local/share/quillondra");
    EXPECT_EQ(player_data_folder(nullptr, ""), "");
    EXPECT_EQ(player_data_folder(nullptr, nullptr), "");
}

// An installed copy plays PREFIX/share/quillondra/data with the program in
// PREFIX/lib/quillondra; the same data played by another program, or other
// data, is no installation.
TEST_F(PlayerFolders, AnInstallationsDataIsToldByWhereTheProgramLies) {
    fs::create_directories(at("usr/share/quillondra/data/gra"));
    fs::create_directories(at("usr/lib/quillondra"));
    fs::create_directories(at("other/data"));
    // The symlink and the ".." path must both resolve to the installed data folder before the
    // comparison is made.
    fs::create_directory_symlink(at("usr/share/quillondra/data"), at("link"));
    const std::string program = at("usr/lib/quillondra/quillondra");
    EXPECT_TRUE(is_installed_data_folder(at("usr/share/quillondra/data"), program));
    EXPECT_TRUE(is_installed_data_folder(at("link"), program));
    EXPECT_TRUE(is_installed_data_folder(at("usr/share/quillondra/data/../data"), program));
    EXPECT_FALSE(is_installed_data_folder(at("other/data"), program));
    // The same data, played by a program outside PREFIX/lib or by a program with an empty path, is
    // not an installation.
    EXPECT_FALSE(is_installed_data_folder(at("usr/share/quillondra/data"), at("build/quillondra")));
    EXPECT_FALSE(is_installed_data_folder(at("usr/share/quillondra/data"), ""));
}

TEST_F(PlayerFolders, SavesInANamedFolderNeverTheDataFolder) {
    // Without a callback, the player folder counts as writable and the saves go in its save
    // subfolder. A callback that refuses every folder gives the "Nowhere to keep the save files"
    // problem.
    const SaveLocation location = save_location_in(at("player"));
    EXPECT_EQ(location.folder, at("player/save"));
    EXPECT_FALSE(location.in_data_folder);
    EXPECT_TRUE(location.problem.empty());
    const SaveLocation refused = save_location_in(at("player"), [](const std::string&) { return false; });
    EXPECT_NE(refused.problem.find("Nowhere to keep the save files"), std::string::npos);
}

}  // namespace
