/*
 * Checks how the data-file layer serves files from archives: with archive use on and the extension
 * "kpz", an archive named after a folder takes that folder's place, names match without regard to
 * case, and an archive that fails to open is passed over. Archives are built in memory from a
 * PackEntry tree by write_archive, written into a scratch folder and read back through
 * read_whole_data_file and the OpenDataFile calls. The fixture turns archive use on in SetUp and
 * in TearDown closes data files and empties the archive cache before resetting the settings.
 */
#include "platform/archive_files.h"

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/data_files.h"
#include "platform/platform.h"
#include "tests/support/scratch_folder.h"
#include "tools/kpz/archive_writer.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // path inside ('/'), contents

// Adds `path` ("a/b/c.txt") below `root`, making its folders.
void add_file(PackEntry& root, const std::string& path, const std::string& contents) {
    PackEntry* at = &root;
    size_t start = 0;
    // The loop stops at each '/', leaving start just past the last one, so "sub/deep.png" walks
    // into "sub" and names the file "deep.png".
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
        const std::string name = path.substr(start, slash - start);
        PackEntry* next = nullptr;
        for (PackEntry& c : at->children) {
            // Only folders match, so a file of the same name does not take the path; the loop does
            // not stop, so the last matching folder is used.
            if (c.directory && c.name == name) next = &c;
        }
        if (!next) {
            PackEntry folder;
            folder.name = name;
            folder.directory = true;
            at->children.push_back(folder);
            // next is taken after the push, since push_back may move the children already in the
            // vector.
            next = &at->children.back();
        }
        at = next;
    }
    PackEntry file;
    file.name = path.substr(start);
    file.data.assign(contents.begin(), contents.end());
    at->children.push_back(file);
}

std::string archive_bytes(const Files& files, const ArchiveKey& key = default_archive_key()) {
    PackEntry root;
    root.directory = true;
    for (const auto& [path, contents] : files) add_file(root, path, contents);
    PackOptions options;
    options.key = key;
    std::vector<uint8_t> bytes;
    ArchiveSink sink;
    sink.memory = &bytes;
    std::string error;
    // A failed write is recorded as a test failure, but the bytes gathered so far are still
    // returned.
    EXPECT_TRUE(write_archive(root, options, sink, error)) << error;
    return std::string(bytes.begin(), bytes.end());
}

