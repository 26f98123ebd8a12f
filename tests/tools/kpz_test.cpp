/*
 * Tests the kpz block encoder and the kpz command-line tool. The encoder tests send byte buffers
 * through encode_compressed_block and back through decode_compressed_block. They check exact round
 * trips and upper limits on block size. The tool tests run the built kpz binary with std::system
 * inside a scratch folder and capture its exit status, stdout and stderr through files. They then
 * inspect the archive it wrote in one of three ways: with the tool itself, with the archive
 * library directly, or through the game's data-file layer once archive reading is switched on.
 * EditedArchive builds archives whose entries are then rewired to share, overlap or misstate their
 * data, and TearDown puts the archive settings back so no test inherits another's.
 */
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive_files.h"
#include "platform/archive_format.h"
#include "platform/data_files.h"
#include "platform/platform.h"
#include "tests/support/scratch_folder.h"
#include "platform/split_mix.h"
#include "tests/support/edited_archive.h"
#include "tools/kpz/block_encoder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// ---- the encoder ------------------------------------------------------------------------

using Random = SplitMix64;

// Decodes `block` and expects exactly `size` bytes back. A failed decode is recorded as a test
// failure, but whatever `out` holds is still returned, so the caller's equality check reports the
// mismatch as well.
Bytes decoded(const Bytes& block, size_t size) {
    Bytes out;
    EXPECT_TRUE(decode_compressed_block(block.data(), block.size(), size, out));
    return out;
}

TEST(KpzEncoder, PicksTheLeastFrequentByteAsMarker) {
    Bytes data;
    // Each byte value appears twice except 0x41 and 0x90, which appear once each, giving 510
    // bytes. The marker must be the rarest value, and of the two rarest the test expects 0x41, the
    // lower one.
    for (int v = 0; v < 256; ++v) data.insert(data.end(), v == 0x41 || v == 0x90 ? 1 : 2, static_cast<uint8_t>(v));
    EXPECT_EQ(choose_marker_byte(data.data(), data.size()), 0x41);
    const Bytes block = encode_compressed_block(data.data(), data.size());
    // The encoded block carries the chosen marker at offset 8, and the block must still decode to
    // the input even though the marker value occurs in it.
    EXPECT_EQ(block[8], 0x41);
    EXPECT_EQ(decoded(block, data.size()), data);
}

// One encoder input, with a label for failure messages and a cap on its encoded size.
struct Sample {
    const char* label;
    Bytes data;
    size_t most_block_bytes;  // the block may be no larger
};

// Fills `n` bytes from the low 8 bits of successive SplitMix64 outputs, so a given seed always
// yields the same bytes and the size caps below stay stable.
Bytes random_bytes(size_t n, uint64_t seed) {
    Random r{seed};
    Bytes b(n);
    for (uint8_t& x : b) x = static_cast<uint8_t>(r.next());
    return b;
}

std::vector<Sample> samples() {
    std::vector<Sample> s;
    // The caps for empty and one-byte input show the fixed cost of a block: 9 bytes with nothing
    // in it, one more for a single literal byte.
    s.push_back({"empty", {}, 9});
    s.push_back({"one_byte", {7}, 10});
    // 1 MiB of zeros must fit in 1000 bytes, which only long copies can achieve.
    s.push_back({"zeros", Bytes(1 << 20, 0), 1000});
    // every byte value is used, so the marker is too
    Bytes every;
    for (int k = 0; k < 64; ++k)
        for (int v = 0; v < 256; ++v) every.push_back(static_cast<uint8_t>(v));
    // 16384 bytes that repeat every 256 bytes must fit in 600, even though no byte value is free
    // to serve as an unused marker.
    s.push_back({"every_byte_value_repeated", every, 600});
    const Bytes noise = random_bytes(70000, 3);
    // Random bytes cannot shrink. The cap allows half a percent of growth plus the 9 fixed bytes:
    // 70000 + 350 + 9 = 70359.
    s.push_back({"noise", noise, noise.size() + noise.size() / 200 + 9});
    // a copy from more than 65536 bytes back needs three distance bytes
    Bytes twice = noise;
    twice.insert(twice.end(), noise.begin(), noise.end());
    // The second half repeats the first at distance 70000. The cap of 70000 + 350 + 200 = 70550
    // leaves the whole second half about 191 bytes beyond the cost of the noise alone, so it must
    // be one far copy.
    s.push_back({"noise_twice", twice, noise.size() + noise.size() / 200 + 200});
    std::string text;
    // 2000 lines cycle through only 37 variants, so the text must shrink to an eighth of its size.
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i % 37) + " of the scene\r\n";
    s.push_back({"text", Bytes(text.begin(), text.end()), text.size() / 8});
    return s;
}

