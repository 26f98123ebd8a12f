// The packed data archive as bytes: keys, header, tables, lookup, decoding.
#include "platform/archive_format.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Little-endian readers and writers; every caller checks the bounds before calling.
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t get64(const uint8_t* p) {
    return static_cast<uint64_t>(get32(p)) | (static_cast<uint64_t>(get32(p + 4)) << 32);
}

void put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// True when [offset, offset + size) lies inside a buffer of `limit` bytes.
bool fits(uint64_t offset, uint64_t size, uint64_t limit) { return offset <= limit && size <= limit - offset; }

// Beyond magic and version, each offset must lie inside what it indexes: the table block inside
// the file, the file table start within the block (equal to its size allowed), and one whole
// directory record at dir_table_offset inside the block. fits compares by subtraction, so offset +
// size is never computed and cannot wrap.
bool header_checks_out(const ArchiveHeader& h, uint64_t file_size) {
    if (h.magic != kArchiveMagic || h.version > kMaxArchiveVersion) return false;
    if (file_size < kArchiveHeaderBytes) return false;
    if (h.table_size > kMaxArchiveTableBytes) return false;
    if (!fits(h.table_offset, h.table_size, file_size)) return false;
    if (h.file_table_offset > h.table_size) return false;
    return fits(h.dir_table_offset, kArchiveDirectoryBytes, h.table_size);
}

// The first entry of `dir`, in table order, whose name matches and whose
// directory bit is `want_directory`.
bool find_in_directory(const ArchiveIndex& index, const ArchiveDirectory& dir, std::string_view name,
                       bool want_directory, ArchiveEntry& out) {
    // Names are compared by their stored form: word count, then the 16-bit byte sum, then the
    // padded bytes, so most other names are dropped after four bytes. ASCII letter case is ignored
    // because both sides are uppercased. An unreadable entry ends the search with false, while a
    // name record outside the table only skips that entry.
    ArchiveSearchName query;
    if (!make_archive_search_name(name, query)) return false;
    const std::vector<uint8_t>& t = index.table;
    const size_t entry_bytes = archive_entry_bytes(index.header.version);
    // first_entry and the entry offsets are relative to the file table start; read_archive_entry
    // adds file_table_offset itself.
    for (uint64_t k = 0; k < dir.entry_count; ++k) {
        ArchiveEntry e;
        if (!read_archive_entry(index, dir.first_entry + k * entry_bytes, e)) return false;
        if (e.is_directory() != want_directory) continue;
        const uint64_t at = e.name_offset;
        if (!fits(at, 4, t.size())) continue;
        if (get16(&t[at]) != query.word_count || get16(&t[at + 2]) != query.parity) continue;
        if (!fits(at + 4, query.form.size(), t.size())) continue;
        if (std::memcmp(&t[at + 4], query.form.data(), query.form.size()) != 0) continue;
        out = e;
        return true;
    }
    return false;
}

}  // namespace

// ---- keys -------------------------------------------------------------------------

ArchiveKey make_archive_key(std::string_view key_string) {
    // The key string is repeated to fill all kArchiveKeyBytes, and each byte is XORed with a value
    // that grows by 0x11 per position, taken mod 256. A string longer than the key has its tail
    // ignored. An empty string returns the default-constructed key.
    ArchiveKey key{};
    if (key_string.empty()) return key;
    for (size_t i = 0; i < kArchiveKeyBytes; ++i) {
        const auto s = static_cast<uint8_t>(key_string[i % key_string.size()]);
        key[i] = static_cast<uint8_t>(s ^ ((0x5A + 0x11 * i) & 0xFF));
    }
    return key;
}

ArchiveKey default_archive_key() { return make_archive_key(kDefaultArchiveKeyString); }

// The fallback key that open_archive_header tries when the given key does not produce the magic.
ArchiveKey fixed_archive_key() { return ArchiveKey{}; }