class ArchiveFilesTest : public scratch::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        SetUseArchive(1);
        SetArchiveExtension("kpz");
    }

    void TearDown() override {
        // Open data files and cached archives are dropped before the settings are reset and the
        // scratch folder removed, so no later test starts with archives from this one.
        close_all_data_files();
        reset_archive_cache();
        SetUseArchive(0);
        SetArchiveExtension("");
        ScratchFolderTest::TearDown();
    }

    static void put_archive(const std::string& path, const Files& files,
                            const ArchiveKey& key = default_archive_key()) {
        put_file(path, archive_bytes(files, key));
    }

    // The file as the data-file layer reads it, or "<missing>".
    static std::string read(const char* path) {
        std::vector<uint8_t> bytes;
        if (!read_whole_data_file(path, bytes)) return "<missing>";
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(ArchiveFilesTest, AnArchiveTakesThePlaceOfTheFolderOfItsName) {
    put_file("gra/title.png", "loose");
    put_file("gra/extra.png", "loose only");
    put_file("map/MAP0.txt", "map");
    put_archive("gra.kpz", {{"title.png", "packed"}, {"sub/deep.png", "deep"}});

    // Lookups take backslash-separated names, and the archive's copy wins over the loose file of
    // the same name.
    EXPECT_EQ(read("gra\\title.png"), "packed");
    EXPECT_EQ(read("gra\\sub\\deep.png"), "deep");
    // missing from the archive: no loose file is looked for
    EXPECT_EQ(read("gra\\extra.png"), "<missing>");
    EXPECT_EQ(OpenDataFile("gra\\extra.png", 0), DataFileHandle::none);
    EXPECT_EQ(read("map\\MAP0.txt"), "map");

    // Turning archive use off, or switching to an extension no archive has, brings back the loose
    // file, so both settings take effect on the next lookup.
    SetUseArchive(0);
    EXPECT_EQ(read("gra\\title.png"), "loose");
    SetUseArchive(1);
    SetArchiveExtension("dxa");
    EXPECT_EQ(read("gra\\title.png"), "loose");
}

TEST_F(ArchiveFilesTest, ArchivesAndTheirMembersAreFoundWithoutRegardToCase) {
    put_archive("GRA.KPZ", {{"Title.png", "packed"}});
    put_archive("Adv/Set.kpz", {{"gly/g_load0", "scenes"}});
    EXPECT_EQ(read("gra\\TITLE.PNG"), "packed");
    EXPECT_EQ(read("Gra\\title.png"), "packed");
    EXPECT_EQ(read("adv\\set\\GLY\\g_load0"), "scenes");
}

TEST_F(ArchiveFilesTest, AnArchiveThatDoesNotCheckOutCountsAsAbsent) {
    put_file("gra/title.png", "loose");
    // The text is longer than the 24-byte archive header, so it is refused for its contents rather
    // than its size.
    put_file("gra.kpz", "not an archive at all, only text that is long enough");
    EXPECT_EQ(read("gra\\title.png"), "loose");

    // the walk goes on to the longer prefixes
    put_archive("gra/sub.kpz", {{"x.txt", "inner"}});
    EXPECT_EQ(read("gra\\sub\\x.txt"), "inner");

    // made with another key
    put_archive("map.kpz", {{"MAP0.txt", "packed"}}, make_archive_key("another"));
    put_file("map/MAP0.txt", "loose");
    EXPECT_EQ(read("map\\MAP0.txt"), "loose");
}

TEST_F(ArchiveFilesTest, UnscrambledArchivesAreRead) {
    // The configured key is the default one; the archive is still read because opening falls back
    // to the fixed key.
    put_archive("sound.kpz", {{"se.wav", "plain"}}, fixed_archive_key());
    EXPECT_EQ(read("sound\\se.wav"), "plain");
}

TEST_F(ArchiveFilesTest, OnlyFoldersInsideTheDataFolderAreLookedAt) {
    // archives named after folders above the data folder, holding its files
    put_archive("outer.kpz", {{"inner/gra/title.png", "outer"}, {"inner/map/MAP0.txt", "outer"}});
    put_archive("outer/inner.kpz", {{"gra/title.png", "above"}});
    put_file("outer/inner/map/MAP0.txt", "loose");
    // The data folder becomes outer/inner; outer.kpz and outer/inner.kpz lie above it and are not
    // consulted, though their members would match these names.
    std::filesystem::current_path("outer/inner");
    EXPECT_EQ(read("gra\\title.png"), "<missing>");
    EXPECT_EQ(read("map\\MAP0.txt"), "loose");
    put_archive("gra.kpz", {{"title.png", "inner"}});
    EXPECT_EQ(read("gra\\title.png"), "inner");
    // Once gra.kpz sits in the data folder it replaces gra, so a name it lacks is missing.
    EXPECT_EQ(read("gra\\other.png"), "<missing>");
}

TEST_F(ArchiveFilesTest, NamesThatLeaveTheDataFolderAreRefused) {
    put_archive("gra.kpz", {{"title.png", "packed"}});
    put_file("secret.jpg", "outside");
    std::filesystem::create_directories("data/map");
    std::filesystem::current_path("data");
    EXPECT_EQ(read(".\\gra\\\\title.png"), "<missing>");  // the archive is above
    std::filesystem::current_path("..");
    EXPECT_EQ(read(".\\gra\\\\title.png"), "packed");
    std::filesystem::current_path("data");
    // Parent references, absolute paths, root-relative names and drive letters are each refused by
    // all three calls.
    for (const std::string& name : std::vector<std::string>{
             "..\\secret.jpg", "map\\..\\..\\secret.jpg", "map/../../secret.jpg", "..\\gra\\title.png",
             (folder_ / "secret.jpg").string(), "\\secret.jpg", "C:\\secret.jpg", "c:secret.jpg"}) {
        EXPECT_EQ(read(name.c_str()), "<missing>") << name;
        EXPECT_EQ(OpenDataFile(name.c_str(), 0), DataFileHandle::none) << name;
        EXPECT_EQ(DataPathStaysInside(name.c_str()), 0) << name;
    }
    // Dots inside a component, a component of three dots, "." components and a colon after the
    // first component do not leave the folder.
    for (const char* name : {"gra\\title.png", "a..b\\c", "...\\x", ".\\map", "map\\.\\x", "gra\\c:x"}) {
        EXPECT_EQ(DataPathStaysInside(name), 1) << name;
    }
    SetUseArchive(0);
    EXPECT_EQ(read("..\\secret.jpg"), "<missing>");
}

TEST_F(ArchiveFilesTest, DataFileCallsReadArchiveMembers) {
    std::string big;
    // Byte i is a letter of "quill" raised by (i / 1000) % 3, so the contents change every 1000
    // bytes and a misplaced chunk would show.
    for (int i = 0; i < 100000; ++i) big += static_cast<char>("quill"[i % 5] + (i / 1000) % 3);
    put_archive("adv.kpz", {{"s0.txt", "first\r\n\x82\xA0second\r\nthird"}, {"big.bin", big}});

    const DataFileHandle h = OpenDataFile("adv\\s0.txt", 0);
    ASSERT_NE(h, DataFileHandle::none);
    char line[64];
    // ReadDataLine returns the count of bytes copied and drops the CR LF: "first" gives 5.
    ASSERT_EQ(ReadDataLine(line, sizeof line, h), 5);
    EXPECT_STREQ(line, "first");
    // The lead byte comes back as 0x82, not as a negative char, and only it is consumed, so the
    // next line starts at 0xA0 and is 7 bytes long.
    EXPECT_EQ(ReadDataChar(h), 0x82);
    ASSERT_EQ(ReadDataLine(line, sizeof line, h), 7);
    EXPECT_STREQ(line, "\xA0second");
    // "third" has no line end; it is still returned, after which the handle is at its end.
    ASSERT_EQ(ReadDataLine(line, sizeof line, h), 5);
    EXPECT_EQ(DataFileAtEnd(h), 1);
    EXPECT_EQ(CloseDataFile(h), 0);

    const DataFileHandle b = OpenDataFile("adv\\big.bin", 0);
    ASSERT_NE(b, DataFileHandle::none);
    std::string got(big.size() + 10, '\0');
    // Asking for ten bytes more than the member holds returns just its 100000.
    EXPECT_EQ(ReadDataFile(got.data(), static_cast<int>(got.size()), b), static_cast<int>(big.size()));
    got.resize(big.size());
    EXPECT_EQ(got, big);
}

TEST_F(ArchiveFilesTest, ArchivesAreKeptOpenAndRenewedWhenTheirFileChanges) {
    put_archive("gra.kpz", {{"a.png", "one"}});
    EXPECT_EQ(read("gra\\a.png"), "one");
    EXPECT_EQ(read("gra\\a.png"), "one");
    EXPECT_EQ(archive_cache_size(), 1u);

    // Rewriting the file with a longer member replaces the cached entry instead of adding a
    // second.
    put_archive("gra.kpz", {{"a.png", "two, longer"}});
    EXPECT_EQ(read("gra\\a.png"), "two, longer");
    EXPECT_EQ(archive_cache_size(), 1u);

    reset_archive_cache();
    EXPECT_EQ(archive_cache_size(), 0u);
    EXPECT_EQ(read("gra\\a.png"), "two, longer");
}

TEST_F(ArchiveFilesTest, AtMost512ArchivesAreKeptOpen) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The soft descriptor limit is raised to 600 when the hard limit allows, leaving room for
    // kMaxOpenArchives open archives plus the test's own files.
    if (limit.rlim_cur < 600 && limit.rlim_max >= 600) {
        limit.rlim_cur = 600;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur < 600) GTEST_SKIP() << "too few file descriptors allowed";

    const std::string bytes = archive_bytes({{"f", "in"}});
    // One archive more than the limit, all holding the same member.
    for (size_t i = 0; i <= kMaxOpenArchives; ++i) put_file("d" + std::to_string(i) + ".kpz", bytes);
    for (size_t i = 0; i < kMaxOpenArchives; ++i) {
        ASSERT_EQ(read(("d" + std::to_string(i) + "\\f").c_str()), "in") << i;
    }
    const std::string last = "d" + std::to_string(kMaxOpenArchives) + "\\f";
    // The archive past the limit is not opened, and no kept archive is closed to make room for it.
    EXPECT_EQ(read(last.c_str()), "<missing>");
    EXPECT_EQ(read("d0\\f"), "in");  // one kept open still answers
    reset_archive_cache();
    EXPECT_EQ(read(last.c_str()), "in");
}

}  // namespace
