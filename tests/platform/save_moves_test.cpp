// Moving the saves an older version kept in the data folder to the player's
// own folder: once, with their bytes, never over a file already there.
#include "platform/save_moves.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// at() turns a path under the scratch folder into the full path move_old_saves takes, while
// put_file and file_bytes take the relative form.
class SaveMoves : public scratch::ScratchFolderTest {
protected:
    std::string at(const std::string& relative) const { return (folder_ / relative).string(); }
};

TEST_F(SaveMoves, FilesMoveWithTheirBytesAndEmptyOldFoldersGo) {
    put_file("data/save/SAVE00.DAT", std::string("\x04\0\0\0", 4));
    put_file("data/save/HiScore.dat", std::string(40, '\x01'));
    put_file("data/save/setting.dat", std::string("\0\x01\0\x09", 4));
    put_file("data/screenshots/quillondra-2024-05-01-21-07-33.png", "png bytes");
    // Only data/save is passed as the old folder, yet data/screenshots is emptied too, so the old
    // screenshots folder is found beside it; one line comes back per moved file, four here.
    const std::vector<std::string> lines = move_old_saves(at("data/save"), at("new/save"), at("new/screenshots"));
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(file_bytes("new/save/save00.dat"), std::string("\x04\0\0\0", 4));
    EXPECT_EQ(file_bytes("new/save/HiScore.dat"), std::string(40, '\x01'));
    EXPECT_EQ(file_bytes("new/save/setting.dat"), std::string("\0\x01\0\x09", 4));
    EXPECT_EQ(file_bytes("new/screenshots/quillondra-2024-05-01-21-07-33.png"), "png bytes");
    // Both old folders are removed once empty, so a second call finds nothing and returns no
    // lines.
    EXPECT_FALSE(fs::exists(at("data/save")));
    EXPECT_FALSE(fs::exists(at("data/screenshots")));
    // nothing left to move
    EXPECT_TRUE(move_old_saves(at("data/save"), at("new/save"), at("new/screenshots")).empty());
}

TEST_F(SaveMoves, AFileAlreadyThereIsKeptAndOtherFilesStay) {
    put_file("data/save/save00.dat", "old");
    put_file("data/save/notes.txt", "the player's own");
    put_file("new/save/Save00.dat", "new");
    // Save00.dat already in the new folder counts as the same save despite the case, so the old
    // file stays where it is and a single line starting with kept reports it.
    const std::vector<std::string> lines = move_old_saves(at("data/save"), at("new/save"), at("new/screenshots"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("kept ", 0), 0u) << lines[0];
    EXPECT_EQ(file_bytes("new/save/Save00.dat"), "new");
    // Holds if no separate lowercase file was made, or if the file system ignores case and both
    // names are one file.
    EXPECT_FALSE(fs::exists(at("new/save/save00.dat")) &&
                 !fs::equivalent(at("new/save/save00.dat"), at("new/save/Save00.dat")));
    EXPECT_EQ(file_bytes("data/save/save00.dat"), "old");
    EXPECT_EQ(file_bytes("data/save/notes.txt"), "the player's own");
}

TEST_F(SaveMoves, AFileThatCannotLeaveStaysAndIsCopied) {
    // Root ignores the 0555 mode, so the file could leave the folder and nothing would be tested.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
    put_file("data/save/save00.dat", "progress");
    ::chmod(at("data/save").c_str(), 0555);
    const std::vector<std::string> lines = move_old_saves(at("data/save"), at("new/save"), at("new/screenshots"));
    ::chmod(at("data/save").c_str(), 0755);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(file_bytes("new/save/save00.dat"), "progress");
    EXPECT_EQ(file_bytes("data/save/save00.dat"), "progress");
}

}  // namespace
