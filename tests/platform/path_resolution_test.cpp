/*
 * Checks how game paths, written with backslashes and in any letter case, are mapped onto the host
 * tree. Each component is matched against its folder's listing: an exact name first, else the
 * first case-insensitive match in byte order. A missing component leaves itself and the rest as
 * written. Folder listings are kept between lookups and renewed when the folder changes, and
 * resolve_in_stated_folder must answer as resolve_in_folder does from the same listing. Data files
 * open through this lookup, and a chosen save folder takes over paths whose first component is
 * save, for both plain and data-file access.
 */
#include "platform/path_resolution.h"

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <string>

#include "platform/data_files.h"
#include "platform/platform.h"
#include "tests/support/scratch_folder.h"

namespace {

// Each test runs in a scratch folder with a small game tree; TearDown closes any open data files
// before the base fixture's TearDown.
class PathResolution : public scratch::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        put_file("gra/title.png", "title");
        put_file("adv/set/gly/g_load7", "scene7");
        put_file("save/HiScore.dat", "scores");
        // An empty folder, for the trailing-separator case and to show a folder is not opened as a
        // data file.
        std::filesystem::create_directories("sound");
    }
    void TearDown() override {
        close_all_data_files();
        ScratchFolderTest::TearDown();
    }
};

TEST_F(PathResolution, FindsEntriesWithoutRegardToCase) {
    struct Case {
        const char* game_path;
        const char* host_path;
    };
    const Case cases[] = {
        {"gra\\title.png", "gra/title.png"},
        {"GRA\\TITLE.PNG", "gra/title.png"},
        {"Gra/Title.Png", "gra/title.png"},
        {"ADV\\Set\\GLY\\G_LOAD7", "adv/set/gly/g_load7"},
        {"save\\hiscore.DAT", "save/HiScore.dat"},
        {"gra\\\\title.png", "gra/title.png"},  // repeated separators collapse
        {".\\GRA\\title.png", "./gra/title.png"},
        {"gra\\..\\GRA\\title.png", "gra/../gra/title.png"},
        {"SOUND\\", "sound/"},  // a trailing separator stays
        // a missing name is kept as written, its folder still found
        {"GRA\\New.png", "gra/New.png"},
        {"SAVE\\save00.dat", "save/save00.dat"},
        // nothing is looked up below a component that is missing
        {"nothere\\GRA\\title.png", "nothere/GRA/title.png"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolve_game_path(c.game_path), c.host_path) << c.game_path;
    }
}

TEST_F(PathResolution, KeepsAbsolutePathsAndResolvesBelowThem) {
    const std::string base = folder_.string();
    // The absolute prefix is kept as given; only the components below it are matched without case.
    EXPECT_EQ(resolve_game_path(base + "/GRA/TITLE.PNG"), base + "/gra/title.png");
}

TEST_F(PathResolution, ExactNameWinsThenTheFirstInByteOrder) {
    put_file("dup/save.dat", "lower");
    put_file("dup/Save.dat", "mixed");
    put_file("dup/SAVE.DAT", "upper");
    // Three names differing only in case need a case-sensitive file system; elsewhere they
    // collapse into one file and the test is skipped.
    if (folder_entries("dup").size() != 3) GTEST_SKIP() << "the file system ignores case";

    EXPECT_EQ(resolve_game_path("dup\\save.dat"), "dup/save.dat");
    EXPECT_EQ(resolve_game_path("dup\\Save.dat"), "dup/Save.dat");
    EXPECT_EQ(resolve_game_path("dup\\SAVE.DAT"), "dup/SAVE.DAT");
    // no exact match: "SAVE.DAT" < "Save.dat" < "save.dat" byte by byte
    EXPECT_EQ(resolve_game_path("dup\\sAVE.dat"), "dup/SAVE.DAT");
    // DUP resolves to dup first; save.DAT then has no exact match and takes SAVE.DAT by the same
    // rule.
    EXPECT_EQ(resolve_game_path("DUP\\save.DAT"), "dup/SAVE.DAT");
}

