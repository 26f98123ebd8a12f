// Every file the game reads must be a regular file: a named pipe, whose open
// would wait for a writer forever, fails like a missing file and is logged.
#include "platform/regular_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/diagnostics_log.h"
#include "platform/platform.h"
#include "platform/port_settings.h"
#include "tests/support/scratch_folder.h"

namespace {

// Each test gets a log file in the scratch folder, opened in SetUp and closed in TearDown;
// log_text closes it early so what was written can be read back.
class RegularFiles : public scratch::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        ::alarm(20);  // a blocked open ends the test rather than hanging it
        std::string error;
        ASSERT_TRUE(open_diagnostics_log((folder_ / "run.log").string(), error)) << error;
    }
    void TearDown() override {
        close_diagnostics_log();
        ::alarm(0);
        ScratchFolderTest::TearDown();
    }
    // mkfifo needs the parent folder to exist, so it is created first; the pipe never gets a
    // writer, so opening it for reading would block.
    static void make_pipe(const std::string& path) {
        const std::filesystem::path p(path);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    }
    std::string log_text() {
        close_diagnostics_log();
        return file_bytes((folder_ / "run.log").string());
    }
};

// Every reading path is tried on a pipe: plain save files, whole data files, data file handles,
// existence checks, pictures and the settings file; each must fail without blocking.
TEST_F(RegularFiles, NamedPipesFailLikeMissingFilesAndAreLogged) {
    make_pipe("save/save00.dat");
    make_pipe("save/setting.dat");
    make_pipe("gra/title.png");
    make_pipe("quillondra.conf");
    char buffer[64];
    EXPECT_EQ(ReadPlainFile("save\\save00.dat", buffer, sizeof buffer), -1);
    EXPECT_EQ(ReadPlainFile("save\\setting.dat", buffer, sizeof buffer), -1);
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(read_whole_data_file("gra\\title.png", bytes));
    EXPECT_EQ(OpenDataFile("gra\\title.png", 0), DataFileHandle::none);
    EXPECT_EQ(DataFileExists("gra\\title.png"), 0);
    EXPECT_EQ(LoadImageFile("gra\\title.png", 0), ImageHandle::none);
    std::string text;
    EXPECT_FALSE(read_text_file((folder_ / "quillondra.conf").string(), text));

    int error = 0;
    bool not_a_file = false;
    // Both a pipe and a folder set not_a_file, while a missing path leaves it false and sets error
    // to ENOENT.
    EXPECT_EQ(open_regular_file("gra/title.png", error, not_a_file), nullptr);
    EXPECT_TRUE(not_a_file);
    EXPECT_EQ(open_regular_file("gra", error, not_a_file), nullptr);
    EXPECT_TRUE(not_a_file);
    EXPECT_EQ(open_regular_file("none.png", error, not_a_file), nullptr);
    EXPECT_FALSE(not_a_file);
    EXPECT_EQ(error, ENOENT);

    const std::string log = log_text();
    // Plain-file reads and data-file reads log in different wordings, each with the game path as
    // it was given.
    EXPECT_NE(log.find("save\\save00.dat: cannot be read: not a plain file"), std::string::npos) << log;
    EXPECT_NE(log.find("save\\setting.dat: cannot be read: not a plain file"), std::string::npos) << log;
    EXPECT_NE(log.find("gra\\title.png: cannot open gra/title.png: not a regular file"), std::string::npos) << log;
}

TEST_F(RegularFiles, RegularFilesOpenWithTheirSize) {
    put_file("gra/title.png", "twelve bytes");
    int error = 0;
    bool not_a_file = true;
    off_t size = 0;
    // The size out-parameter is optional; here it receives the file's length of 12 bytes, and the
    // stream can still be read from the start.
    FILE* f = open_regular_file("gra/title.png", error, not_a_file, &size);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(not_a_file);
    EXPECT_EQ(size, 12);
    char buffer[16] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, f), 12u);
    std::fclose(f);
}

}  // namespace