// XOR with the key, aligned to absolute file offsets: the byte at file offset x uses key[x % 12].
// Any piece of the file can therefore be descrambled alone given its offset, and applying the
// function twice restores the bytes. For example, a table at offset 30 starts at key[6].
void scramble_archive_bytes(uint8_t* bytes, size_t count, uint64_t file_offset, const ArchiveKey& key) {
    size_t k = static_cast<size_t>(file_offset % kArchiveKeyBytes);
    // Twenty-four bytes (two turns of the key) at a time, as three words of
    // the key repeated from where it stands; the key is where it was after them.
    static_assert(kArchiveKeyBytes == 12);
    // Forty-eight bytes of repeated key let a 24-byte window start at any k up to 11 (11 + 24 = 35
    // fits). Copying through memcpy avoids unaligned word loads.
    uint8_t repeated[48];
    for (size_t j = 0; j < sizeof repeated; ++j) repeated[j] = key[j % kArchiveKeyBytes];
    uint64_t mask[3];
    std::memcpy(mask, repeated + k, sizeof mask);
    size_t i = 0;
    for (; i + sizeof mask <= count; i += sizeof mask) {
        uint64_t words[3];
        std::memcpy(words, bytes + i, sizeof words);
        for (int w = 0; w < 3; ++w) words[w] ^= mask[w];
        std::memcpy(bytes + i, words, sizeof words);
    }
    // The last count % 24 bytes continue byte by byte from the same k.
    for (; i < count; ++i) {
        bytes[i] ^= key[k];
        if (++k == kArchiveKeyBytes) k = 0;
    }
}

// ---- layout -----------------------------------------------------------------------

size_t archive_entry_bytes(uint16_t version) { return version >= 2 ? 44 : 40; }

// Fields sit at fixed offsets 0 to 23, little-endian, and any header bytes after them stay zero.
// This is the inverse of decode_archive_header.
std::array<uint8_t, kArchiveHeaderBytes> encode_archive_header(const ArchiveHeader& h) {
    std::array<uint8_t, kArchiveHeaderBytes> b{};
    put16(&b[0], h.magic);
    put16(&b[2], h.version);
    put32(&b[4], h.table_size);
    put32(&b[8], h.data_start);
    put32(&b[12], h.table_offset);
    put32(&b[16], h.file_table_offset);
    put32(&b[20], h.dir_table_offset);
    return b;
}

// Expects header bytes that are already descrambled, with kArchiveHeaderBytes available.
ArchiveHeader decode_archive_header(const uint8_t* b) {
    ArchiveHeader h;
    h.magic = get16(b);
    h.version = get16(b + 2);
    h.table_size = get32(b + 4);
    h.data_start = get32(b + 8);
    h.table_offset = get32(b + 12);
    h.file_table_offset = get32(b + 16);
    h.dir_table_offset = get32(b + 20);
    return h;
}

// ---- names --------------------------------------------------------------------------

