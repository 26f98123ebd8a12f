// Save writes under faults: a process killed while it rewrites the three save
// files, writes that fail part of the way (through the file layer's fault
// hook), and a save folder that cannot hold the files. Every file is always
// either its old or its new complete content, nothing is left behind, and the
// diagnostics log says why a write failed.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/save_files.h"
#include "platform/diagnostics_log.h"
#include "platform/plain_files.h"
#include "screens/ranking.h"
#include "shell/shared/game_state.h"
#include "tests/support/headless_run.h"
#include "tests/support/scratch_folder.h"

namespace {

// The game's state for write number n: every field of every file tells n, so
// a file mixed from two writes or cut short is seen at once.
void set_generation(int32_t n) {
    game.enemy_sounds_muted = game.se_muted = game.bgm_muted = game.settings_reserved = static_cast<uint8_t>(n);
    game.saved_progress = n;
    for (int k = 0; k < 10; ++k) game.hi_scores[k] = n;
}

// The generation a save file holds, -1 when it is not one whole generation
// (missing, short, mixed).
int32_t generation_of(const std::string& bytes, size_t field_size, size_t fields) {
    if (bytes.size() != field_size * fields) return -1;
    std::vector<int32_t> values;
    for (size_t k = 0; k < fields; ++k) {
        int32_t v = 0;
        if (field_size == 1) {
            v = static_cast<uint8_t>(bytes[k]);
        } else {
            v = first_int32(bytes.substr(k * 4, 4));
        }
        values.push_back(v);
    }
    for (int32_t v : values) {
        if (v != values[0]) return -1;
    }
    return values[0];
}

class SaveFaultsTest : public scratch::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        reset_game_state();
        std::filesystem::create_directory("save");
    }
    void TearDown() override {
        inject_plain_file_fault(PlainFileFault::none);
        close_diagnostics_log();
        reset_game_state();
        ScratchFolderTest::TearDown();
    }

    static void write_all_three() {
        write_settings_file();
        write_save_and_hiscore_files();
    }

    struct Generations {
        int32_t settings, progress, scores;
    };
    Generations generations() const {
        return {generation_of(file_bytes("save/setting.dat"), 1, 4), generation_of(file_bytes("save/save00.dat"), 4, 1),
                generation_of(file_bytes("save/HiScore.dat"), 4, 10)};
    }
};

TEST_F(SaveFaultsTest, KilledWhileRewritingEveryFileIsOldOrNewAndWhole) {
    set_generation(1);
    write_all_three();
    constexpr int kills = 300;
    int32_t seen[3] = {1, 1, 1};
    int32_t next = 2;
    int left_temporary = 0;  // kills after which a temporary file was there
    uint64_t random = 12345;
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Rewrites the three files as the game does, one generation after another.
            for (int32_t n = next;; ++n) {
                set_generation(n & 0x7F);
                write_all_three();
            }
        }
        random = random * 6364136223846793005ull + 1442695040888963407ull;
        ::usleep(static_cast<useconds_t>(200 + (random >> 33) % 4000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        bool temporary = false;
        for (const auto& entry : std::filesystem::directory_iterator("save")) {
            temporary = temporary || entry.path().extension() == ".tmp";
        }
        left_temporary += temporary ? 1 : 0;
        const Generations g = generations();
        const int32_t now[3] = {g.settings, g.progress, g.scores};
        for (int f = 0; f < 3; ++f) {
            ASSERT_GE(now[f], 0) << "file " << f << " is not whole after kill " << kill;
            // Generations run 1..127 and wrap; a file never goes back to an older one.
            ASSERT_TRUE(now[f] == seen[f] || ((now[f] - seen[f]) & 0x7F) < 64)
                << "file " << f << " went back from " << seen[f] << " to " << now[f];
            seen[f] = now[f];
        }
        next = (seen[0] & 0x7F) + 1;
    }
    // Some kills must have hit a write in the middle, or the test shows nothing.
    EXPECT_GT(left_temporary, 0);
    RecordProperty("kills", kills);
    RecordProperty("kills_leaving_a_temporary_file", left_temporary);

    // The next whole write leaves no temporary file behind.
    set_generation(3);
    write_all_three();
    EXPECT_EQ(folder_entries("save"), (std::vector<std::string>{"HiScore.dat", "save00.dat", "setting.dat"}));
    const Generations g = generations();
    EXPECT_EQ(g.settings, 3);
    EXPECT_EQ(g.progress, 3);
    EXPECT_EQ(g.scores, 3);
}

