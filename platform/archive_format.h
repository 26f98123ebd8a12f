// The packed data archive (.kpz) as bytes: keys and scrambling, the header,
// the name, file and directory tables, lookup of a path inside an archive and
// the decoding of compressed members. Pure functions over byte buffers; the
// files themselves are opened by platform/archive_files.h. The writer in
// tools/kpz uses the same helpers, so writer and reader agree.
//
// Every number is little-endian; every byte of an archive file is stored
// XOR-ed with a 12-byte key at (file offset mod 12).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

// ---- keys -------------------------------------------------------------------------

constexpr size_t kArchiveKeyBytes = 12;
using ArchiveKey = std::array<uint8_t, kArchiveKeyBytes>;

// The key made from a key string S of n >= 1 bytes:
// K[i] = S[i mod n] XOR ((0x5A + 0x11 * i) mod 256). An empty string has no
// key of its own and gives the fixed key.
ArchiveKey make_archive_key(std::string_view key_string);

// The key string of the platform's default key.
constexpr std::string_view kDefaultArchiveKeyString = "Quillondra";

// The key every archive is tried with first (made from "Quillondra").
ArchiveKey default_archive_key();

// The second, fixed key: twelve zero bytes, so an unscrambled archive is
// accepted too.
ArchiveKey fixed_archive_key();

// XORs `count` bytes that sit at `file_offset` in the archive file with the
// key. Scrambling and descrambling are the same operation.
void scramble_archive_bytes(uint8_t* bytes, size_t count, uint64_t file_offset, const ArchiveKey& key);

// ---- layout -----------------------------------------------------------------------

constexpr uint16_t kArchiveMagic = 0x5844;
constexpr uint16_t kMaxArchiveVersion = 3;
constexpr size_t kArchiveHeaderBytes = 24;
constexpr size_t kArchiveDirectoryBytes = 16;
constexpr size_t kCompressedBlockHeaderBytes = 9;
constexpr uint32_t kArchiveDirectoryAttribute = 0x10;
// compressed_size of a member stored as it is; parent of the root directory
constexpr uint32_t kArchiveNone = 0xFFFFFFFFu;

// The largest table block and the largest member an archive may have.
constexpr uint64_t kMaxArchiveTableBytes = 256ull * 1024 * 1024;
constexpr uint64_t kMaxArchiveMemberBytes = 512ull * 1024 * 1024;

// A coded byte yields at most this many decoded bytes: the longest copy
// (8195 bytes) takes three coded bytes.
constexpr uint64_t kMaxDecodedBytesPerCodedByte = 2732;

// The longest copy a compressed block can express, and the farthest distance.
constexpr size_t kMaxCopyLength = 8195;
constexpr size_t kMaxCopyDistance = size_t{1} << 24;

// Size of a file entry: 40 bytes in versions 0 and 1, 44 from version 2 on.
size_t archive_entry_bytes(uint16_t version);

struct ArchiveHeader {
    uint16_t magic = kArchiveMagic;
    uint16_t version = 2;
    uint32_t table_size = 0;
    uint32_t data_start = 0;
    uint32_t table_offset = 0;
    uint32_t file_table_offset = 0;
    uint32_t dir_table_offset = 0;
};

// The 24 header bytes, unscrambled.
std::array<uint8_t, kArchiveHeaderBytes> encode_archive_header(const ArchiveHeader& header);
ArchiveHeader decode_archive_header(const uint8_t* bytes);

// ---- names --------------------------------------------------------------------------

bool is_sjis_lead_byte(uint8_t c);

// What a lookup compares: the search form (a to z made upper-case, the bytes
// of a Shift-JIS pair unchanged, zero-padded to word_count x 4 bytes, at least
// one zero), word_count = (n + 4) / 4 and parity = 16-bit sum of the form.
struct ArchiveSearchName {
    std::vector<uint8_t> form;
    uint16_t word_count = 0;
    uint16_t parity = 0;
};

// False when the name is too long for a 16-bit word count.
bool make_archive_search_name(std::string_view name, ArchiveSearchName& out);

// Splits a path at every backslash or slash that is not the second byte of a
// Shift-JIS pair. Empty components are kept ("\a" gives "" and "a").
std::vector<std::string_view> split_archive_path(std::string_view path);

// ---- an opened archive --------------------------------------------------------------

// The largest member an archive serves, decoded: a member that would decode
// past it is refused (over the memory budget) like a damaged one.
constexpr uint64_t kArchiveMemberBudget = 256ull * 1024 * 1024;

// Why a file entry of an opened archive is refused; the archive's other
// entries stay usable.
enum class EntryRefusal : uint8_t {
    none,
    outside_table,  // not one of the file table's own entries
    span,           // its bytes lie beyond the file, or it is larger than a member may be
    block_header,   // its compressed block's header disagrees with the entry (sizes)
    shared,         // its bytes overlap another entry's, or are the same bytes
    over_budget,    // it would decode past the member budget
};

// Words for the log and the tools: "its data overlaps another entry's".
const char* entry_refusal_text(EntryRefusal refusal);

// What stays in memory of an opened archive: its header, the key that opened
// it, the size of its file and its descrambled table block, and the entries
// found unfit when it was opened (by the entry's offset in the file table).
struct ArchiveIndex {
    ArchiveHeader header;
    ArchiveKey key{};
    uint64_t file_size = 0;
    std::vector<uint8_t> table;
    uint64_t member_budget = kArchiveMemberBudget;
    bool vetted = false;  // set by vet_archive_entries: from then on only vetted entries read
    std::unordered_map<uint32_t, EntryRefusal> entries;  // every file table entry, refused or not
};

