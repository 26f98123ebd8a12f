/*
 * Tests the archive format layer on its own: key making and the scramble that XORs each byte with
 * key[offset % 12], the upper-cased search names with their word counts and 16-bit parities, path
 * splitting, the compressed-block decoder, and lookup and reading in whole archives. build() lays
 * an archive out by hand from a RawArchive, so versions, stored members and out-of-range records
 * the writer never makes can be fed to open_archive_in_memory. read_path chains opening,
 * find_archive_file and read_archive_member_in_memory, returning a distinct marker for the step
 * that fails.
 */
#include "platform/archive_format.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Little-endian, low byte first: 0x1234 at 0 gives 34 12.
void put16(Bytes& v, size_t at, uint32_t x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}

void put32(Bytes& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// ---- hand-made archives ---------------------------------------------------------------
//
// Laid out as header | data | table block (names | file table | directory
// table), with every field given by the test, so that archives the writer
// never makes (versions 0 and 1, stored members in version 2, hostile
// offsets) can be read.

struct RawEntry {
    std::string name;
    // Files keep this value; folder() replaces it with kArchiveDirectoryAttribute, by which lookup
    // tells folders from files.
    uint32_t attributes = 0x20;
    uint32_t data_offset = 0;  // a folder: its directory record's offset
    // What the member reads as; a compressed member must decode to exactly this many bytes.
    uint32_t data_size = 0;
    // kArchiveNone marks a stored member; only version 2 and later write this field.
    uint32_t compressed_size = kArchiveNone;
    // When set, written in place of the real name offset, to aim a record at bytes outside the
    // name area.
    uint32_t name_offset_override = kArchiveNone;
};

struct RawDirectory {
    // Byte offset of the parent's record in the directory table, 16 per record, so a child of
    // record 1 has parent 16; the root has kArchiveNone.
    uint32_t parent = kArchiveNone;
    uint32_t entry_count = 0;
    uint32_t first_index = 0;  // index of its first entry in the file table
};

struct RawArchive {
    uint16_t version = 2;
    ArchiveKey key = default_archive_key();
    // Member data_offsets count from the first byte here.
    std::string data;  // from data_start = 24 on
    std::vector<RawEntry> entries;
    // One root record with no entries unless a test sets its own.
    std::vector<RawDirectory> directories{RawDirectory{}};
};

RawEntry folder(const std::string& name, uint32_t record) {
    RawEntry e;
    e.name = name;
    e.attributes = kArchiveDirectoryAttribute;
    // A folder's data_offset is its record's byte offset in the directory table: record 2 gives
    // 32.
    e.data_offset = record * 16;
    return e;
}

RawEntry stored(const std::string& name, uint32_t offset, uint32_t size) {
    RawEntry e;
    e.name = name;
    e.data_offset = offset;
    e.data_size = size;
    return e;
}

Bytes build(const RawArchive& a) {
    Bytes names;
    std::vector<uint32_t> name_offsets;
    for (const RawEntry& e : a.entries) {
        ArchiveSearchName s;
        // Search names come from the library's own function, so build stays in step with how
        // lookup compares names.
        EXPECT_TRUE(make_archive_search_name(e.name, s));
        name_offsets.push_back(static_cast<uint32_t>(names.size()));
        // Each name record is word count and parity, two little-endian bytes each, then the form,
        // the raw name and a NUL: "abcd" gives 02 00 0A 01, "ABCD" and four zeros, "abcd", 00.
        names.push_back(static_cast<uint8_t>(s.word_count));
        names.push_back(static_cast<uint8_t>(s.word_count >> 8));
        names.push_back(static_cast<uint8_t>(s.parity));
        names.push_back(static_cast<uint8_t>(s.parity >> 8));
        names.insert(names.end(), s.form.begin(), s.form.end());
        names.insert(names.end(), e.name.begin(), e.name.end());
        names.push_back(0);
    }
    // Versions 2 and up add the 4-byte compressed size at offset 40; bytes 8 to 31 of each record
    // stay zero.
    const size_t entry_bytes = a.version >= 2 ? 44 : 40;
    const size_t file_table = names.size();
    const size_t dir_table = file_table + a.entries.size() * entry_bytes;
    Bytes table = names;
    table.resize(dir_table + a.directories.size() * 16, 0);
    for (size_t i = 0; i < a.entries.size(); ++i) {
        const RawEntry& e = a.entries[i];
        const size_t p = file_table + i * entry_bytes;
        // Name offsets count from the start of the table block, where the names begin at 0.
        put32(table, p, e.name_offset_override != kArchiveNone ? e.name_offset_override : name_offsets[i]);
        put32(table, p + 4, e.attributes);
        put32(table, p + 32, e.data_offset);
        put32(table, p + 36, e.data_size);
        if (a.version >= 2) put32(table, p + 40, e.compressed_size);
    }
    for (size_t d = 0; d < a.directories.size(); ++d) {
        const size_t p = dir_table + d * 16;
        put32(table, p, 0);
        put32(table, p + 4, a.directories[d].parent);
        put32(table, p + 8, a.directories[d].entry_count);
        // The first entry is stored as a byte offset into the file table: first_index 2 gives 88
        // in version 2 and 80 in versions 0 and 1.
        put32(table, p + 12, static_cast<uint32_t>(a.directories[d].first_index * entry_bytes));
    }

    // 24-byte header: magic, version, table size, data start 24, table offset, then the file and
    // directory tables' offsets inside the table block.
    Bytes file(24);
    put16(file, 0, kArchiveMagic);
    put16(file, 2, a.version);
    put32(file, 4, static_cast<uint32_t>(table.size()));
    put32(file, 8, 24);
    put32(file, 12, static_cast<uint32_t>(24 + a.data.size()));
    put32(file, 16, static_cast<uint32_t>(file_table));
    put32(file, 20, static_cast<uint32_t>(dir_table));
    file.insert(file.end(), a.data.begin(), a.data.end());
    file.insert(file.end(), table.begin(), table.end());
    // The whole file, header included, is XORed with key[i % 12]; byte 13 uses key[1].
    for (size_t i = 0; i < file.size(); ++i) file[i] ^= a.key[i % 12];
    return file;
}

// A compressed block: decoded size, block size, marker, coded bytes.
Bytes block(uint32_t decoded_size, uint8_t marker, const Bytes& coded) {
    Bytes b(9);
    put32(b, 0, decoded_size);
    put32(b, 4, static_cast<uint32_t>(9 + coded.size()));
    b[8] = marker;
    for (uint8_t c : coded) b.push_back(c);
    return b;
}

// What `path` reads as in the archive, or "<missing>".
std::string read_path(const Bytes& file, const std::string& path, const ArchiveKey& key = default_archive_key()) {
    ArchiveIndex index;
    if (!open_archive_in_memory(file.data(), file.size(), key, index)) return "<no archive>";
    ArchiveEntry entry;
    if (!find_archive_file(index, path, entry)) return "<missing>";
    Bytes out;
    if (!read_archive_member_in_memory(index, file.data(), file.size(), entry, out)) return "<broken>";
    return std::string(out.begin(), out.end());
}

// ---- keys and names -------------------------------------------------------------------

TEST(ArchiveKeys, AreMadeFromTheKeyStringAndTheFixedSequence) {
    EXPECT_EQ(make_archive_key("AB"),
              (ArchiveKey{0x1B, 0x29, 0x3D, 0xCF, 0xDF, 0xED, 0x81, 0x93, 0xA3, 0xB1, 0x45, 0x57}));
    EXPECT_EQ(default_archive_key(),
              (ArchiveKey{0x0B, 0x1E, 0x15, 0xE1, 0xF2, 0xC0, 0xAE, 0xB5, 0x90, 0x92, 0x55, 0x60}));
    EXPECT_EQ(fixed_archive_key(), ArchiveKey{});
}

// Offsets 10 and 11 take key[10] and key[11], and offset 12 wraps to key[0]; the same key applied
// again undoes the XOR.
TEST(ArchiveKeys, ScramblingFollowsTheFileOffset) {
    const ArchiveKey key = make_archive_key("AB");
    Bytes b(5, 0);
    scramble_archive_bytes(b.data(), b.size(), 10, key);  // offsets 10, 11, 12, 13, 14
    EXPECT_EQ(b, (Bytes{0x45, 0x57, 0x1B, 0x29, 0x3D}));
    scramble_archive_bytes(b.data(), b.size(), 10, key);
    EXPECT_EQ(b, Bytes(5, 0));
}

struct SearchCase {
    const char* label;
    std::string name;
    Bytes form;
    uint16_t word_count;
    uint16_t parity;
};

class ArchiveSearchNames : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ArchiveSearchNames, HaveTheirFormWordCountAndParity) {
    const SearchCase& c = GetParam();
    ArchiveSearchName s;
    ASSERT_TRUE(make_archive_search_name(c.name, s));
    EXPECT_EQ(s.form, c.form);
    EXPECT_EQ(s.word_count, c.word_count);
    EXPECT_EQ(s.parity, c.parity);
}

