// Writing packed data archives.
//
// Layout: the 24-byte header, the members' data one after the other
// (data_start = 24), then the table block: the name records, the file table
// (4-byte aligned) and the directory table. A folder's entries follow each
// other in the file table, sorted by name; folders are laid out breadth
// first, the root's directory record first.
#include "tools/kpz/archive_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tools/kpz/block_encoder.h"

namespace {

// Attribute word of a file entry; folder entries get kArchiveDirectoryAttribute instead.
constexpr uint32_t kFileAttribute = 0x20;

// Little-endian: put16 of 0x1234 stores 34 12, and put64 stores the low word first.
void put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}

void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

void put64(std::vector<uint8_t>& v, size_t at, uint64_t x) {
    put32(v, at, static_cast<uint32_t>(x));
    put32(v, at + 4, static_cast<uint32_t>(x >> 32));
}

// Writes scrambled bytes at `offset` (the end of what was written so far, or
// the header's place at 0).
bool sink_write(ArchiveSink& sink, uint64_t offset, std::vector<uint8_t> bytes, const ArchiveKey& key) {
    // Scrambling takes the target offset, so each block is written at the same offset it was
    // scrambled with. The zero placeholder and the real header are both scrambled with offset 0.
    scramble_archive_bytes(bytes.data(), bytes.size(), offset, key);
    if (sink.memory) {
        std::vector<uint8_t>& m = *sink.memory;
        // The vector only grows, so rewriting the header at 0 at the end leaves its size
        // unchanged.
        if (m.size() < offset + bytes.size()) m.resize(offset + bytes.size());
        std::copy(bytes.begin(), bytes.end(), m.begin() + static_cast<std::ptrdiff_t>(offset));
        return true;
    }
    // A file sink seeks before each write because the header is written twice: first as zeros,
    // last for real.
    if (!sink.file || ::fseeko(sink.file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), sink.file) == bytes.size();
}

