// Fuzz target of the archive reader: whatever the bytes, opening an archive,
// walking it, looking paths up and reading members neither crashes, hangs nor
// reads outside a buffer, and the block encoder's output always decodes to
// its input.
//
// The first input byte picks what the rest is:
//   0  an archive file;
//   1  a compressed block;
//   2  a seed archive (byte 1 picks it) with XOR edits: (offset lo, offset hi,
//      value) triples, a last lone byte cutting the file to that many 256ths;
//   3  data to encode and decode again.
//
// Built with -fsanitize=fuzzer this is a libFuzzer target. Built with
// QUILLONDRA_PLAIN_FUZZ_DRIVER it has its own main that feeds it mutated
// seeds from a fixed random seed: `archive_reader_fuzz [-runs=N] [-seed=N]`.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/split_mix.h"
#include "platform/archive_format.h"
#include "tools/kpz/archive_walk.h"
#include "tools/kpz/archive_writer.h"
#include "tools/kpz/block_encoder.h"

namespace {

PackEntry file_entry(const std::string& name, const std::string& text) {
    PackEntry e;
    e.name = name;
    e.data.assign(text.begin(), text.end());
    return e;
}

PackEntry folder_entry(const std::string& name, std::vector<PackEntry> children) {
    PackEntry e;
    e.name = name;
    e.directory = true;
    e.children = std::move(children);
    return e;
}

// Small archives of a nested tree with compressed and stored files, once
// scrambled with the default key and compressed where it pays, once
// unscrambled and all stored.
const std::vector<std::vector<uint8_t>>& seed_archives() {
    static const std::vector<std::vector<uint8_t>> seeds = [] {
        PackEntry root;
        root.directory = true;
        root.children = {
            folder_entry("gra",
                         {file_entry("title.png", std::string(40, 'a') + "bcbcbcbcbcbcdefg" + std::string(30, 'a')),
                          file_entry("a.txt", "x")}),
            folder_entry("set", {folder_entry("gly", {file_entry("g_load0", "scene\r\nscene\r\nscene\r\n")})}),
            file_entry("\x95\x5C.txt", "sjis"),
            file_entry("empty", ""),
        };
        std::vector<std::vector<uint8_t>> out;
        for (int variant = 0; variant < 2; ++variant) {
            PackOptions options;
            options.key = variant == 0 ? default_archive_key() : fixed_archive_key();
            options.compress = variant == 0;
            std::vector<uint8_t> bytes;
            ArchiveSink sink;
            sink.memory = &bytes;
            std::string error;
            if (!write_archive(root, options, sink, error)) std::abort();
            out.push_back(std::move(bytes));
        }
        return out;
    }();
    return seeds;
}

const char* const kLookups[] = {
    "gra/title.png",
    "GRA\\TITLE.PNG",
    "set\\gly\\g_load0",
    "set/../gra/a.txt",
    "\\gra\\a.txt",
    "./gra/a.txt",
    "\x95\x5C.txt",
    "missing",
    "gra/",
    "",
    "..\\a",
    "set/gly/../../empty",
};

void exercise_archive(const uint8_t* file, size_t size) {
    ArchiveIndex index;
    if (!open_archive_in_memory(file, size, default_archive_key(), index)) return;
    std::vector<WalkedEntry> entries;
    std::vector<std::string> problems;
    walk_archive(index, entries, problems);
    std::vector<uint8_t> out;
    for (const WalkedEntry& w : entries) {
        if (!w.entry.is_directory()) read_archive_member_in_memory(index, file, size, w.entry, out);
    }
    for (const char* path : kLookups) {
        ArchiveEntry entry;
        if (find_archive_file(index, path, entry)) read_archive_member_in_memory(index, file, size, entry, out);
    }
}

void exercise_block(const uint8_t* data, size_t size) {
    uint64_t expected = 0;
    for (size_t i = 0; i < 4 && i < size; ++i) expected |= uint64_t{data[i]} << (8 * i);
    std::vector<uint8_t> out;
    decode_compressed_block(data, size, expected, out);
}

void exercise_edited_seed(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const std::vector<std::vector<uint8_t>>& seeds = seed_archives();
    std::vector<uint8_t> file = seeds[data[0] % seeds.size()];
    size_t i = 1;
    for (; i + 3 <= size; i += 3) {
        const size_t at = (data[i] | (size_t{data[i + 1]} << 8)) % file.size();
        file[at] ^= data[i + 2];
    }
    if (i < size) file.resize(file.size() * data[i] / 256);
    exercise_archive(file.data(), file.size());
}

void exercise_round_trip(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> block = encode_compressed_block(data, size);
    std::vector<uint8_t> back;
    if (!decode_compressed_block(block.data(), block.size(), size, back) || back.size() != size ||
        (size > 0 && std::memcmp(back.data(), data, size) != 0)) {
        std::fprintf(stderr, "a block of %zu bytes does not decode to its input\n", size);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 4) {
        case 0:
            exercise_archive(data + 1, size - 1);
            break;
        case 1:
            exercise_block(data + 1, size - 1);
            break;
        case 2:
            exercise_edited_seed(data + 1, size - 1);
            break;
        default:
            exercise_round_trip(data + 1, size - 1);
            break;
    }
    return 0;
}

#ifdef QUILLONDRA_PLAIN_FUZZ_DRIVER

namespace {

using Random = SplitMix64;

// Flips, overwrites, inserts and cuts a few bytes after the mode byte.
void mutate(std::vector<uint8_t>& input, Random& random) {
    const size_t changes = 1 + random.below(8);
    for (size_t k = 0; k < changes && input.size() > 1; ++k) {
        const size_t at = 1 + random.below(input.size() - 1);
        switch (random.below(4)) {
            case 0:
                input[at] ^= static_cast<uint8_t>(1u << random.below(8));
                break;
            case 1:
                input[at] = static_cast<uint8_t>(random.next());
                break;
            case 2:
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(random.next()));
                break;
            default:
                input.resize(at + random.below(input.size() - at));
                break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // `archive-reader-fuzz RUNS`, or the libFuzzer options -runs=N and
    // -seed=N (others, and corpus folders, are ignored).
    long runs = 5000;
    uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-runs=", 6) == 0) {
            runs = std::strtol(argv[i] + 6, nullptr, 10);
        } else if (std::strncmp(argv[i], "-seed=", 6) == 0) {
            seed = std::strtoull(argv[i] + 6, nullptr, 10);
        } else if (i == 1 && argv[i][0] >= '0' && argv[i][0] <= '9') {
            runs = std::strtol(argv[i], nullptr, 10);
        }
    }
    Random random{seed};
    for (long run = 0; run < runs; ++run) {
        std::vector<uint8_t> input;
        const size_t mode = random.below(4);
        input.push_back(static_cast<uint8_t>(mode));
        if (mode == 0) {
            const std::vector<uint8_t>& seed = seed_archives()[random.below(seed_archives().size())];
            input.insert(input.end(), seed.begin(), seed.end());
            mutate(input, random);
        } else if (mode == 1 || mode == 3) {
            std::vector<uint8_t> plain(random.below(300));
            for (uint8_t& b : plain) b = static_cast<uint8_t>("abcab\x00\xff"[random.below(7)]);
            if (mode == 1) {
                const std::vector<uint8_t> block = encode_compressed_block(plain.data(), plain.size());
                input.insert(input.end(), block.begin(), block.end());
                mutate(input, random);
            } else {
                input.insert(input.end(), plain.begin(), plain.end());
            }
        } else {
            input.push_back(static_cast<uint8_t>(random.next()));
            const size_t edits = 1 + random.below(6);
            for (size_t k = 0; k < edits * 3; ++k) input.push_back(static_cast<uint8_t>(random.next()));
            if (random.below(4) == 0) input.push_back(static_cast<uint8_t>(random.next()));
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("archive reader: %ld inputs, none crashed\nDone %ld runs\n", runs, runs);
    return 0;
}

#endif