TEST_F(PathResolution, LettersInsideShiftJisPairsMustMatchExactly) {
    // 0x82 0x61 and 0x82 0x41 are different two-byte characters
    put_file("adv/\x82\x61.txt", "x");
    // The ASCII letters of the extension still match without case; only the bytes inside the pair
    // must match exactly.
    EXPECT_EQ(resolve_game_path("ADV\\\x82\x61.TXT"), "adv/\x82\x61.txt");
    EXPECT_EQ(resolve_game_path("adv\\\x82\x41.txt"), "adv/\x82\x41.txt");  // kept: no match
}

TEST_F(PathResolution, FilesAddedRenamedOrRemovedAfterALookupAreSeen) {
    // Folder listings are kept between lookups; a change of the folder renews them.
    EXPECT_EQ(resolve_game_path("GRA\\TITLE.PNG"), "gra/title.png");
    put_file("gra/Later.png", "later");
    // A file added after the listing was kept is found, so the kept listing was renewed.
    EXPECT_EQ(resolve_game_path("gra\\LATER.PNG"), "gra/Later.png");
    std::filesystem::rename("gra/title.png", "gra/Renamed.png");
    EXPECT_EQ(resolve_game_path("gra\\renamed.png"), "gra/Renamed.png");
    EXPECT_EQ(resolve_game_path("GRA\\TITLE.PNG"), "gra/TITLE.PNG");  // gone: kept as written
    std::filesystem::remove("gra/Later.png");
    EXPECT_EQ(resolve_game_path("gra\\LATER.PNG"), "gra/LATER.PNG");
}

TEST_F(PathResolution, AFolderStatedByTheCallerAnswersFromItsKeptListingAsTheLookupDoes) {
    put_file("dup/save.dat", "lower");
    put_file("dup/Save.dat", "mixed");
    put_file("dup/SAVE.DAT", "upper");
    std::filesystem::create_directories("dup/Inner");
    if (folder_entries("dup").size() != 4) GTEST_SKIP() << "the file system ignores case";
    // none.kpz does not exist; the call only fills the kept listing of dup.
    resolve_in_folder("dup", "none.kpz");  // reads the listing
    {
        PathResolutionState& state = path_resolution_state();
        // The shared listings are changed under their lock; marking this one settled lets the
        // stated lookup answer from it.
        std::lock_guard<std::mutex> hold(state.listings_lock);
        FolderListing& listing = state.listings["dup"];
        ASSERT_EQ(listing.names.size(), 4u);
        listing.settled = true;  // as if the folder had not changed for a while
    }
    struct stat st;
    ASSERT_EQ(::stat("dup", &st), 0);
    // Exact and case-only matches, a folder in both cases, a missing name, the empty name and the
    // dot entries.
    const char* names[] = {"save.dat", "Save.dat", "SAVE.DAT", "sAVE.dat", "inner", "Inner", "dup.kpz", "", ".", ".."};
    for (const char* name : names) {
        bool stated_found = false, found = false;
        // Both calls must give the same path and the same found flag.
        EXPECT_EQ(resolve_in_stated_folder("dup", st, name, &stated_found), resolve_in_folder("dup", name, &found))
            << name;
        EXPECT_EQ(stated_found, found) << name;
    }
    // A file added since is found: the folder's times no longer match its listing.
    put_file("dup/Later.kpz", "later");
    // A stat taken after the new file carries times that no longer match the kept listing, so the
    // listing is read again.
    ASSERT_EQ(::stat("dup", &st), 0);
    bool found = false;
    EXPECT_EQ(resolve_in_stated_folder("dup", st, "LATER.KPZ", &found), "dup/Later.kpz");
    EXPECT_TRUE(found);
}