TEST(KpzEncoder, BlocksDecodeToTheirInputAndShrinkWhatRepeats) {
    for (const Sample& s : samples()) {
        const Bytes block = encode_compressed_block(s.data.data(), s.data.size());
        // The label is streamed into each expectation so a failure names the sample.
        EXPECT_EQ(decoded(block, s.data.size()), s.data) << s.label;
        EXPECT_LE(block.size(), s.most_block_bytes) << s.label;
    }
}

// Literal runs and copies of every length class at near and far distances,
// stepping the distance by one now and then, so that every kind of copy code
// comes up, the implied distance with long lengths among them.
TEST(KpzEncoder, StructuredDataRoundTrips) {
    // Seeds 1 to 300 make the generated inputs the same on every run.
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        Random r{seed};
        Bytes data;
        // The first copy distance is between 1 and 40.
        size_t distance = 1 + r.below(40);
        const size_t pieces = 1 + r.below(30);
        for (size_t p = 0; p < pieces; ++p) {
            const size_t run = r.below(20);
            for (size_t k = 0; k < run; ++k)
                data.push_back(static_cast<uint8_t>(r.below(4) ? 'a' + r.below(3) : r.next()));
            // A copy needs at least one earlier byte to read from, so a piece that added no
            // literals is skipped.
            if (data.empty()) continue;
            // Case 0 picks a fresh distance anywhere in the data, case 1 steps the old one by one,
            // and cases 2 and 3 reuse it, so half the copies repeat the previous distance.
            switch (r.below(4)) {
                case 0:
                    distance = 1 + r.below(data.size());
                    break;
                case 1:
                    distance += 1;
                    break;
                default:
                    break;
            }
            // The clamp keeps data.size() - distance from underflowing when the data is still
            // shorter than the chosen distance.
            distance = std::min(distance, data.size());
            static const size_t lengths[] = {4, 5, 35, 36, 67, 99, 131, 300, 8195, 9000};
            // Adding 0 or 1 tests each listed length and its successor, for example 35 or 36, 8195
            // or 8196.
            const size_t length = lengths[r.below(std::size(lengths))] + r.below(2);
            // Copying byte by byte lets a copy overlap its own output. With distance 1 and length
            // 300, one byte is repeated 300 times.
            for (size_t k = 0; k < length; ++k) data.push_back(data[data.size() - distance]);
        }
        const Bytes block = encode_compressed_block(data.data(), data.size());
        // ASSERT stops at the first failing seed, which the message names.
        ASSERT_EQ(decoded(block, data.size()), data) << "seed " << seed;
    }
}

// ---- the tool ---------------------------------------------------------------------------