// Opening, first step: descrambles the first 24 bytes of the file with `key`,
// or with the fixed key when the magic does not match, and checks the header
// against the file: magic, version 0 to 3, the table block inside the file and
// no larger than kMaxArchiveTableBytes, the file and directory tables inside
// the block, room for the root directory record. Fills `index` (all but the
// table) and returns true when the header checks out.
bool open_archive_header(const uint8_t* first_bytes, size_t available, uint64_t file_size, const ArchiveKey& key,
                         ArchiveIndex& index);

// Opening, second step: takes the table block as read from the file at
// table_offset (header.table_size bytes) and descrambles it.
bool load_archive_table(ArchiveIndex& index, std::vector<uint8_t> scrambled_table);

struct ArchiveEntry;

// Reads `count` raw (scrambled) bytes of the archive file at `offset`.
using ArchiveByteReader = std::function<bool(uint64_t offset, uint8_t* out, size_t count)>;

// Opening, third step: looks at every entry of the file table once (time in
// proportion to the table and the number of entries, never to what they
// decode to) and refuses the ones that cannot be served: bytes beyond the
// file, a compressed block whose own header disagrees with the entry (its
// decoded size, its length, more than its coded bytes can give), data that
// overlaps or is shared with another entry's (all of them are refused), a
// decoded size past the member budget. Reads the 9 header bytes of each
// compressed block through `read`.
void vet_archive_entries(ArchiveIndex& index, const ArchiveByteReader& read);

// Why an entry is refused (none for a usable one, and for every entry of an
// archive not vetted).
EntryRefusal archive_entry_refusal(const ArchiveIndex& index, const ArchiveEntry& entry);

// The three steps over a whole archive file held in memory.
bool open_archive_in_memory(const uint8_t* file, size_t size, const ArchiveKey& key, ArchiveIndex& index);

struct ArchiveEntry {
    uint32_t entry_offset = 0;  // in the file table
    uint32_t name_offset = 0;
    uint32_t attributes = 0;
    uint64_t creation_time = 0;
    uint64_t last_write_time = 0;
    uint32_t data_offset = 0;
    uint32_t data_size = 0;
    uint32_t compressed_size = kArchiveNone;  // versions 0 and 1: always none

    bool is_directory() const { return (attributes & kArchiveDirectoryAttribute) != 0; }
    bool is_compressed() const { return compressed_size != kArchiveNone; }
};

struct ArchiveDirectory {
    uint32_t record_offset = 0;  // in the directory table
    uint32_t own_entry = 0;
    uint32_t parent = kArchiveNone;
    uint32_t entry_count = 0;
    uint32_t first_entry = 0;
};

// The file entry at `entry_offset` in the file table; false when it does not
// lie wholly inside the table block.
bool read_archive_entry(const ArchiveIndex& index, uint64_t entry_offset, ArchiveEntry& out);

// The directory record at `record_offset` in the directory table (0 is the
// root); false when it does not lie wholly inside the table block.
bool read_archive_directory(const ArchiveIndex& index, uint64_t record_offset, ArchiveDirectory& out);

// The entries of a directory, in table order, up to the first that does not
// lie inside the table block.
std::vector<ArchiveEntry> archive_directory_entries(const ArchiveIndex& index, const ArchiveDirectory& dir);

// The name of an entry as written (for listing); empty when its name record
// is out of range. The name ends at its zero byte or at the end of the block.
std::string archive_entry_name(const ArchiveIndex& index, const ArchiveEntry& entry);

// The name a lookup finds an entry by: its name record's search form up to
// its first zero byte. Empty when the record is out of range, or when its
// count or sum does not agree with the form (no lookup ever finds it).
std::string archive_entry_search_name(const ArchiveIndex& index, const ArchiveEntry& entry);

// Finds the file `path` (relative to the archive; backslashes or slashes)
// from the root directory. For every component but the last: "." stays, an
// empty one (a lone separator) goes to the root, ".." to the parent (failing
// at the root), any other name enters the first directory entry of that name.
// The last component is looked up among the entries that are not directories.
// Names match without regard to the case of a to z. False when nothing
// matches or a record on the way is out of range.
bool find_archive_file(const ArchiveIndex& index, std::string_view path, ArchiveEntry& out);

// ---- members --------------------------------------------------------------------------

// Where the bytes of a file entry lie in the archive file: data_size bytes
// for a stored member, compressed_size bytes for a compressed one, at
// data_start + data_offset. False for a directory, for bytes beyond the end of
// the file, for a member larger than kMaxArchiveMemberBytes, for a
// compressed block too short for its own header, and for an entry refused
// when the archive was vetted.
bool archive_member_span(const ArchiveIndex& index, const ArchiveEntry& entry, uint64_t& file_offset, uint64_t& size);

// Turns the member's bytes, as read from the file at its span, into its
// contents: descrambles them and, for a compressed member, decodes them into
// data_size bytes. False for a broken member.
bool extract_archive_member(const ArchiveIndex& index, const ArchiveEntry& entry, std::vector<uint8_t> span_bytes,
                            std::vector<uint8_t>& out);

// Both over a whole archive file held in memory.
bool read_archive_member_in_memory(const ArchiveIndex& index, const uint8_t* file, size_t size,
                                   const ArchiveEntry& entry, std::vector<uint8_t>& out);

// Decodes a compressed block (its 9-byte header included, `size` bytes
// available). The block is broken, and false returned, when its decoded size
// is not `expected_size`, its block size is below 9 or beyond `size`, its
// decoded size exceeds what its coded bytes can give, a code is cut off, a
// copy reaches before the start of the output or past the decoded size, or the
// codes end before the decoded size is reached.
bool decode_compressed_block(const uint8_t* block, size_t size, uint64_t expected_size, std::vector<uint8_t>& out);