bool is_sjis_lead_byte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Builds the form names are stored under: the name with ASCII letters uppercased (second bytes of
// Shift-JIS pairs kept as they are), zero-padded to whole 4-byte words with at least one zero
// byte. For example, "a.png" gives (5 + 4) / 4 = 2 words, form "A.PNG" plus three zeros, and
// parity 340. A 4-byte name also takes 2 words.
bool make_archive_search_name(std::string_view name, ArchiveSearchName& out) {
    const size_t word_count = (name.size() + 4) / 4;
    // More words than this would not fit the 16-bit count field.
    if (word_count > 0xFFFF) return false;
    out.form.assign(word_count * 4, 0);
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<uint8_t>(name[i]);
        if (is_sjis_lead_byte(c) && i + 1 < name.size()) {
            out.form[i] = c;
            out.form[i + 1] = static_cast<uint8_t>(name[i + 1]);
            ++i;
        } else {
            out.form[i] = (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c;
        }
    }
    uint32_t sum = 0;
    for (uint8_t b : out.form) sum += b;
    out.word_count = static_cast<uint16_t>(word_count);
    out.parity = static_cast<uint16_t>(sum);
    return true;
}

// Splits on '\\' and '/', never on the second byte of a Shift-JIS pair. Empty parts are kept:
// "a//b" gives "a", "", "b", and a trailing separator gives a final empty part.
std::vector<std::string_view> split_archive_path(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<uint8_t>(path[i]);
        if (is_sjis_lead_byte(c) && i + 1 < path.size()) {
            ++i;  // its second byte may be 0x5C and is no separator
        } else if (c == '\\' || c == '/') {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(path.substr(start));
    return parts;
}

// ---- an opened archive --------------------------------------------------------------

bool open_archive_header(const uint8_t* first_bytes, size_t available, uint64_t file_size, const ArchiveKey& key,
                         ArchiveIndex& index) {
    // `key` is tried first and, only if the magic does not come out, the fixed key. Only the magic
    // picks the key; the full checks then run once on the chosen header. The key that produced the
    // magic is stored for the table and members.
    if (!first_bytes || available < kArchiveHeaderBytes) return false;
    std::array<uint8_t, kArchiveHeaderBytes> raw;
    std::memcpy(raw.data(), first_bytes, raw.size());
    ArchiveKey used = key;
    scramble_archive_bytes(raw.data(), raw.size(), 0, used);
    ArchiveHeader header = decode_archive_header(raw.data());
    if (header.magic != kArchiveMagic) {
        // The raw bytes are copied again because the first attempt descrambled `raw` in place.
        std::memcpy(raw.data(), first_bytes, raw.size());
        used = fixed_archive_key();
        scramble_archive_bytes(raw.data(), raw.size(), 0, used);
        header = decode_archive_header(raw.data());
    }
    if (!header_checks_out(header, file_size)) return false;
    index.header = header;
    index.key = used;
    index.file_size = file_size;
    index.table.clear();
    return true;
}

// The table is descrambled at table_offset so the key position matches the file, and its size must
// equal the header's table_size exactly.
bool load_archive_table(ArchiveIndex& index, std::vector<uint8_t> scrambled_table) {
    if (scrambled_table.size() != index.header.table_size) return false;
    scramble_archive_bytes(scrambled_table.data(), scrambled_table.size(), index.header.table_offset, index.key);
    index.table = std::move(scrambled_table);
    return true;
}

// The buffer size stands in as the file size, so header_checks_out has already placed the table
// inside the buffer before the pointer arithmetic. The vetting reader refuses any span outside the
// buffer. Vetting only marks entries, so the result is true either way.
bool open_archive_in_memory(const uint8_t* file, size_t size, const ArchiveKey& key, ArchiveIndex& index) {
    if (!open_archive_header(file, size, size, key, index)) return false;
    const uint8_t* table = file + index.header.table_offset;
    if (!load_archive_table(index, std::vector<uint8_t>(table, table + index.header.table_size))) return false;
    vet_archive_entries(index, [&](uint64_t offset, uint8_t* out, size_t count) {
        if (!fits(offset, count, size)) return false;
        std::memcpy(out, file + offset, count);
        return true;
    });
    return true;
}

const char* entry_refusal_text(EntryRefusal refusal) {
    switch (refusal) {
        case EntryRefusal::none:
            return "usable";
        case EntryRefusal::outside_table:
            return "the entry is not one of the archive's file table";
        case EntryRefusal::span:
            return "its data lies beyond the end of the archive or is too large";
        case EntryRefusal::block_header:
            return "its sizes disagree with its compressed block's own header";
        case EntryRefusal::shared:
            return "its data overlaps another entry's or is shared with it";
        case EntryRefusal::over_budget:
            return "over the memory budget (it decodes to more than an archive member may)";
    }
    return "refused";
}

// Walks the file table from its start up to the directory table (or to the end of the block when
// the directory table does not lie after it). A refusal is recorded for each entry by its offset,
// with directories recorded as usable. Files are refused, in order, for a span outside the file, a
// decoded size over member_budget, or a compressed block header that disagrees.
void vet_archive_entries(ArchiveIndex& index, const ArchiveByteReader& read) {
    index.entries.clear();
    index.vetted = true;
    const size_t entry_bytes = archive_entry_bytes(index.header.version);
    const uint64_t first = index.header.file_table_offset;
    const uint64_t end = index.header.dir_table_offset > first ? index.header.dir_table_offset : index.table.size();
    struct Span {
        uint64_t start, end;
        uint32_t entry;
    };
    std::vector<Span> spans;
    // The bound adds `first` because read_archive_entry takes offsets relative to the file table
    // start.
    for (uint64_t offset = 0; first + offset + entry_bytes <= end; offset += entry_bytes) {
        ArchiveEntry e;
        if (!read_archive_entry(index, offset, e)) break;
        EntryRefusal& refusal = index.entries[e.entry_offset];
        refusal = EntryRefusal::none;
        if (e.is_directory()) continue;
        uint64_t at = 0, size = 0;
        if (!archive_member_span(index, e, at, size)) {
            refusal = EntryRefusal::span;
            continue;
        }
        if (e.data_size > index.member_budget) {
            refusal = EntryRefusal::over_budget;
            continue;
        }
        if (index.header.version >= 2 && e.is_compressed()) {
            uint8_t head[kCompressedBlockHeaderBytes];
            if (!read(at, head, sizeof head)) {
                refusal = EntryRefusal::span;
                continue;
            }
            // Only the block header is descrambled here, at its own file offset, so the key lines
            // up as it will when the whole member is extracted.
            scramble_archive_bytes(head, sizeof head, at, index.key);
            const uint64_t decoded = get32(head);
            const uint64_t block = get32(head + 4);
            // These are the limits decode_compressed_block applies, checked here so a bad member
            // is refused with a reason before any read of it. For example, a block of header size
            // + 10 may decode to at most 10 * kMaxDecodedBytesPerCodedByte bytes.
            if (decoded != e.data_size || block < kCompressedBlockHeaderBytes || block > size ||
                decoded > (block - kCompressedBlockHeaderBytes) * kMaxDecodedBytesPerCodedByte) {
                refusal = EntryRefusal::block_header;
                continue;
            }
        }
        // Empty spans cannot overlap anything and are left out.
        if (size > 0) spans.push_back({at, at + size, e.entry_offset});
    }
    // overlapping or shared data: every entry concerned is refused
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.start != b.start ? a.start < b.start : a.end < b.end; });
    uint64_t reach = 0;      // the farthest end among the spans so far
    size_t reach_owner = 0;  // the span that reaches it
    // Sorted by start and then end, a span overlaps an earlier one exactly when it starts before
    // the farthest end so far. For spans [0,10), [5,8) and [9,12): [5,8) and [0,10) are marked
    // shared, then [9,12) is marked with [0,10), and [9,12) becomes the new reach owner at 12.
    for (size_t i = 0; i < spans.size(); ++i) {
        if (i > 0 && spans[i].start < reach) {
            index.entries[spans[i].entry] = EntryRefusal::shared;
            index.entries[spans[reach_owner].entry] = EntryRefusal::shared;
        }
        if (i == 0 || spans[i].end > reach) {
            reach = spans[i].end;
            reach_owner = i;
        }
    }
}