// The form is the name with ASCII letters upper-cased, padded with zeros to length / 4 + 1 words,
// so a 4-byte name gets a whole word of padding and the empty name one zero word; parity is the
// 16-bit sum of the form's bytes. After a lead byte such as 0x83 or 0xE0 the next byte is left as
// it is, while 0xB1 is no lead byte and the letter after it is raised.
INSTANTIATE_TEST_SUITE_P(
    Archive, ArchiveSearchNames,
    ::testing::Values(SearchCase{"four_bytes_take_two_words", "abcd", bytes_of(std::string("ABCD\0\0\0\0", 8)), 2,
                                 0x41 + 0x42 + 0x43 + 0x44},
                      SearchCase{"three_bytes_take_one", "aB1", bytes_of(std::string("AB1\0", 4)), 1,
                                 0x41 + 0x42 + 0x31},
                      SearchCase{"empty", "", Bytes(4, 0), 1, 0},
                      SearchCase{"file_name", "title.png", bytes_of(std::string("TITLE.PNG\0\0\0", 12)), 3,
                                 0x54 + 0x49 + 0x54 + 0x4C + 0x45 + 0x2E + 0x50 + 0x4E + 0x47},
                      // 0x83 0x61 is one character: its second byte is no letter a
                      SearchCase{"sjis_pair_unchanged", "\x83\x61z", Bytes{0x83, 0x61, 'Z', 0}, 1, 0x83 + 0x61 + 0x5A},
                      SearchCase{"high_lead_byte", "\xE0\x78y", Bytes{0xE0, 0x78, 'Y', 0}, 1, 0xE0 + 0x78 + 0x59},
                      SearchCase{"lone_lead_at_the_end", "a\x82", Bytes{'A', 0x82, 0, 0}, 1, 0x41 + 0x82},
                      SearchCase{"half_width_kana_is_no_lead", "\xB1z", Bytes{0xB1, 'Z', 0, 0}, 1, 0xB1 + 0x5A},
                      // 1000 x 0xDF = 223000, kept to 16 bits
                      SearchCase{"parity_wraps", std::string(1000, '\xDF'),
                                 [] {
                                     // 1000 bytes pad to 1004, which is 251 words; 223000 & 0xFFFF
                                     // is 26392.
                                     Bytes f(1000, 0xDF);
                                     f.resize(1004, 0);
                                     return f;
                                 }(),
                                 251, static_cast<uint16_t>(223000 & 0xFFFF)}),
    [](const auto& info) { return std::string(info.param.label); });