bool load_file(const PackEntry& entry, const std::string& shown_path, std::vector<uint8_t>& bytes, std::string& error) {
    if (entry.source_path.empty()) {
        bytes = entry.data;
    } else {
        // Opened at the end so tellg gives the size, which is checked before any allocation; the
        // stream is then rewound to read.
        std::ifstream in(entry.source_path, std::ios::binary | std::ios::ate);
        if (!in) {
            error = entry.source_path + ": cannot be read";
            return false;
        }
        const std::streamoff size = in.tellg();
        if (size < 0 || static_cast<uint64_t>(size) > kMaxArchiveMemberBytes) {
            error = entry.source_path + ": larger than an archive member may be (512 MiB)";
            return false;
        }
        bytes.resize(static_cast<size_t>(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        if (!in) {
            error = entry.source_path + ": cannot be read";
            return false;
        }
    }
    // Bytes given in memory are checked here too; for a file this repeats the check above.
    if (bytes.size() > kMaxArchiveMemberBytes) {
        error = shown_path + ": larger than an archive member may be (512 MiB)";
        return false;
    }
    return true;
}

}  // namespace

// The checks run in this order, and the first one that applies is reported. A slash or backslash
// shows up as the name splitting into more than one part, as "a/b" does.
const char* pack_name_problem(const std::string& name) {
    if (name.empty()) return "an empty name";
    if (name.size() > kMaxPackNameBytes) return "a name longer than 1024 bytes";
    if (name == "." || name == "..") return "a name that means a folder step";
    if (name.find('\0') != std::string::npos) return "a name with a zero byte";
    if (split_archive_path(name).size() != 1) return "a name with a backslash or slash";
    return nullptr;
}

uint64_t file_time_from_unix(int64_t seconds, int64_t nanoseconds) {
    // Moves the POSIX epoch to 1601 and counts 100 ns units, so seconds 0 with nanoseconds 500
    // give 116444736000000000 + 5. Times before 1601 give 0.
    const int64_t since_1601 = seconds + 11644473600LL;
    if (since_1601 < 0) return 0;
    return static_cast<uint64_t>(since_1601) * 10000000u + static_cast<uint64_t>(nanoseconds / 100);
}

bool write_archive(const PackEntry& root, const PackOptions& options, ArchiveSink& sink, std::string& error) {
    constexpr uint16_t version = 2;
    const size_t entry_bytes = archive_entry_bytes(version);

    // Folders breadth first; each folder's entries together, sorted by name.
    struct Folder {
        const PackEntry* entry;
        std::string path;
        uint32_t parent;
        uint32_t own_entry;
        size_t first = 0, count = 0;
    };
    struct Item {
        const PackEntry* entry;
        std::string path;
        uint32_t record = 0;  // a folder's directory record
        uint32_t name_offset = 0, data_offset = 0, data_size = 0, compressed_size = kArchiveNone;
    };
    // Folder 0 is the root, so its directory record sits at offset 0. It has no parent and no
    // entry of its own (kArchiveNone).
    std::vector<Folder> folders{{&root, "", kArchiveNone, kArchiveNone}};
    std::vector<Item> items;
    // The loop runs over a vector it appends to, which gives breadth-first order. folders[f] is
    // indexed afresh each time because push_back may move the elements.
    for (size_t f = 0; f < folders.size(); ++f) {
        std::vector<const PackEntry*> children;
        for (const PackEntry& c : folders[f].entry->children) children.push_back(&c);
        // std::string comparison is bytewise, so "B" sorts before "a".
        std::sort(children.begin(), children.end(),
                  [](const PackEntry* a, const PackEntry* b) { return a->name < b->name; });
        folders[f].first = items.size();
        folders[f].count = children.size();
        for (const PackEntry* c : children) {
            const std::string path = folders[f].path.empty() ? c->name : folders[f].path + "/" + c->name;
            if (const char* problem = pack_name_problem(c->name)) {
                error = path + ": " + problem + " cannot be stored";
                return false;
            }
            Item item{c, path};
            if (c->directory) {
                // Records and entry references are byte offsets. The folder appended at index 2
                // gets record 2*kArchiveDirectoryBytes, and its own entry is this item's index
                // times entry_bytes.
                item.record = static_cast<uint32_t>(folders.size() * kArchiveDirectoryBytes);
                folders.push_back({c, path, static_cast<uint32_t>(f * kArchiveDirectoryBytes),
                                   static_cast<uint32_t>(items.size() * entry_bytes)});
            }
            items.push_back(std::move(item));
        }
    }

    // The name records.
    std::vector<uint8_t> names;
    for (Item& item : items) {
        ArchiveSearchName search;
        make_archive_search_name(item.entry->name, search);
        // A name record holds a 2-byte word count, a 2-byte parity, the search form, then the name
        // as stored with a closing zero.
        item.name_offset = static_cast<uint32_t>(names.size());
        names.resize(names.size() + 4);
        put16(names, item.name_offset, search.word_count);
        put16(names, item.name_offset + 2, search.parity);
        names.insert(names.end(), search.form.begin(), search.form.end());
        names.insert(names.end(), item.entry->name.begin(), item.entry->name.end());
        names.push_back(0);
    }
    // Rounds up to a multiple of 4 so the file table that follows is 4-byte aligned: 13 bytes
    // become 16.
    names.resize((names.size() + 3) / 4 * 4);

    // The members' data.
    const uint64_t data_start = kArchiveHeaderBytes;
    uint64_t at = data_start;
    // Zeros hold the header's place so the data starts right after it. The real header needs
    // table_offset, which is known only once all the data is written.
    if (!sink_write(sink, 0, std::vector<uint8_t>(kArchiveHeaderBytes, 0), options.key)) {
        error = "the archive cannot be written";
        return false;
    }
    // Folders carry no data. data_offset counts from data_start, so the first file gets 0.
    for (Item& item : items) {
        if (item.entry->directory) continue;
        std::vector<uint8_t> bytes;
        if (!load_file(*item.entry, item.path, bytes, error)) return false;
        item.data_size = static_cast<uint32_t>(bytes.size());
        // The block is kept only when it is strictly smaller; otherwise compressed_size stays
        // kArchiveNone. data_size always holds the original length.
        if (options.compress && !bytes.empty()) {
            std::vector<uint8_t> block = encode_compressed_block(bytes.data(), bytes.size());
            if (block.size() < bytes.size()) {
                item.compressed_size = static_cast<uint32_t>(block.size());
                bytes = std::move(block);
            }
        }
        // Checked before writing, on the end of this member relative to data_start.
        if (at - data_start + bytes.size() > 0xFFFFFFFFu) {
            error = item.path + ": the archive would grow beyond 4 GiB";
            return false;
        }
        item.data_offset = static_cast<uint32_t>(at - data_start);
        const uint64_t size = bytes.size();
        if (!sink_write(sink, at, std::move(bytes), options.key)) {
            error = "the archive cannot be written";
            return false;
        }
        at += size;
    }

    // The table block: names, file table, directory table.
    const size_t file_table_offset = names.size();
    // Offsets are relative to the table block: with 16 bytes of names and 3 items, the directory
    // table starts at 16 + 3*entry_bytes.
    const size_t dir_table_offset = file_table_offset + items.size() * entry_bytes;
    std::vector<uint8_t> table = std::move(names);
    table.resize(dir_table_offset + folders.size() * kArchiveDirectoryBytes, 0);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const size_t p = file_table_offset + i * entry_bytes;
        put32(table, p, item.name_offset);
        put32(table, p + 4, item.entry->directory ? kArchiveDirectoryAttribute : kFileAttribute);
        // All three time fields get the same write_time.
        put64(table, p + 8, item.entry->write_time);
        put64(table, p + 16, item.entry->write_time);
        put64(table, p + 24, item.entry->write_time);
        // One field serves both kinds: a folder's directory-record offset or a file's data offset.
        put32(table, p + 32, item.entry->directory ? item.record : item.data_offset);
        put32(table, p + 36, item.data_size);
        put32(table, p + 40, item.compressed_size);
    }
    for (size_t f = 0; f < folders.size(); ++f) {
        const size_t p = dir_table_offset + f * kArchiveDirectoryBytes;
        // A directory record holds its own entry's offset, the parent's record, the entry count
        // and the first entry's offset in the file table.
        put32(table, p, folders[f].own_entry);
        put32(table, p + 4, folders[f].parent);
        put32(table, p + 8, static_cast<uint32_t>(folders[f].count));
        put32(table, p + 12, static_cast<uint32_t>(folders[f].first * entry_bytes));
    }
    // Checked on the whole archive, table included, because table_offset and table_size are stored
    // in 32 bits.
    if (table.size() > kMaxArchiveTableBytes || at + table.size() > 0xFFFFFFFFu) {
        error = "the archive would grow beyond 4 GiB";
        return false;
    }

    ArchiveHeader header;
    header.version = version;
    header.table_size = static_cast<uint32_t>(table.size());
    header.data_start = static_cast<uint32_t>(data_start);
    header.table_offset = static_cast<uint32_t>(at);
    header.file_table_offset = static_cast<uint32_t>(file_table_offset);
    header.dir_table_offset = static_cast<uint32_t>(dir_table_offset);
    const auto head = encode_archive_header(header);
    // The table is written first, then the header over the zero placeholder at 0.
    if (!sink_write(sink, at, std::move(table), options.key) ||
        !sink_write(sink, 0, std::vector<uint8_t>(head.begin(), head.end()), options.key)) {
        error = "the archive cannot be written";
        return false;
    }
    // Only a file sink is flushed; it is not closed here.
    if (sink.file && std::fflush(sink.file) != 0) {
        error = "the archive cannot be written";
        return false;
    }
    return true;
}