// Before vetting, every entry counts as usable. After it, an entry_offset the walk never reached
// is outside_table.
EntryRefusal archive_entry_refusal(const ArchiveIndex& index, const ArchiveEntry& entry) {
    if (!index.vetted) return EntryRefusal::none;
    const auto found = index.entries.find(entry.entry_offset);
    return found == index.entries.end() ? EntryRefusal::outside_table : found->second;
}

// entry_offset is relative to file_table_offset, and it must fit in 32 bits to be stored in the
// entry. The compressed size exists only from version 2 on; older entries get kArchiveNone.
bool read_archive_entry(const ArchiveIndex& index, uint64_t entry_offset, ArchiveEntry& out) {
    const std::vector<uint8_t>& t = index.table;
    const size_t entry_bytes = archive_entry_bytes(index.header.version);
    const uint64_t at = index.header.file_table_offset + entry_offset;
    if (entry_offset > 0xFFFFFFFFu || !fits(at, entry_bytes, t.size())) return false;
    const uint8_t* p = &t[at];
    out = ArchiveEntry{};
    out.entry_offset = static_cast<uint32_t>(entry_offset);
    out.name_offset = get32(p);
    out.attributes = get32(p + 4);
    out.creation_time = get64(p + 8);
    out.last_write_time = get64(p + 24);
    out.data_offset = get32(p + 32);
    out.data_size = get32(p + 36);
    out.compressed_size = index.header.version >= 2 ? get32(p + 40) : kArchiveNone;
    return true;
}

