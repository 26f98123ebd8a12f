// Archives made by the tool's writer in memory and then changed in place, the
// way a hostile archive would be: entries pointed at other data, names
// rewritten.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive_format.h"
#include "tools/kpz/archive_writer.h"

// Holds the archive's bytes and the index parsed from them; edits change bytes only, and reopen()
// parses them again so index matches.
struct EditedArchive {
    std::string bytes;
    ArchiveIndex index;

    explicit EditedArchive(const std::vector<std::pair<std::string, std::string>>& files) {
        PackEntry root;
        root.directory = true;
        for (const auto& [name, contents] : files) {
            PackEntry* at = &root;
            std::string rest = name;
            // Each name is split on '/': existing folders are reused by name and missing ones
            // appended, so a/x and a/y share one folder a.
            for (size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1)) {
                const std::string folder_name = rest.substr(0, slash);
                PackEntry* next = nullptr;
                for (PackEntry& c : at->children) {
                    if (c.directory && c.name == folder_name) next = &c;
                }
                if (!next) {
                    PackEntry folder;
                    folder.name = folder_name;
                    folder.directory = true;
                    at->children.push_back(folder);
                    next = &at->children.back();
                }
                at = next;
            }
            PackEntry file;
            file.name = rest;
            file.data.assign(contents.begin(), contents.end());
            at->children.push_back(file);
        }
        PackOptions options;
        // The archive is written and then reopened with the same default key, which put_table also
        // uses to scramble edits.
        options.key = default_archive_key();
        std::vector<uint8_t> out;
        ArchiveSink sink;
        sink.memory = &out;
        std::string error;
        // The archive is written into out in memory; a failure is reported through the test
        // together with the error text.
        EXPECT_TRUE(write_archive(root, options, sink, error)) << error;
        bytes.assign(out.begin(), out.end());
        reopen();
    }
    void reopen() {
        EXPECT_TRUE(open_archive_in_memory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                           default_archive_key(), index));
    }
    ArchiveEntry entry(const std::string& path) {
        ArchiveEntry e;
        EXPECT_TRUE(find_archive_file(index, path, e)) << path;
        return e;
    }
    // Writes plain bytes at an offset of the table block.
    void put_table(uint64_t table_offset, const std::string& plain) {
        std::vector<uint8_t> b(plain.begin(), plain.end());
        // Offsets are relative to the table block; the plain bytes are scrambled with the key at
        // their absolute position before being copied over the old ones.
        const uint64_t at = index.header.table_offset + table_offset;
        scramble_archive_bytes(b.data(), b.size(), at, index.key);
        std::copy(b.begin(), b.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    static std::string le32(uint32_t v) {
        std::string s(4, '\0');
        // Four bytes, least significant first: 0x01020304 gives 04 03 02 01.
        for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
        return s;
    }
    // Sets an entry's data offset, size and packed size.
    void set_data(const ArchiveEntry& e, uint32_t offset, uint32_t size, uint32_t packed) {
        // The three fields sit 32 bytes into the entry's file-table record, in the order offset,
        // size, packed size.
        put_table(index.header.file_table_offset + e.entry_offset + 32, le32(offset) + le32(size) + le32(packed));
    }
    // Gives an entry a new name record: `searched` as a lookup forms it, and
    // `stored` after it (both no longer than the old record allows).
    void rename(const ArchiveEntry& e, const std::string& searched, const std::string& stored) {
        ArchiveSearchName form;
        ASSERT_TRUE(make_archive_search_name(searched, form));
        const std::string old_stored = archive_entry_name(index, e);
        // The record length in 32-bit words, counting at least one terminating byte: a 5-character
        // name needs (5 + 4) / 4 = 2 words, and the searched form must match it.
        const uint64_t old_words = (old_stored.size() + 4) / 4;
        ASSERT_EQ(form.word_count, old_words) << searched;
        ASSERT_LE(stored.size(), old_stored.size()) << stored;
        // Header word: word count in the low 16 bits and parity above; then the search form, then
        // the stored name zero-padded to the old length so nothing after it moves.
        std::string record = le32(form.word_count | (uint32_t{form.parity} << 16));
        record.append(form.form.begin(), form.form.end());
        record += stored + std::string(old_stored.size() - stored.size(), '\0');
        put_table(e.name_offset, record);
    }
    void save(const std::string& path) const {
        // Replaces any existing file with the edited bytes.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};