struct ToolRun {
    // The exit code, or -1 when the process did not exit normally (for example when it was killed
    // by a signal).
    int status;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& s) {
    std::string q = "'";
    // Wraps `s` in single quotes for the shell and turns each embedded quote into '\'' (close,
    // escaped quote, reopen), so `it's` becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class KpzTool : public scratch::ScratchFolderTest {
protected:
    // Open data files are closed before the archive cache is reset, and archive reading is
    // switched off, so a test that turned it on does not affect the next.
    void TearDown() override {
        close_all_data_files();
        reset_archive_cache();
        SetUseArchive(0);
        SetArchiveExtension("");
        ScratchFolderTest::TearDown();
    }

    // Runs the kpz binary at QUILLONDRA_KPZ with each argument quoted separately. stdout and
    // stderr are redirected into files in the scratch folder because std::system returns only a
    // status.
    ToolRun kpz(const std::vector<std::string>& args) {
        std::string command = quoted(QUILLONDRA_KPZ);
        for (const std::string& a : args) command += " " + quoted(a);
        const std::string out = (folder_ / "kpz.out").string(), err = (folder_ / "kpz.err").string();
        command += " >" + quoted(out) + " 2>" + quoted(err);
        const int raw = std::system(command.c_str());
        // WIFEXITED is false for a signal-terminated run, and that maps to -1, which no test
        // expects.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, file_bytes(out), file_bytes(err)};
    }

    // Every regular file under `root`, by path relative to it, with its bytes.
    static std::vector<std::pair<std::string, std::string>> tree(const fs::path& root) {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            const std::string rel = fs::relative(e.path(), root).string();
            // Folders get a trailing slash and empty contents, so an empty folder still has to
            // reappear after an unpack. Sorting removes any dependence on iteration order.
            files.emplace_back(rel + (e.is_directory() ? "/" : ""), e.is_directory() ? "" : file_bytes(e.path()));
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // The tree holds a repeated text that compresses, an empty file, 5000 random bytes that do
    // not, a nested folder, a non-ASCII file name and an empty folder.
    void put_sample_tree() {
        std::string text;
        for (int i = 0; i < 500; ++i) text += "bgm_start 3\r\n";
        put_file("src/s0.txt", text);
        put_file("src/empty.dat", "");
        const Bytes noise = random_bytes(5000, 9);
        put_file("src/noise.bin", std::string(noise.begin(), noise.end()));
        put_file("src/set/gly/g_load0", "0\r\n1\r\n");
        put_file("src/\x95\x5C.txt", "sjis");
        // put_file creates parent folders for the files, but this empty folder has no file in it
        // and must be made on its own.
        fs::create_directories("src/empty_folder");
    }
};

TEST_F(KpzTool, PacksListsUnpacksAndChecks) {
    put_sample_tree();
    const ToolRun pack = kpz({"pack", "src", "adv.kpz"});
    ASSERT_EQ(pack.status, 0) << pack.err;

    const ToolRun list = kpz({"list", "adv.kpz"});
    EXPECT_EQ(list.status, 0) << list.err;
    // list prints each entry after two spaces, with folders ending in a slash. The non-ASCII name
    // is expected in bytes other than the ones it was packed with.
    for (const char* path : {"s0.txt", "empty.dat", "noise.bin", "set/", "set/gly/", "set/gly/g_load0",
                             "\xE8\xA1\xA8.txt", "empty_folder/"}) {
        EXPECT_NE(list.out.find(std::string("  ") + path + "\n"), std::string::npos) << path << "\n" << list.out;
    }
    EXPECT_NE(list.out.find("stored  noise.bin"), std::string::npos) << list.out;  // noise does not shrink

    const ToolRun check = kpz({"check", "adv.kpz"});
    EXPECT_EQ(check.status, 0) << check.err;

    const ToolRun unpack = kpz({"unpack", "adv.kpz", "back"});
    ASSERT_EQ(unpack.status, 0) << unpack.err;
    // The unpacked tree must equal the source byte for byte, empty file and empty folder included.
    EXPECT_EQ(tree("back"), tree("src"));

    // and the game reads it
    SetUseArchive(1);
    SetArchiveExtension("kpz");
    std::vector<uint8_t> bytes;
    // The game's lookup succeeds with "SET" in place of "set" and with backslashes, so for this
    // path it ignores case and takes Windows separators.
    ASSERT_TRUE(read_whole_data_file("adv\\SET\\gly\\g_load0", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0\r\n1\r\n");
    // The non-ASCII name is found by the same bytes it had on disk when packed.
    ASSERT_TRUE(read_whole_data_file("adv\\\x95\x5C.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "sjis");
}

TEST_F(KpzTool, CheckNamesTheBrokenEntry) {
    put_sample_tree();
    ASSERT_EQ(kpz({"pack", "src", "adv.kpz"}).status, 0);

    ArchiveFile archive;
    // Opens the archive with the default key, finds s0.txt, which must be compressed because its
    // text repeats, and gets the span of its bytes within the file.
    ASSERT_TRUE(open_archive_file("adv.kpz", default_archive_key(), archive));
    ArchiveEntry entry;
    ASSERT_TRUE(find_archive_file(archive.index, "s0.txt", entry));
    ASSERT_TRUE(entry.is_compressed());
    uint64_t at = 0, size = 0;
    ASSERT_TRUE(archive_member_span(archive.index, entry, at, size));
    // The archive is closed before its file is read back and rewritten.
    close_archive_file(archive);

    std::string bytes = file_bytes("adv.kpz");
    bytes[at] ^= 1;  // the block's decoded size no longer agrees
    put_file("adv.kpz", bytes);
    const ToolRun check = kpz({"check", "adv.kpz"});
    EXPECT_EQ(check.status, 1);
    // Only the damaged entry is reported, and g_load0, which is intact, must not appear in the
    // errors.
    EXPECT_NE(check.err.find("adv.kpz: s0.txt"), std::string::npos) << check.err;
    EXPECT_EQ(check.err.find("g_load0"), std::string::npos) << check.err;
}

TEST_F(KpzTool, AKeyOfOnesOwnIsNeededToReadTheArchiveAgain) {
    put_sample_tree();
    ASSERT_EQ(kpz({"--key", "secret", "pack", "src", "adv.kpz"}).status, 0);
    // Without the key, list fails with status 1: a failure to open, not a usage error. --key is
    // accepted before or after the command.
    EXPECT_EQ(kpz({"list", "adv.kpz"}).status, 1);
    EXPECT_EQ(kpz({"list", "adv.kpz", "--key", "secret"}).status, 0);
    EXPECT_EQ(kpz({"check", "--key", "secret", "adv.kpz"}).status, 0);
    ASSERT_EQ(kpz({"unpack", "--key", "secret", "adv.kpz", "back"}).status, 0);
    EXPECT_EQ(tree("back"), tree("src"));

    // the game's key does not open it: the archive is absent
    SetUseArchive(1);
    SetArchiveExtension("kpz");
    std::vector<uint8_t> bytes;
    // With the game's own key the archive does not open, so the lookup fails. Once a loose
    // adv/s0.txt exists it is read instead, as if no archive were there.
    EXPECT_FALSE(read_whole_data_file("adv\\s0.txt", bytes));
    put_file("adv/s0.txt", "loose");
    EXPECT_TRUE(read_whole_data_file("adv\\s0.txt", bytes));
}

TEST_F(KpzTool, BadUseAndFailuresAreTold) {
    put_sample_tree();
    // Each of these must exit with 2 and print the usage line: no command, an unknown command,
    // missing or extra operands, --key without a value, an empty key and an unknown option.
    const std::vector<std::vector<std::string>> bad_uses = {
        {},
        {"frobnicate"},
        {"pack", "src"},
        {"list"},
        {"unpack", "a.kpz"},
        {"check", "a.kpz", "b.kpz"},
        {"--key"},
        {"--key", "", "list", "a.kpz"},
        {"--fast", "list", "a.kpz"},
    };
    for (const auto& args : bad_uses) {
        const ToolRun r = kpz(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: kpz"), std::string::npos) << r.err;
    }

    // A missing source folder exits with 1, names the folder and leaves no output archive behind.
    ToolRun r = kpz({"pack", "no_such_folder", "x.kpz"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no_such_folder"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists("x.kpz"));

    r = kpz({"pack", "src", "no/such/folder/x.kpz"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no/such/folder/x.kpz"), std::string::npos) << r.err;

    // A file long enough to hold a header but not an archive must be rejected by both list and
    // check.
    put_file("text.kpz", "just some text, and long enough to hold a header");
    for (const char* command : {"list", "check"}) {
        r = kpz({command, "text.kpz"});
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("text.kpz"), std::string::npos) << r.err;
    }
    r = kpz({"check", "missing.kpz"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("missing.kpz"), std::string::npos) << r.err;
}

// Every folder of the sample data packed by the tool reads back through the
// data-file layer byte for byte.
TEST_F(KpzTool, SampleDataReadsBackFromItsArchives) {
    const fs::path sample = QUILLONDRA_SAMPLE_DATA;
    // The test is skipped rather than failed when the sample data folder is absent.
    if (!fs::is_directory(sample / "gra")) GTEST_SKIP() << "no sample data at " << sample;
    SetUseArchive(1);
    SetArchiveExtension("kpz");
    size_t files = 0;
    for (const auto& top : fs::directory_iterator(sample)) {
        if (!top.is_directory()) continue;
        const std::string name = top.path().filename().string();
        // Each top-level folder is packed into <folder>.kpz in the scratch folder, which the
        // data-file layer then opens in place of the folder.
        const ToolRun pack = kpz({"pack", top.path().string(), name + ".kpz"});
        ASSERT_EQ(pack.status, 0) << name << ": " << pack.err;
        EXPECT_EQ(kpz({"check", name + ".kpz"}).status, 0) << name;
        for (const auto& e : fs::recursive_directory_iterator(top.path())) {
            if (!e.is_regular_file()) continue;
            // Game paths take the form "folder\relative\path", so the filesystem's slashes are
            // turned into backslashes.
            std::string game_path = name + "\\" + fs::relative(e.path(), top.path()).string();
            std::replace(game_path.begin(), game_path.end(), '/', '\\');
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(read_whole_data_file(game_path.c_str(), bytes)) << game_path;
            ASSERT_EQ(std::string(bytes.begin(), bytes.end()), file_bytes(e.path())) << game_path;
            ++files;
        }
    }
    EXPECT_GT(files, 0u);
}

// ---- hostile archives ---------------------------------------------------------------------

std::string zeros(size_t n, char c = 'z') { return std::string(n, c); }

TEST_F(KpzTool, SharedOverlappingAndOversizedEntriesAreRefusedAtOpen) {
    // d and e are random so that they are stored uncompressed, which the test asserts for e before
    // moving it.
    const Bytes d = random_bytes(100, 4), e_bytes = random_bytes(100, 5);
    EditedArchive a({{"a.png", zeros(200000)},
                     {"b.png", zeros(100000, 'y')},
                     {"c.txt", zeros(50000, 'x')},
                     {"d.txt", std::string(d.begin(), d.end())},
                     {"e.txt", std::string(e_bytes.begin(), e_bytes.end())},
                     {"f.txt", "fine"}});
    const ArchiveEntry first = a.entry("a.png");
    // b shares a's block, c declares more than its block's header says, e's bytes overlap d's
    a.set_data(a.entry("b.png"), first.data_offset, first.data_size, first.compressed_size);
    const ArchiveEntry c = a.entry("c.txt");
    // c's declared size is one more than its block says it decodes to, which must give the
    // block_header refusal.
    a.set_data(c, c.data_offset, c.data_size + 1, c.compressed_size);
    const ArchiveEntry e = a.entry("e.txt");
    ASSERT_FALSE(e.is_compressed());
    // e is moved to begin 50 bytes into d's 100, so their spans overlap. Both must be refused as
    // shared, just as a and b are for sharing one block.
    a.set_data(e, a.entry("d.txt").data_offset + 50, e.data_size, e.compressed_size);
    // Reopening vets the edited index again, so the refusals below reflect the edits.
    a.reopen();
    EXPECT_EQ(archive_entry_refusal(a.index, a.entry("a.png")), EntryRefusal::shared);
    EXPECT_EQ(archive_entry_refusal(a.index, a.entry("b.png")), EntryRefusal::shared);
    EXPECT_EQ(archive_entry_refusal(a.index, a.entry("c.txt")), EntryRefusal::block_header);
    EXPECT_EQ(archive_entry_refusal(a.index, a.entry("d.txt")), EntryRefusal::shared);
    EXPECT_EQ(archive_entry_refusal(a.index, a.entry("e.txt")), EntryRefusal::shared);
    std::vector<uint8_t> out;
    // Reading a refused entry from memory fails rather than returning the shared bytes.
    EXPECT_FALSE(read_archive_member_in_memory(a.index, reinterpret_cast<const uint8_t*>(a.bytes.data()),
                                               a.bytes.size(), a.entry("b.png"), out));
    a.save("gra.kpz");

    // Both check and list must exit with 1 and name every refused entry with its reason.
    for (const char* command : {"check", "list"}) {
        const ToolRun r = kpz({command, "gra.kpz"});
        EXPECT_EQ(r.status, 1) << command;
        for (const char* name : {"a.png", "b.png", "d.txt", "e.txt"}) {
            EXPECT_NE(r.err.find(std::string("gra.kpz: ") + name + ": refused: its data overlaps"), std::string::npos)
                << command << " " << name << "\n"
                << r.err;
        }
        EXPECT_NE(r.err.find("c.txt: refused: its sizes disagree"), std::string::npos) << r.err;
    }

    // the game refuses them like damaged files
    SetUseArchive(1);
    SetArchiveExtension("kpz");
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(read_whole_data_file("gra\\b.png", bytes));
    EXPECT_FALSE(read_whole_data_file("gra\\c.txt", bytes));
    ASSERT_TRUE(read_whole_data_file("gra\\f.txt", bytes));  // the others stay usable
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "fine");

    // past the member budget
    a.index.member_budget = 100000;
    vet_archive_entries(a.index, [&](uint64_t offset, uint8_t* to, size_t count) {
        if (offset + count > a.bytes.size()) return false;
        std::copy_n(a.bytes.data() + offset, count, to);
        return true;
    });
    EXPECT_EQ(archive_entry_refusal(a.index, a.entry("a.png")), EntryRefusal::over_budget);
    EXPECT_STREQ(entry_refusal_text(EntryRefusal::over_budget),
                 "over the memory budget (it decodes to more than an archive member may)");
}

// 300 one-byte entries all point at the 4 MiB block of big.png. The test expects each of them to
// be refused, the last one (p1299.png) included.
TEST_F(KpzTool, ManyEntriesOfOneBlockAreCheckedWithoutDecodingThem) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 300; ++i) files.emplace_back("p" + std::to_string(1000 + i) + ".png", "x");
    files.emplace_back("big.png", zeros(4 << 20));
    EditedArchive a(files);
    const ArchiveEntry big = a.entry("big.png");
    for (int i = 0; i < 300; ++i) {
        a.set_data(a.entry("p" + std::to_string(1000 + i) + ".png"), big.data_offset, big.data_size,
                   big.compressed_size);
    }
    a.save("gra.kpz");
    const ToolRun check = kpz({"check", "gra.kpz"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.err.find("p1299.png: refused"), std::string::npos) << check.err;
    const ToolRun unpack = kpz({"unpack", "gra.kpz", "out"});
    EXPECT_EQ(unpack.status, 1);
    // unpack must create the out folder yet write nothing into it once any entry is refused.
    EXPECT_TRUE(fs::is_empty("out"));
}

TEST_F(KpzTool, UnpackWritesOnlyBelowItsFolderAndReplacesNothingUnasked) {
    EditedArchive a({{"sub/a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}});
    a.save("x.kpz");
    // a link to a file outside and a link to a folder outside
    put_file("outside/b.txt", "outside b");
    fs::create_directories("target");
    // target/b.txt is a link to a file outside the target, and target/sub is a link to a folder
    // outside it.
    fs::create_symlink(folder_ / "outside" / "b.txt", "target/b.txt");
    fs::create_symlink(folder_ / "outside", "target/sub");
    ToolRun r = kpz({"unpack", "x.kpz", "target"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("sub is a symbolic link or no folder; not followed"), std::string::npos) << r.err;
    // The linked folder is not entered and the linked file counts as already there. The outside
    // files stay untouched, while c.txt, which is unaffected, is still written.
    EXPECT_NE(r.err.find("b.txt: already there"), std::string::npos) << r.err;
    EXPECT_EQ(file_bytes("outside/b.txt"), "outside b");
    EXPECT_FALSE(fs::exists("outside/a.txt"));
    EXPECT_EQ(file_bytes("target/c.txt"), "new c");
    // With --overwrite (accepted before the command) the run still exits with 1, and neither link
    // is written through.
    r = kpz({"--overwrite", "unpack", "x.kpz", "target"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(file_bytes("outside/b.txt"), "outside b");  // a link is never written through
    EXPECT_FALSE(fs::exists("outside/a.txt"));

    // an existing file: an error naming it, replaced only with --overwrite
    put_file("plain/c.txt", "old c");
    // An ordinary existing file makes the run exit with 1 and is left alone. With --overwrite
    // (accepted after the command too) it is replaced, and the sub folder is created as usual.
    r = kpz({"unpack", "x.kpz", "plain"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("c.txt: already there; not replaced"), std::string::npos) << r.err;
    EXPECT_EQ(file_bytes("plain/c.txt"), "old c");
    EXPECT_EQ(kpz({"unpack", "--overwrite", "x.kpz", "plain"}).status, 0);
    EXPECT_EQ(file_bytes("plain/c.txt"), "new c");
    EXPECT_EQ(file_bytes("plain/sub/a.txt"), "new a");
}

TEST_F(KpzTool, UnpackRefusesDuplicateAndSplittingNamesAndStopsAtItsLimit) {
    EditedArchive a({{"aa.txt", "first"}, {"ab.txt", "second"}, {"ac.txt", "third"}, {"zz.txt", zeros(3000)}});
    a.rename(a.entry("ab.txt"), "aa.txt", "aa.txt");  // a second entry of the same name
    a.rename(a.entry("ac.txt"), "a/c.tx", "a/c.tx");  // a name of two components
    a.save("x.kpz");
    ToolRun r = kpz({"unpack", "x.kpz", "out"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("aa.txt: a second entry of the same name"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("a/c.tx: a name that cannot be unpacked safely"), std::string::npos) << r.err;
    // Of the two entries named aa.txt, the first one's data is written. The two-component name
    // creates nothing, and zz.txt is still unpacked.
    EXPECT_EQ(file_bytes("out/aa.txt"), "first");
    EXPECT_FALSE(fs::exists("out/a"));
    EXPECT_EQ(fs::file_size("out/zz.txt"), 3000u);

    // zz.txt's 3000 bytes would pass the 2000-byte limit, so it is not written. A non-numeric
    // limit is a usage error and exits with 2.
    r = kpz({"unpack", "--max-bytes", "2000", "x.kpz", "small"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("zz.txt: stopped: unpacking it would write more than 2000 bytes (--max-bytes)"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists("small/zz.txt"));
    EXPECT_EQ(kpz({"unpack", "--max-bytes", "many", "x.kpz", "small"}).status, 2);
}

TEST_F(KpzTool, NamesAreShownAsTheGameFindsThemAndEscaped) {
    EditedArchive a({{"scn/harmless.txt", "played"}, {"esc\x1B[31mred.txt", "red"}, {"ok.txt", "ok"}});
    // After this rename, the name the tool shows for the entry and the name the game finds it by
    // differ. All three commands must report this and exit with 1.
    a.rename(a.entry("scn/harmless.txt"), "s00a_xxx.txt", "harmless.txt");
    a.save("adv.kpz");
    for (const char* command : {"list", "check", "unpack"}) {
        std::vector<std::string> args = {command, "adv.kpz"};
        if (std::string(command) == "unpack") args.push_back("out");
        const ToolRun r = kpz(args);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_NE(r.err.find("scn/harmless.txt: the game finds this entry as \"scn/S00A_XXX.TXT\""), std::string::npos)
            << command << "\n"
            << r.err;
        // No raw escape byte may reach the terminal through either stream.
        EXPECT_EQ((r.out + r.err).find('\x1B'), std::string::npos) << command;
    }
    const ToolRun list = kpz({"list", "adv.kpz"});
    EXPECT_NE(list.out.find("  scn/S00A_XXX.TXT\n"), std::string::npos) << list.out;
    // list shows the escape byte as the text \x1B and the game-facing name in upper case, and
    // unpack writes the file under that upper-case name.
    EXPECT_NE(list.out.find("  esc\\x1B[31mred.txt\n"), std::string::npos) << list.out;
    EXPECT_TRUE(fs::exists("out/scn/S00A_XXX.TXT"));

    SetUseArchive(1);
    SetArchiveExtension("kpz");
    std::vector<uint8_t> bytes;
    // The game finds the entry under the renamed name, looked up in lower case, and not under
    // harmless.txt.
    ASSERT_TRUE(read_whole_data_file("adv\\scn\\s00a_xxx.txt", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "played");
    EXPECT_FALSE(read_whole_data_file("adv\\scn\\harmless.txt", bytes));
}

}  // namespace