// A record is read at dir_table_offset + record_offset. Record 0 is where find_archive_file
// starts, as the root.
bool read_archive_directory(const ArchiveIndex& index, uint64_t record_offset, ArchiveDirectory& out) {
    const std::vector<uint8_t>& t = index.table;
    const uint64_t at = index.header.dir_table_offset + record_offset;
    if (record_offset > 0xFFFFFFFFu || !fits(at, kArchiveDirectoryBytes, t.size())) return false;
    const uint8_t* p = &t[at];
    out.record_offset = static_cast<uint32_t>(record_offset);
    out.own_entry = get32(p);
    out.parent = get32(p + 4);
    out.entry_count = get32(p + 8);
    out.first_entry = get32(p + 12);
    return true;
}

// Stops at the first entry outside the table, so a count that is too large yields only the
// readable prefix.
std::vector<ArchiveEntry> archive_directory_entries(const ArchiveIndex& index, const ArchiveDirectory& dir) {
    std::vector<ArchiveEntry> entries;
    const size_t entry_bytes = archive_entry_bytes(index.header.version);
    for (uint64_t k = 0; k < dir.entry_count; ++k) {
        ArchiveEntry e;
        if (!read_archive_entry(index, dir.first_entry + k * entry_bytes, e)) break;
        entries.push_back(e);
    }
    return entries;
}

// The display name follows the search form: skip the 4-byte count and parity plus word_count * 4
// bytes, then read up to the first zero byte or the end of the table. A bad name offset gives an
// empty string.
std::string archive_entry_name(const ArchiveIndex& index, const ArchiveEntry& entry) {
    const std::vector<uint8_t>& t = index.table;
    const uint64_t at = entry.name_offset;
    if (!fits(at, 4, t.size())) return {};
    const uint64_t name_at = at + 4 + uint64_t{get16(&t[at])} * 4;
    if (name_at > t.size()) return {};
    const auto begin = t.begin() + static_cast<std::ptrdiff_t>(name_at);
    return std::string(begin, std::find(begin, t.end(), uint8_t{0}));
}

// Returns the name only when its stored record is self-consistent: a nonzero word count inside the
// table, a parity that matches the byte sum, and a form that is exactly what
// make_archive_search_name builds from the text before the first zero. Otherwise the result is
// empty. For example, "A.PNG", a zero, then "X" fails the memcmp, as does any lowercase letter.
std::string archive_entry_search_name(const ArchiveIndex& index, const ArchiveEntry& entry) {
    const std::vector<uint8_t>& t = index.table;
    const uint64_t at = entry.name_offset;
    if (!fits(at, 4, t.size())) return {};
    const uint64_t words = get16(&t[at]);
    if (words == 0 || !fits(at + 4, words * 4, t.size())) return {};
    const uint8_t* form = &t[at + 4];
    uint32_t sum = 0;
    for (uint64_t i = 0; i < words * 4; ++i) sum += form[i];
    if (static_cast<uint16_t>(sum) != get16(&t[at + 2])) return {};
    const std::string name(form, std::find(form, form + words * 4, uint8_t{0}));
    // a query of this name has exactly this form: the same word count, zero padded
    ArchiveSearchName query;
    if (!make_archive_search_name(name, query) || query.word_count != words ||
        std::memcmp(query.form.data(), form, query.form.size()) != 0) {
        return {};
    }
    return name;
}