// Both '\' and '/' split; 0x95 0x5C is one pair whose second byte equals '\', so it stays in one
// component, and a leading separator yields an empty first component.
TEST(ArchivePaths, SplitAtSeparatorsButNotInsideShiftJisPairs) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(split_archive_path("a\\b/c"), (V{"a", "b", "c"}));
    EXPECT_EQ(split_archive_path("\x95\x5C\\x"), (V{"\x95\x5C", "x"}));
    EXPECT_EQ(split_archive_path("\\a"), (V{"", "a"}));
    EXPECT_EQ(split_archive_path("a"), (V{"a"}));
}

// ---- decoding -------------------------------------------------------------------------

struct DecodeCase {
    const char* label;
    Bytes block;
    std::string decoded;         // "<broken>" when the block must be refused
    int64_t expected_size = -1;  // data_size of the entry; -1: the decoded text's size
};

class ArchiveBlocks : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ArchiveBlocks, DecodeOrAreRefused) {
    const DecodeCase& c = GetParam();
    const bool broken = c.decoded == "<broken>";
    uint64_t expected = c.decoded.size();
    if (c.expected_size >= 0) {
        expected = static_cast<uint64_t>(c.expected_size);
    } else if (broken) {
        expected = 0;  // the block's own decoded size, so that only the fault named by the case is left
        for (size_t i = 0; i < 4 && i < c.block.size(); ++i) expected |= uint64_t{c.block[i]} << (8 * i);
    }
    // out starts as "?": a refused block must leave it untouched, and a decoded one must replace
    // it wholly, since the result is compared with no '?' in front.
    Bytes out{'?'};
    const bool ok = decode_compressed_block(c.block.data(), c.block.size(), expected, out);
    if (broken) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(out, Bytes{'?'});
    } else {
        ASSERT_TRUE(ok);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.decoded);
    }
}