TEST_F(SaveFaultsTest, InjectedFailuresKeepTheOldFileAndTheLogSaysWhy) {
    struct Case {
        PlainFileFault fault;
        const char* reason;
    } faults[] = {
        {PlainFileFault::short_write, "writing failed"},
        {PlainFileFault::disk_full, "No space left on device"},
        {PlainFileFault::failing_rename, "replacing the old file failed"},
    };
    struct File {
        const char* name;
        const char* game_path;
        void (*write)();
    } files[] = {
        {"setting.dat", "save\\setting.dat", write_settings_file},
        {"save00.dat", "save\\save00.dat", [] { write_save_and_hiscore_files(); }},
        {"HiScore.dat", "save\\HiScore.dat", [] { record_hiscore(); }},
    };
    int injected = 0;
    for (const Case& c : faults) {
        for (const File& f : files) {
            set_generation(10);
            write_all_three();
            const std::string old_bytes = file_bytes(std::string("save/") + f.name);

            std::string error;
            ASSERT_TRUE(open_diagnostics_log("diag.log", error)) << error;
            set_generation(20);
            game.score = 20;
            // write_save_and_hiscore_files writes save00.dat first: the fault hits it.
            inject_plain_file_fault(c.fault);
            f.write();
            ++injected;
            close_diagnostics_log();
            EXPECT_EQ(file_bytes(std::string("save/") + f.name), old_bytes) << f.name << " " << c.reason;
            EXPECT_EQ(folder_entries("save"), (std::vector<std::string>{"HiScore.dat", "save00.dat", "setting.dat"}))
                << f.name << " " << c.reason;
            const std::string log = file_bytes("diag.log");
            EXPECT_NE(log.find(std::string("save: ") + f.game_path + ": not written, the old file is kept"),
                      std::string::npos)
                << log;
            EXPECT_NE(log.find(c.reason), std::string::npos) << log;

            // The next write goes through whole.
            f.write();
            EXPECT_NE(file_bytes(std::string("save/") + f.name), old_bytes) << f.name << " " << c.reason;
            EXPECT_EQ(folder_entries("save"), (std::vector<std::string>{"HiScore.dat", "save00.dat", "setting.dat"}));
        }
    }
    RecordProperty("injected_failures", injected);
}

TEST_F(SaveFaultsTest, AFaultLastsForTheWritesItWasGiven) {
    set_generation(5);
    write_all_three();
    inject_plain_file_fault(PlainFileFault::disk_full, 2);
    set_generation(6);
    write_all_three();  // setting.dat and save00.dat fail, HiScore.dat is written
    const Generations g = generations();
    EXPECT_EQ(g.settings, 5);
    EXPECT_EQ(g.progress, 5);
    EXPECT_EQ(g.scores, 6);
    write_all_three();
    EXPECT_EQ(generations().settings, 6);
    EXPECT_EQ(generations().progress, 6);
}

// A save folder that cannot hold the files: the game plays on, writes what it
// can, keeps everything in memory, and the log names each refused write.
TEST(SaveFolderReplay, ASaveFolderThatCannotHoldTheFilesNeverStopsTheGame) {
    struct Case {
        const char* name;
        void (*prepare)(const DataFolder&);
        const char* log_reason;
        std::vector<std::string> written;  // files that must hold what the game wrote
    } cases[] = {
        {"a file",
         [](const DataFolder& d) {
             std::filesystem::remove_all(d.path / "save");
             d.put("save", "not a folder");
         },
         "the folder \"save\" cannot be used: it is not a folder",
         {}},
        {"a link to nothing",
         [](const DataFolder& d) {
             std::filesystem::remove_all(d.path / "save");
             std::filesystem::create_symlink(d.path / "gone", d.path / "save");
         },
         "the folder \"save\" cannot be used: it is a link to nothing",
         {}},
        {"folders in place of the files",
         [](const DataFolder& d) {
             std::filesystem::create_directories(d.path / "save" / "save00.dat");
             std::filesystem::create_directories(d.path / "save" / "setting.dat");
         },
         "replacing the old file failed",
         {"HiScore.dat"}},
    };
    for (const Case& c : cases) {
        DataFolder data;
        c.prepare(data);
        const std::string log = (data.path / "diag.log").string();
        // A new game starts (the title's start item, then story scene 0); the
        // quit path after frame 59 writes save00.dat and HiScore.dat.
        const HeadlessRun run = run_headless(data.path, "1 tap Z\n", {"--frames", "60", "--log", log});
        ASSERT_EQ(run.exit_code, 0) << c.name << run.error_output;
        ASSERT_EQ(run.frames.size(), 60u) << c.name;
        EXPECT_EQ(run.frames.back()["mode"], 5) << c.name;  // the story of a new game runs
        const std::string text = data.read("diag.log");
        EXPECT_NE(text.find("save: save\\save00.dat: not written"), std::string::npos) << c.name << "\n" << text;
        EXPECT_NE(text.find(c.log_reason), std::string::npos) << c.name << "\n" << text;
        for (const std::string& f : c.written) {
            EXPECT_EQ(data.read("save/" + f), int32_bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << c.name;
        }
    }
    // The file that stood in for the folder is untouched.
    DataFolder data;
    std::filesystem::remove_all(data.path / "save");
    data.put("save", "not a folder");
    ASSERT_EQ(run_headless(data.path, "", {"--frames", "3"}).exit_code, 0);
    EXPECT_EQ(data.read("save"), "not a folder");
}

}  // namespace
