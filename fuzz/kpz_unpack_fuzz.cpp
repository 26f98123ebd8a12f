// Fuzz target of kpz unpack: whatever the archive, unpacking it into a folder
// that already holds a symbolic link to a folder outside and one to a file
// outside writes nothing outside the folder, follows no link and stays
// within its byte limit.
//
// The first input byte picks what the rest is:
//   0  an archive file;
//   1  a seed archive (byte 1 picks it) with XOR edits: (offset lo, offset hi,
//      value) triples.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/archive_files.h"
#include "platform/archive_format.h"
#include "tools/kpz/archive_writer.h"
#include "tools/kpz/unpack.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kLimit = 1 << 20;

[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "kpz unpack: %s\n", what.c_str());
    std::abort();
}

PackEntry file_entry(const std::string& name, const std::string& text) {
    PackEntry e;
    e.name = name;
    e.data.assign(text.begin(), text.end());
    return e;
}

// Seeds whose names meet the links already in the target.
const std::vector<std::vector<uint8_t>>& seed_archives() {
    static const std::vector<std::vector<uint8_t>> seeds = [] {
        PackEntry root;
        root.directory = true;
        PackEntry link;
        link.name = "link";
        link.directory = true;
        link.children = {file_entry("x.txt", std::string(300, 'x'))};
        root.children = {link, file_entry("file", "replaced?"), file_entry("a.txt", "abcabcabcabcabc")};
        std::vector<std::vector<uint8_t>> out;
        for (int variant = 0; variant < 2; ++variant) {
            PackOptions options;
            options.key = default_archive_key();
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

// A folder of our own for the whole run: in.kpz, outside/ (with f) and target/.
const fs::path& work_folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "kpz-unpack-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        fs::create_directories(fs::path(pattern) / "outside");
        std::ofstream(fs::path(pattern) / "outside" / "f") << "outside";
        return fs::path(pattern);
    }();
    return folder;
}

void check_outside(const fs::path& work) {
    for (const auto& e : fs::directory_iterator(work)) {
        const std::string name = e.path().filename().string();
        if (name != "in.kpz" && name != "outside" && name != "target") broken("wrote " + name + " beside the target");
    }
    for (const auto& e : fs::directory_iterator(work / "outside")) {
        if (e.path().filename() != "f") broken("wrote into a folder a link leads to");
    }
    std::ifstream in(work / "outside" / "f");
    std::string text;
    std::getline(in, text);
    if (text != "outside") broken("wrote through a link to a file");
}

void unpack_bytes(const std::vector<uint8_t>& bytes) {
    const fs::path& work = work_folder();
    std::error_code ec;
    fs::remove_all(work / "target", ec);
    fs::create_directories(work / "target");
    fs::create_directory_symlink(work / "outside", work / "target" / "link", ec);
    fs::create_symlink(work / "outside" / "f", work / "target" / "file", ec);
    {
        std::ofstream out(work / "in.kpz", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ArchiveFile archive;
    if (open_archive_file((work / "in.kpz").string(), default_archive_key(), archive)) {
        UnpackLimits limits;
        limits.max_bytes = kLimit;
        limits.overwrite = bytes.size() % 2 == 0;
        std::vector<std::string> errors;
        unpack_archive(archive, "in.kpz", (work / "target").string(), limits, errors);
        close_archive_file(archive);
    }
    check_outside(work);
    uint64_t written = 0;
    for (auto it = fs::recursive_directory_iterator(work / "target"); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_symlink()) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) written += it->file_size();
    }
    if (written > kLimit) broken("wrote more than the limit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        unpack_bytes(std::vector<uint8_t>(data + 1, data + size));
        return 0;
    }
    if (size < 2) return 0;
    std::vector<uint8_t> file = seed_archives()[data[1] % seed_archives().size()];
    for (size_t i = 2; i + 3 <= size; i += 3) {
        const size_t at = (data[i] | (size_t{data[i + 1]} << 8)) % file.size();
        file[at] ^= data[i + 2];
    }
    unpack_bytes(file);
    return 0;
}