// Starts from directory record 0. A '.' part stays put, an empty part (leading or doubled
// separator) returns to record 0, and '..' follows the parent link. Any other part must be a
// directory entry whose data_offset is the next record. The last part must be a file entry:
// "gra/title.png" finds directory "GRA", then file "TITLE.PNG" in it.
bool find_archive_file(const ArchiveIndex& index, std::string_view path, ArchiveEntry& out) {
    const std::vector<std::string_view> parts = split_archive_path(path);
    ArchiveDirectory dir;
    if (!read_archive_directory(index, 0, dir)) return false;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string_view part = parts[i];
        uint64_t next = 0;
        if (part == ".") {
            continue;
        } else if (part.empty()) {
            next = 0;
        } else if (part == "..") {
            if (dir.parent == kArchiveNone) return false;
            next = dir.parent;
        } else {
            ArchiveEntry sub;
            if (!find_in_directory(index, dir, part, true, sub)) return false;
            next = sub.data_offset;
        }
        if (!read_archive_directory(index, next, dir)) return false;
    }
    return find_in_directory(index, dir, parts.back(), false, out);
}

// ---- members --------------------------------------------------------------------------

bool archive_member_span(const ArchiveIndex& index, const ArchiveEntry& entry, uint64_t& file_offset, uint64_t& size) {
    // The member's bytes lie at data_start + data_offset. Their size is compressed_size for a
    // compressed version-2 entry and data_size otherwise. Once the index is vetted, only entries
    // marked usable pass.
    if (entry.is_directory()) return false;
    if (index.vetted) {
        const auto found = index.entries.find(entry.entry_offset);
        if (found == index.entries.end() || found->second != EntryRefusal::none) return false;
    }
    const bool compressed = index.header.version >= 2 && entry.is_compressed();
    const uint64_t bytes = compressed ? entry.compressed_size : entry.data_size;
    // data_size is capped even for compressed entries, so a decoded member also stays within
    // kMaxArchiveMemberBytes.
    if (entry.data_size > kMaxArchiveMemberBytes) return false;
    if (compressed && bytes < kCompressedBlockHeaderBytes) return false;
    // data_start is widened first so the sum of two 32-bit values cannot wrap.
    const uint64_t at = uint64_t{index.header.data_start} + entry.data_offset;
    if (!fits(at, bytes, index.file_size)) return false;
    file_offset = at;
    size = bytes;
    return true;
}

// The span is recomputed so the descrambling offset is the member's own, and bytes of any other
// length are rejected. A stored member is returned as descrambled; a compressed one must decode to
// exactly data_size.
bool extract_archive_member(const ArchiveIndex& index, const ArchiveEntry& entry, std::vector<uint8_t> span_bytes,
                            std::vector<uint8_t>& out) {
    uint64_t at = 0, size = 0;
    if (!archive_member_span(index, entry, at, size) || span_bytes.size() != size) return false;
    scramble_archive_bytes(span_bytes.data(), span_bytes.size(), at, index.key);
    if (index.header.version < 2 || !entry.is_compressed()) {
        out = std::move(span_bytes);
        return true;
    }
    return decode_compressed_block(span_bytes.data(), span_bytes.size(), entry.data_size, out);
}

bool read_archive_member_in_memory(const ArchiveIndex& index, const uint8_t* file, size_t size,
                                   const ArchiveEntry& entry, std::vector<uint8_t>& out) {
    uint64_t at = 0, bytes = 0;
    // The span is checked against the buffer as well as against index.file_size before the pointer
    // arithmetic.
    if (!archive_member_span(index, entry, at, bytes) || !fits(at, bytes, size)) return false;
    return extract_archive_member(index, entry, std::vector<uint8_t>(file + at, file + at + bytes), out);
}

