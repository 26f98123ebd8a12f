/*
 * Tests reading and writing the save files in a scratch folder. Missing or short files leave
 * zeros, and the four settings bytes round-trip. Progress is capped at 10 and unlocks the gallery,
 * and a new hi-score sorts below equal ones. The save folder is created when missing, but a file
 * standing in its place is left alone.
 */
#include "data/save_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "screens/ranking.h"
#include "shell/shared/game_state.h"
#include "tests/support/headless_run.h"
#include "tests/support/scratch_folder.h"

namespace {

class SaveFilesTest : public scratch::ScratchFolderTest {
protected:
    // Each test starts from reset game state and a save folder to write into, so values set by one
    // test do not reach the next.
    void SetUp() override {
        ScratchFolderTest::SetUp();
        reset_game_state();
        std::filesystem::create_directory("save");
    }
};

TEST_F(SaveFilesTest, FirstRunWithEmptySaveFolderGivesDefaultsAndQuitWritesZeros) {
    read_settings_file();
    read_hiscore_file();
    read_save_file();
    EXPECT_EQ(game.enemy_sounds_muted + game.se_muted + game.bgm_muted + game.settings_reserved, 0);
    EXPECT_EQ(game.saved_progress, 0);
    EXPECT_EQ(game.gallery_unlocked, 0);
    RankingState ranking;
    // The value 77 shows that reading the table clears the pending score.
    ranking.pending_score = 77;
    read_ranking_table(ranking);
    for (int32_t s : ranking.ranking_scores) EXPECT_EQ(s, 0);
    EXPECT_EQ(ranking.pending_score, 0);

    write_save_and_hiscore_files();
    // int32_bytes gives four bytes per value, so the files hold one zero int and ten zero ints.
    EXPECT_EQ(file_bytes("save/save00.dat"), int32_bytes({0}));
    EXPECT_EQ(file_bytes("save/HiScore.dat"), int32_bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SaveFilesTest, SettingsReadByteByByteAndShortFileLeavesZeros) {
    // Two bytes fill the first two settings and the others stay 0; the write then gives all four
    // bytes.
    put_file("save/setting.dat", std::string("\x01\x01", 2));
    read_settings_file();
    EXPECT_EQ(game.enemy_sounds_muted, 1);
    EXPECT_EQ(game.se_muted, 1);
    EXPECT_EQ(game.bgm_muted, 0);
    EXPECT_EQ(game.settings_reserved, 0);
    write_settings_file();
    EXPECT_EQ(file_bytes("save/setting.dat"), std::string("\x01\x01\x00\x00", 4));
}

TEST_F(SaveFilesTest, ReservedSettingsByteIsKept) {
    // 0xAB in the fourth, reserved byte survives a read and a write unchanged.
    put_file("save/setting.dat", std::string("\x00\x01\x01\xAB", 4));
    read_settings_file();
    write_settings_file();
    EXPECT_EQ(file_bytes("save/setting.dat"), std::string("\x00\x01\x01\xAB", 4));
}

TEST_F(SaveFilesTest, ProgressReadAndGalleryUnlockedAboveNine) {
    struct Case {
        std::string bytes;
        int32_t progress;
        int unlocked;
    } cases[] = {
        {int32_bytes({4}), 4, 0},
        {int32_bytes({9}), 9, 0},
        {int32_bytes({10}), 10, 1},
        {std::string("\x05\x00", 2), 0, 0},  // a short file leaves the progress at 0
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        put_file("save/save00.dat", c.bytes);
        // Seeded with 55 before each read. The short and empty cases expect 0, so the read must
        // reset the value rather than leave it.
        game.saved_progress = 55;
        read_save_file();
        EXPECT_EQ(game.saved_progress, c.progress) << c.bytes.size() << " bytes";
        EXPECT_EQ(game.gallery_unlocked, c.unlocked);
    }
}

TEST_F(SaveFilesTest, SaveProgressWritesOnlyANewHigherStage) {
    game.saved_progress = 2;
    put_file("save/save00.dat", int32_bytes({2}));

    game.stage_number = 4;
    save_progress();
    EXPECT_EQ(file_bytes("save/save00.dat"), int32_bytes({4}));
    EXPECT_EQ(game.saved_progress, 4);

    // Clearing an earlier stage again writes nothing.
    put_file("save/save00.dat", "marker");
    // The marker written just before shows whether this call writes anything.
    game.stage_number = 3;
    save_progress();
    EXPECT_EQ(file_bytes("save/save00.dat"), "marker");
    EXPECT_EQ(game.saved_progress, 4);

    // Stage 10 or more is saved as 10 and unlocks the gallery.
    game.stage_number = 13;
    save_progress();
    EXPECT_EQ(file_bytes("save/save00.dat"), int32_bytes({10}));
    EXPECT_EQ(game.saved_progress, 10);
    EXPECT_EQ(game.gallery_unlocked, 1);
}

TEST_F(SaveFilesTest, RecordHiscoreSortsANewEqualScoreBelowTheOldOnes) {
    // Recording 300 after reading this list puts the new score at index 3, after the two old 300s,
    // and the zeros shift down one.
    put_file("save/HiScore.dat", int32_bytes({500, 300, 300, 0, 0, 0, 0, 0, 0, 0}));
    read_hiscore_file();
    game.score = 300;
    record_hiscore();
    EXPECT_EQ(file_bytes("save/HiScore.dat"), int32_bytes({500, 300, 300, 300, 0, 0, 0, 0, 0, 0}));
    // The lowest of the eleven stays in the pending slot.
    EXPECT_EQ(game.hi_scores[10], 0);
}

TEST_F(SaveFilesTest, AShortHiscoreFileFillsTheRestWithZeros) {
    // Two whole ints and one stray byte: the stray byte is not read as a score.
    put_file("save/HiScore.dat", int32_bytes({900, 800}) + "\x07");
    read_hiscore_file();
    EXPECT_EQ(game.hi_scores[0], 900);
    EXPECT_EQ(game.hi_scores[1], 800);
    for (int k = 2; k < 11; ++k) EXPECT_EQ(game.hi_scores[k], 0) << k;
    RankingState ranking;
    read_ranking_table(ranking);
    EXPECT_EQ(ranking.ranking_scores[0], 900);
    EXPECT_EQ(ranking.ranking_scores[2], 0);
}

TEST_F(SaveFilesTest, MissingSaveFolderIsCreatedAtTheFirstWrite) {
    std::filesystem::remove_all("save");
    game.saved_progress = 3;
    game.hi_scores[0] = 42;
    write_save_and_hiscore_files();
    EXPECT_EQ(file_bytes("save/save00.dat"), int32_bytes({3}));
    EXPECT_EQ(file_bytes("save/HiScore.dat").substr(0, 4), int32_bytes({42}));
    // Only the two written files exist; setting.dat was not written.
    EXPECT_EQ(folder_entries("save"), (std::vector<std::string>{"HiScore.dat", "save00.dat"}));
}

TEST_F(SaveFilesTest, AWriteThatCannotHappenIsSkippedQuietly) {
    std::filesystem::remove_all("save");
    put_file("save", "a file where the folder should be");
    game.saved_progress = 3;
    write_save_and_hiscore_files();
    write_settings_file();
    // With a file named save in the folder's place, both writes return and leave that file as it
    // was.
    EXPECT_EQ(file_bytes("save"), "a file where the folder should be");
}

}  // namespace