constexpr uint8_t M = 0xFF;  // marker of most cases

// Per the cases: any byte but the marker is a literal, and marker-marker is one marker byte.
// Marker then e copies (e >> 3) + 4 bytes, or with e & 4 reads x for 4 + ((e >> 3) | x << 5); e &
// 3 of 0, 1 or 2 gives that many plus one little-endian distance bytes, plus 1, while e & 3 = 3
// takes the previous distance plus 1, from 0 before any copy. With a marker below 0xFF, an e above
// it is stored one higher.
INSTANTIATE_TEST_SUITE_P(
    Archive, ArchiveBlocks,
    ::testing::Values(
        DecodeCase{"literals", block(3, M, {'a', 'b', 'c'}), "abc"},
        DecodeCase{"doubled_marker_is_one_marker_byte", block(2, M, {'a', M, M}), "a\xFF"},
        // e = 6 << 3 (length 10), one distance byte 0 (distance 1)
        DecodeCase{"distance_1_length_10_repeats_the_last_byte", block(11, M, {'x', M, 48, 0}), "xxxxxxxxxxx"},
        // e & 3 = 3 before any copy: distance 0 + 1
        DecodeCase{"implied_distance_of_the_first_copy_is_1", block(5, M, {'y', M, 3}), "yyyyy"},
        // a copy at distance 2, then e = 3: distance 2 + 1 = 3
        DecodeCase{"implied_distance_is_the_previous_one_plus_1", block(10, M, {'a', 'b', M, 0, 1, M, 3}),
                   "abababbabb"},
        DecodeCase{"implied_distances_chain", block(10, M, {'p', 'q', M, 3, M, 3}), "pqqqqqqqqq"},
        // marker 0x10: e = 8 (length 5) is coded as 8, e = 0x30 (length 10) as 0x31
        DecodeCase{"codes_above_the_marker_are_one_less", block(16, 0x10, {'k', 0x10, 8, 0, 0x10, 0x31, 0}),
                   std::string(16, 'k')},
        // e = 5 << 3 | 4, x = 3: length 4 + (5 | 3 << 5) = 105
        DecodeCase{"extended_length", block(106, M, {'z', M, 44, 3, 0}), std::string(106, 'z')},
        // two distance bytes: 0x0101 + 1 = 258
        DecodeCase{"two_distance_bytes",
                   [] {
                       // 258 bytes, then e = 1 copies 4 bytes at distance 0x0101 + 1 = 258,
                       // repeating the first four: 262 bytes in all.
                       Bytes coded;
                       for (int i = 0; i < 258; ++i) coded.push_back(static_cast<uint8_t>(i % 200));
                       coded.insert(coded.end(), {M, 1, 0x01, 0x01});
                       return block(262, M, coded);
                   }(),
                   [] {
                       std::string s;
                       for (int i = 0; i < 258; ++i) s += static_cast<char>(i % 200);
                       return s + s.substr(0, 4);
                   }()},
        // three distance bytes: 1 + 1 = 2
        DecodeCase{"three_distance_bytes", block(6, M, {'a', 'b', M, 2, 1, 0, 0}), "ababab"},
        DecodeCase{"empty_block", block(0, M, {}), ""},
        DecodeCase{"copy_before_the_start", block(5, M, {'a', M, 0, 1}), "<broken>"},
        DecodeCase{"first_copy_with_nothing_before_it", block(4, M, {M, 3}), "<broken>"},
        DecodeCase{"codes_end_early", block(5, M, {'a', 'b'}), "<broken>"},
        DecodeCase{"literal_past_the_decoded_size", block(1, M, {'a', 'b'}), "<broken>"},
        DecodeCase{"copy_past_the_decoded_size", block(4, M, {'a', M, 0, 0}), "<broken>"},
        DecodeCase{"cut_after_the_marker", block(1, M, {'a', M}), "<broken>"},
        DecodeCase{"cut_before_the_length_byte", block(1, M, {'a', M, 44}), "<broken>"},
        DecodeCase{"cut_in_the_distance", block(1, M, {'a', M, 1, 0}), "<broken>"},
        DecodeCase{"decoded_size_differs_from_data_size", block(3, M, {'a', 'b', 'c'}), "<broken>", 4},
        DecodeCase{"decoded_size_beyond_what_the_codes_can_give", block(100000, M, {'a', M, 3}), "<broken>"},
        DecodeCase{"block_size_beyond_the_bytes",
                   [] {
                       // Block size 11 claims one byte more than the 10 the block holds.
                       Bytes b = block(1, M, {'a'});
                       put32(b, 4, 11);
                       return b;
                   }(),
                   "<broken>"},
        DecodeCase{"block_size_below_its_header",
                   [] {
                       // Block size 8 is below its own 9-byte header; the next case is too short
                       // to hold a header at all.
                       Bytes b = block(0, M, {});
                       put32(b, 4, 8);
                       return b;
                   }(),
                   "<broken>"},
        DecodeCase{"shorter_than_a_header", Bytes{0, 0, 0, 0, 9, 0, 0, 0}, "<broken>"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- archives made by hand ------------------------------------------------------------

// root: folder "gra" (record 1), "Title.png"; gra: "a.txt", folder "sub"
// (record 2); sub: "deep.txt". Everything stored.
RawArchive small_tree(uint16_t version, const ArchiveKey& key) {
    RawArchive a;
    a.version = version;
    a.key = key;
    a.data = "TITLEaaaDEEP";
    a.entries = {folder("gra", 1), stored("Title.png", 0, 5), stored("a.txt", 5, 3), folder("sub", 2),
                 stored("deep.txt", 8, 4)};
    // The root lists entries 0 and 1, gra (record 1, parent 0) entries 2 and 3, sub (record 2,
    // parent 16) entry 4; the data holds TITLE at 0, aaa at 5, DEEP at 8.
    a.directories = {RawDirectory{kArchiveNone, 2, 0}, RawDirectory{0, 2, 2}, RawDirectory{16, 1, 4}};
    return a;
}

struct TreeCase {
    uint16_t version;
    bool scrambled;
};

class ArchiveTrees : public ::testing::TestWithParam<TreeCase> {};

// Names match without regard to case, "." is skipped, ".." goes to the parent, and a leading or
// doubled separator returns to the root.
TEST_P(ArchiveTrees, PathsFindTheirFiles) {
    const TreeCase& c = GetParam();
    const Bytes file = build(small_tree(c.version, c.scrambled ? default_archive_key() : fixed_archive_key()));
    const std::pair<const char*, const char*> cases[] = {
        {"Title.png", "TITLE"},
        {"TITLE.PNG", "TITLE"},
        {"gra\\a.txt", "aaa"},
        {"GRA/A.TXT", "aaa"},
        {"gra\\sub\\deep.txt", "DEEP"},
        {".\\gra\\.\\a.txt", "aaa"},
        {"gra\\sub\\..\\a.txt", "aaa"},
        {"gra\\sub\\..\\..\\title.png", "TITLE"},
        {"\\title.png", "TITLE"},
        {"gra\\sub\\\\Title.png", "TITLE"},  // a lone separator goes back to the root
        {"..\\title.png", "<missing>"},      // no parent above the root
        {"gra", "<missing>"},                // a folder is no file
        {"Title.png\\x", "<missing>"},       // nor a file a folder
        {"a.txt", "<missing>"},
        {"gra\\deep.txt", "<missing>"},
        {"", "<missing>"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(read_path(file, path), expected) << path;
}

// Versions 0 to 3 are read scrambled with the default key, and versions 1 and 2 under the fixed
// key as well.
INSTANTIATE_TEST_SUITE_P(Archive, ArchiveTrees,
                         ::testing::Values(TreeCase{0, true}, TreeCase{1, true}, TreeCase{2, true}, TreeCase{3, true},
                                           TreeCase{1, false}, TreeCase{2, false}),
                         [](const auto& info) {
                             return "version" + std::to_string(info.param.version) +
                                    (info.param.scrambled ? "_scrambled" : "_fixed_key");
                         });

TEST(ArchiveOpening, TakesTheFixedKeyOnlyWhenTheFirstDoesNotFit) {
    const Bytes plain = build(small_tree(2, fixed_archive_key()));
    ArchiveIndex index;
    ASSERT_TRUE(open_archive_in_memory(plain.data(), plain.size(), default_archive_key(), index));
    // The default key does not fit, so the opener retries with the fixed key and records it in
    // index.key.
    EXPECT_EQ(index.key, fixed_archive_key());

    const Bytes other = build(small_tree(2, make_archive_key("other")));
    // An archive under any other key opens only with that key.
    EXPECT_FALSE(open_archive_in_memory(other.data(), other.size(), default_archive_key(), index));
    ASSERT_TRUE(open_archive_in_memory(other.data(), other.size(), make_archive_key("other"), index));
    EXPECT_EQ(read_path(other, "gra\\a.txt", make_archive_key("other")), "aaa");
}

TEST(ArchiveOpening, RefusesHeadersThatDoNotCheckOut) {
    const Bytes good = build(small_tree(2, fixed_archive_key()));
    struct Change {
        const char* label;
        size_t at;
        uint32_t value;
        int width;
    };
    // Each change goes into a copy of a good archive: a wrong magic, version 4, a table size past
    // the file's end, a table offset that overflows 32 bits once the table size is added, and file
    // and directory table offsets with no room inside the block.
    const Change changes[] = {
        {"magic", 0, 0x5845, 2},
        {"version_4", 2, 4, 2},
        {"table_past_the_end", 4, 0x10000, 4},
        {"table_offset_past_the_end", 12, 0xFFFFFFF0u, 4},
        {"file_table_outside_the_block", 16, 0x10000, 4},
        {"no_room_for_the_root", 20, 0xFFFFFFFFu, 4},
    };
    ArchiveIndex index;
    ASSERT_TRUE(open_archive_in_memory(good.data(), good.size(), default_archive_key(), index));
    for (const Change& c : changes) {
        Bytes bad = good;
        if (c.width == 2)
            put16(bad, c.at, c.value);
        else
            put32(bad, c.at, c.value);
        EXPECT_FALSE(open_archive_in_memory(bad.data(), bad.size(), default_archive_key(), index)) << c.label;
    }
    // 23 bytes is one short of the 24-byte header.
    EXPECT_FALSE(open_archive_in_memory(good.data(), 23, default_archive_key(), index));
    Bytes cut = good;
    cut.pop_back();  // the table block runs past the end
    EXPECT_FALSE(open_archive_in_memory(cut.data(), cut.size(), default_archive_key(), index));
}

TEST(ArchiveLookup, TakesTheFirstMatchInTableOrderAndTellsFoldersFromFiles) {
    RawArchive a;
    a.data = "123";
    a.entries = {stored("same", 0, 1), stored("SAME", 1, 1), folder("Same", 1), stored("x", 2, 1)};
    a.directories = {RawDirectory{kArchiveNone, 3, 0}, RawDirectory{0, 1, 3}};
    const Bytes file = build(a);
    // "Same" first matches the file "same" and reads "1"; in "same\x" the first part must be a
    // folder, so the files are passed over for folder "Same", whose record lists x.
    EXPECT_EQ(read_path(file, "Same"), "1");
    EXPECT_EQ(read_path(file, "same\\x"), "3");
}

TEST(ArchiveLookup, FindsShiftJisNamesAsTheyStand) {
    RawArchive a;
    a.data = "ab";
    // 0x83 0x61 and 0x83 0x41 are two different characters
    a.entries = {stored("\x83\x61.txt", 0, 1), stored("\x83\x41.txt", 1, 1)};
    a.directories = {RawDirectory{kArchiveNone, 2, 0}};
    const Bytes file = build(a);
    // The second bytes 0x61 and 0x41 are not folded, so each name finds only its own file, while
    // ".TXT" is folded.
    EXPECT_EQ(read_path(file, "\x83\x61.TXT"), "a");
    EXPECT_EQ(read_path(file, "\x83\x41.txt"), "b");
}

TEST(ArchiveMembers, StoredReadsStopAtTheirSize) {
    RawArchive a;
    a.data = "abcdefgh";
    // Offsets count from the data start: "one" at 2 reads "cde", a size of 0 reads empty, and 5 +
    // 1000 runs past the file.
    a.entries = {stored("one", 2, 3), stored("none", 7, 0), stored("past_the_end", 5, 1000)};
    a.directories = {RawDirectory{kArchiveNone, 3, 0}};
    const Bytes file = build(a);
    EXPECT_EQ(read_path(file, "one"), "cde");
    EXPECT_EQ(read_path(file, "none"), "");
    // the member would run past the end of the file
    EXPECT_EQ(read_path(file, "past_the_end"), "<broken>");
}

TEST(ArchiveMembers, CompressedAndStoredSideBySideInVersion2) {
    RawArchive a;
    const Bytes good = block(12, M, {'q', M, 56, 0});  // e = 7 << 3: length 11, distance 1
    a.data = std::string(good.begin(), good.end()) + "plain";
    RawEntry c = stored("packed.bin", 0, 12);
    // Giving compressed_size makes the member compressed; its data_size of 12 must equal the
    // block's decoded size.
    c.compressed_size = static_cast<uint32_t>(good.size());
    RawEntry wrong = c;
    wrong.name = "wrong_size.bin";
    // 13 differs from the 12 the block decodes to.
    wrong.data_size = 13;
    RawEntry cut = c;
    cut.name = "cut.bin";
    // 8 bytes do not hold even the 9-byte block header.
    cut.compressed_size = 8;
    a.entries = {c, stored("plain.txt", static_cast<uint32_t>(good.size()), 5), wrong, cut};
    a.directories = {RawDirectory{kArchiveNone, 4, 0}};
    const Bytes file = build(a);
    EXPECT_EQ(read_path(file, "packed.bin"), std::string(12, 'q'));
    EXPECT_EQ(read_path(file, "plain.txt"), "plain");
    EXPECT_EQ(read_path(file, "wrong_size.bin"), "<broken>");
    EXPECT_EQ(read_path(file, "cut.bin"), "<broken>");
}

TEST(ArchiveLookup, SurvivesRecordsOutOfRange) {
    RawArchive a;
    a.data = "okok";
    RawEntry bad_name = stored("ok", 2, 2);  // data of its own: shared data would be refused
    bad_name.name_offset_override = 0xFFFFFFF0u;
    // Record 0x10000 lies outside the directory table, so this folder leads nowhere.
    RawEntry bad_folder = folder("far", 0x10000);
    RawEntry loop = folder("loop", 0);  // its record is the root's
    a.entries = {bad_name, bad_folder, loop, stored("ok", 0, 2), folder("many", 1)};
    // "many" claims four billion entries starting at the first
    a.directories = {RawDirectory{kArchiveNone, 5, 0}, RawDirectory{0xFFFF0000u, 0xFFFFFFFFu, 0}};
    const Bytes file = build(a);
    EXPECT_EQ(read_path(file, "ok"), "ok");  // the entry with the broken name is passed over
    EXPECT_EQ(read_path(file, "far\\ok"), "<missing>");
    // Each "loop" lands back on the root, so any number of them still finds "ok".
    EXPECT_EQ(read_path(file, "loop\\loop\\loop\\ok"), "ok");
    // The claimed count is held to the entries that exist, so "ok" is found and a name that is
    // absent ends the search as missing.
    EXPECT_EQ(read_path(file, "many\\ok"), "ok");
    EXPECT_EQ(read_path(file, "many\\nothing"), "<missing>");
    EXPECT_EQ(read_path(file, "many\\..\\ok"), "<missing>");  // its parent is out of range
}

}  // namespace