// Header: decoded size at +0, block size at +4, marker byte at +8. Coded bytes run from
// kCompressedBlockHeaderBytes to block_size, and anything after block_size is ignored. The output
// is allocated once at decoded_size, every write is bounded by it, and the result must fill it
// exactly.
bool decode_compressed_block(const uint8_t* block, size_t size, uint64_t expected_size, std::vector<uint8_t>& out) {
    if (!block || size < kCompressedBlockHeaderBytes) return false;
    const uint64_t decoded_size = get32(block);
    const uint64_t block_size = get32(block + 4);
    const uint8_t marker = block[8];
    if (decoded_size != expected_size) return false;
    if (block_size < kCompressedBlockHeaderBytes || block_size > size) return false;
    const uint64_t coded = block_size - kCompressedBlockHeaderBytes;
    // The ratio cap bounds the allocation by the size of the coded input.
    if (decoded_size > coded * kMaxDecodedBytesPerCodedByte || decoded_size > kMaxArchiveMemberBytes) return false;

    std::vector<uint8_t> result(static_cast<size_t>(decoded_size));
    const uint8_t* p = block + kCompressedBlockHeaderBytes;
    const uint8_t* const end = block + block_size;
    size_t o = 0;
    uint64_t previous_distance = 0;
    while (p < end) {
        if (*p != marker) {
            // Literal bytes up to the next marker, copied at once.
            const void* next = std::memchr(p, marker, static_cast<size_t>(end - p));
            const uint8_t* run_end = next ? static_cast<const uint8_t*>(next) : end;
            const size_t run = static_cast<size_t>(run_end - p);
            if (run > result.size() - o) return false;
            std::memcpy(&result[o], p, run);
            o += run;
            p = run_end;
            continue;
        }
        ++p;
        if (p == end) return false;
        const uint8_t c = *p++;
        // A marker followed by another marker is an escaped literal marker byte.
        if (c == marker) {
            if (o == result.size()) return false;
            result[o++] = marker;
            continue;
        }
        // The token skips the marker's own value. In e, bits 0-1 choose the distance form, bit 2
        // adds a length byte, and bits 3-7 give the low five length bits. For example, with marker
        // 0x10 and token 0x2A: e = 0x29, length 5 + 4 = 9, kind 1, and two distance bytes follow.
        const unsigned e = c > marker ? c - 1u : c;
        size_t length = e >> 3;
        if (e & 4) {
            if (p == end) return false;
            length |= static_cast<size_t>(*p++) << 5;
        }
        // Copies are at least four bytes long.
        length += 4;
        uint64_t distance = 0;
        const unsigned kind = e & 3;
        // Kind 3 has no field: it reuses the previous token's distance plus one. At the start
        // previous_distance is 0, giving 1.
        if (kind == 3) {
            distance = previous_distance + 1;
        } else {
            const size_t field_bytes = kind + 1;
            if (static_cast<size_t>(end - p) < field_bytes) return false;
            uint32_t value = 0;
            for (size_t k = 0; k < field_bytes; ++k) value |= static_cast<uint32_t>(p[k]) << (8 * k);
            p += field_bytes;
            // The +1 means distance is never 0; a field of 0 refers to the byte just written.
            distance = uint64_t{value} + 1;
        }
        // A copy may not reach before the start of the output or past decoded_size.
        if (distance > o || length > result.size() - o) return false;
        const size_t from = o - static_cast<size_t>(distance);
        // When the source ends before the destination starts, a single memcpy copies it.
        // Overlapping copies go byte by byte so a short distance repeats a pattern: distance 1
        // with length 5 writes the last byte five times.
        if (distance >= length) {
            std::memcpy(&result[o], &result[from], length);
        } else {
            for (size_t k = 0; k < length; ++k) result[o + k] = result[from + k];
        }
        o += length;
        previous_distance = distance;
    }
    // Coded bytes that run out before decoded_size is reached fail the block.
    if (o != result.size()) return false;
    out = std::move(result);
    return true;
}
