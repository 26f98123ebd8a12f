/*
 * Tests of WritePlainFile and ReadPlainFile on save files. A write replaces the whole file through
 * a temporary file and a rename. It reuses an existing file or folder whatever its case, creates
 * one missing folder, and on failure returns -1 and leaves the folder as it was. A read returns
 * the number of bytes read, up to the size asked for, or -1 for a missing file, a folder or a bad
 * argument. Game paths use backslashes, while the checks on disk use forward slashes.
 */
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/scratch_folder.h"

namespace {

using PlainFile = scratch::ScratchFolderTest;

// Ten int32 values in the host's byte order, 40 bytes in all; scores(1000) gives 1000, 900 and so
// on down to 100.
std::string scores(int first) {
    std::string bytes;
    for (int k = 0; k < 10; ++k) {
        const int32_t v = first - k * 100;
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    }
    return bytes;
}

TEST_F(PlainFile, WrittenFilesReadBackAndLeaveNoTemporaryFile) {
    std::filesystem::create_directories("save");
    const std::string first = scores(1000);
    ASSERT_EQ(WritePlainFile("save\\HiScore.dat", first.data(), 40), 0);
    char buffer[64] = {};
    // The buffer holds 64 bytes but the file has 40, so the count returned is the file's length.
    EXPECT_EQ(ReadPlainFile("save\\HiScore.dat", buffer, sizeof buffer), 40);
    EXPECT_EQ(std::string(buffer, 40), first);

    // a replacement is whole: a shorter file leaves nothing of the longer one
    const int32_t progress = 4;
    ASSERT_EQ(WritePlainFile("save\\HiScore.dat", &progress, 4), 0);
    EXPECT_EQ(file_bytes("save/HiScore.dat"), std::string("\4\0\0\0", 4));
    // Only the target remains: neither write left a temporary file in the folder.
    EXPECT_EQ(folder_entries("save"), std::vector<std::string>{"HiScore.dat"});

    // A null pointer is accepted when the size is zero and gives an empty file; with a size of 4
    // it is refused further down.
    ASSERT_EQ(WritePlainFile("save\\empty.dat", nullptr, 0), 0);
    EXPECT_EQ(ReadPlainFile("save\\empty.dat", buffer, 4), 0);
}

TEST_F(PlainFile, ReplacesTheFileFoundWithoutRegardToCase) {
    put_file("SAVE/hiscore.dat", "old");
    ASSERT_EQ(WritePlainFile("save\\HiScore.dat", "new!", 4), 0);
    // The existing upper-case folder and lower-case file are reused rather than a second pair
    // being made beside them.
    EXPECT_EQ(folder_entries("."), std::vector<std::string>{"SAVE"});
    EXPECT_EQ(folder_entries("SAVE"), std::vector<std::string>{"hiscore.dat"});
    EXPECT_EQ(file_bytes("SAVE/hiscore.dat"), "new!");
}

TEST_F(PlainFile, CreatesAMissingSaveFolder) {
    ASSERT_EQ(WritePlainFile("save\\save00.dat", "\2\0\0\0", 4), 0);
    EXPECT_TRUE(std::filesystem::is_directory("save"));
    EXPECT_EQ(file_bytes("save/save00.dat"), std::string("\2\0\0\0", 4));
    EXPECT_EQ(folder_entries("save"), std::vector<std::string>{"save00.dat"});
}

TEST_F(PlainFile, FailedWritesReturnMinusOneAndLeaveNothingBehind) {
    put_file("blocker", "plain file");
    EXPECT_EQ(WritePlainFile("blocker\\save00.dat", "abcd", 4), -1);
    EXPECT_EQ(file_bytes("blocker"), "plain file");

    // the target is a folder: the temporary file is written, the rename fails
    std::filesystem::create_directories("save/HiScore.dat");
    EXPECT_EQ(WritePlainFile("save\\HiScore.dat", "abcd", 4), -1);
    EXPECT_TRUE(std::filesystem::is_directory("save/HiScore.dat"));
    EXPECT_EQ(folder_entries("save"), std::vector<std::string>{"HiScore.dat"});

    EXPECT_EQ(WritePlainFile("deep\\er\\x.dat", "abcd", 4), -1);  // one level is created, not two
    EXPECT_EQ(WritePlainFile("save\\x.dat", "abcd", -1), -1);
    EXPECT_EQ(WritePlainFile("save\\x.dat", nullptr, 4), -1);
    EXPECT_EQ(WritePlainFile("", "abcd", 4), -1);
    EXPECT_EQ(WritePlainFile(nullptr, "abcd", 4), -1);
    // None of the refused calls left a file or folder behind.
    EXPECT_EQ(folder_entries("."), (std::vector<std::string>{"blocker", "save"}));
    EXPECT_EQ(folder_entries("save"), std::vector<std::string>{"HiScore.dat"});
}

TEST_F(PlainFile, FailsInAReadOnlyFolderWithoutLeftovers) {
    std::filesystem::create_directories("save");
    put_file("save/save00.dat", "keep");
    ::chmod("save", 0555);
    if (::access("save", W_OK) == 0) {  // running with rights that ignore the mode
        ::chmod("save", 0755);
        GTEST_SKIP() << "the folder stays writable";
    }
    // The old contents survive and no temporary file is left; both are checked after write access
    // is given back, so the folder can be read and removed.
    EXPECT_EQ(WritePlainFile("save\\save00.dat", "lost", 4), -1);
    ::chmod("save", 0755);
    EXPECT_EQ(file_bytes("save/save00.dat"), "keep");
    EXPECT_EQ(folder_entries("save"), std::vector<std::string>{"save00.dat"});
}

TEST_F(PlainFile, ReadsReturnTheBytesThereOrMinusOne) {
    put_file("save/setting.dat", std::string("\1\0", 2));
    char buffer[4] = {'#', '#', '#', '#'};
    // Only the two bytes in the file are copied; the rest of the buffer keeps its '#' marks.
    EXPECT_EQ(ReadPlainFile("save\\setting.dat", buffer, 4), 2);  // a short file
    EXPECT_EQ(std::string(buffer, 4), std::string("\1\0##", 4));
    // Reading ignores case too, and a size of 1 reads just one of the two bytes.
    EXPECT_EQ(ReadPlainFile("SAVE\\SETTING.DAT", buffer, 1), 1);
    EXPECT_EQ(ReadPlainFile("save\\setting.dat", buffer, 0), 0);

    EXPECT_EQ(ReadPlainFile("save\\missing.dat", buffer, 4), -1);
    EXPECT_EQ(ReadPlainFile("nothere\\setting.dat", buffer, 4), -1);
    EXPECT_EQ(ReadPlainFile("save", buffer, 4), -1);  // a folder
    EXPECT_EQ(ReadPlainFile("save\\setting.dat", buffer, -1), -1);
    EXPECT_EQ(ReadPlainFile("save\\setting.dat", nullptr, 4), -1);
    EXPECT_EQ(ReadPlainFile(nullptr, buffer, 4), -1);
}

}  // namespace