TEST_F(PathResolution, DataFilesOpenThroughTheLookup) {
    const DataFileHandle h = OpenDataFile("GRA\\TITLE.PNG", 0);
    ASSERT_NE(h, DataFileHandle::none);
    char buffer[16] = {};
    // Five bytes are read; the buffer was zeroed, so the string ends after title.
    EXPECT_EQ(ReadDataFile(buffer, sizeof buffer, h), 5);
    EXPECT_EQ(std::string(buffer), "title");
    EXPECT_EQ(CloseDataFile(h), 0);

    EXPECT_EQ(OpenDataFile("gra\\missing.png", 0), DataFileHandle::none);
    EXPECT_EQ(OpenDataFile("nothere\\title.png", 0), DataFileHandle::none);
    EXPECT_EQ(OpenDataFile("gra", 0), DataFileHandle::none);  // a folder is not a data file
    EXPECT_EQ(OpenDataFile("SOUND", 0), DataFileHandle::none);
    EXPECT_EQ(OpenDataFile("", 0), DataFileHandle::none);
    EXPECT_EQ(OpenDataFile(nullptr, 0), DataFileHandle::none);
    // None of the failed opens leaves a handle behind.
    EXPECT_EQ(open_data_file_count(), 0);
}

}  // namespace

namespace {

// A read-only data folder sends the save files elsewhere: every way the game
// reaches its save files (plain files, the data-file layer) follows, and
// nothing else moves.
class SaveFolderRedirect : public scratch::ScratchFolderTest {
protected:
    void TearDown() override {
        // The save folder is a shared setting; emptying it keeps the redirect from reaching later
        // tests.
        set_save_folder("");
        close_all_data_files();
        ScratchFolderTest::TearDown();
    }
};

TEST_F(SaveFolderRedirect, SavePathsLeadIntoTheChosenFolder) {
    put_file("save/HiScore.dat", "in the data folder");
    put_file("elsewhere/save/HiScore.dat", "elsewhere");
    put_file("gra/title.png", "title");
    const std::string target = (folder_ / "elsewhere/save").string();
    set_save_folder(target);
    EXPECT_EQ(resolve_game_path("save\\HiScore.dat"), target + "/HiScore.dat");
    // Only the first component is compared, and without case; the rest still resolves inside the
    // target.
    EXPECT_EQ(resolve_game_path("SAVE\\hiscore.dat"), target + "/HiScore.dat");
    EXPECT_EQ(resolve_game_path("save"), target);
    EXPECT_EQ(resolve_game_path("gra\\title.png"), "gra/title.png");
    // saved is not save, so it is left alone.
    EXPECT_EQ(resolve_game_path("saved\\x"), "saved/x");

    char buffer[32] = {};
    EXPECT_EQ(ReadPlainFile("save\\HiScore.dat", buffer, sizeof buffer), 9);
    EXPECT_EQ(std::string(buffer, 9), "elsewhere");
    ASSERT_EQ(WritePlainFile("save\\save00.dat", "\x01\x00\x00\x00", 4), 0);
    EXPECT_EQ(file_bytes(target + "/save00.dat"), std::string("\x01\x00\x00\x00", 4));
    // The write lands only in the target; the data folder's save folder gains nothing.
    EXPECT_FALSE(std::filesystem::exists("save/save00.dat"));
    const DataFileHandle handle = OpenDataFile("save\\HiScore.dat", 0);
    ASSERT_NE(handle, DataFileHandle::none);
    EXPECT_EQ(ReadDataFile(buffer, 9, handle), 9);
    EXPECT_EQ(std::string(buffer, 9), "elsewhere");
    CloseDataFile(handle);

    // An empty save folder turns the redirect off.
    set_save_folder("");
    EXPECT_EQ(resolve_game_path("save\\HiScore.dat"), "save/HiScore.dat");
}

}  // namespace

namespace {

TEST(SaveGamePath, OnlyPathsWhoseFirstFolderIsSaveCount) {
    const struct {
        const char* path;
        bool save;
    } cases[] = {
        {"save\\setting.dat", true},
        {"SAVE\\HiScore.dat", true},
        {"Save/save00.dat", true},
        {"save", true},
        {"saved\\x.dat", false},
        {"gra\\save\\x.png", false},
        {"", false},
        {"\\save\\x", false},
    };
    // Only a first component equal to save in any case counts; a leading separator or a deeper
    // save folder does not.
    for (const auto& c : cases) EXPECT_EQ(is_save_game_path(c.path), c.save) << c.path;
}

}  // namespace
