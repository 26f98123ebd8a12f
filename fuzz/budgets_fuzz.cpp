// Fuzz target of the memory budgets: pictures from the input are loaded,
// drawn in turns and freed under a picture budget of 2 MiB, and an archive
// from the input is opened with a member budget of 64 KiB. Whatever the
// input, the pictures never hold more than their budget, a picture past it
// is refused and the next draws go on, and no refused member is served.
//
// The input: up to four pictures, each a 2-byte length and its bytes, then
// the rest as an archive file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/archive_format.h"
#include "platform/picture_store.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kPictureBudget = 2u << 20;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "budgets: %s\n", what);
    std::abort();
}

void within_budget() {
    if (picture_store().charged_bytes > picture_store().budget) broken("the pictures hold more than their budget");
}

void enter_work_folder() {
    static bool entered = false;
    if (entered) return;
    std::string pattern = (fs::temp_directory_path() / "budgets-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    fs::current_path(pattern);
    set_test_screen(64, 48, 0);
    entered = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enter_work_folder();
    picture_store().budget = kPictureBudget;
    size_t pos = 0;
    std::vector<ImageHandle> pictures;
    for (int i = 0; i < 4 && pos + 2 <= size; ++i) {
        const size_t length = std::min<size_t>(data[pos] | (size_t{data[pos + 1]} << 8), size - pos - 2);
        pos += 2;
        const std::string name = "p" + std::to_string(i) + ".bmp";
        {
            std::ofstream out(name, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data + pos), static_cast<std::streamsize>(length));
        }
        pos += length;
        pictures.push_back(LoadImageFile(name.c_str(), 0));
        within_budget();
    }
    for (int round = 0; round < 3; ++round) {
        for (size_t k = 0; k < pictures.size(); ++k) {
            const ImageHandle h = pictures[(k * (round + 1)) % pictures.size()];
            DrawImage(static_cast<int>(k) * 3 - 5, round * 2 - 3, h, Transparency::keyed);
            int w = 0, h2 = 0;
            GetImageSize(h, &w, &h2);
            within_budget();
        }
        ClearScreen();
    }
    for (const ImageHandle h : pictures) FreeImage(h, 0);
    if (picture_store().charged_bytes != 0) broken("freed pictures still count against the budget");

    ArchiveIndex index;
    if (pos < size && open_archive_in_memory(data + pos, size - pos, default_archive_key(), index)) {
        index.member_budget = 64 * 1024;
        vet_archive_entries(index, [&](uint64_t offset, uint8_t* out, size_t count) {
            if (offset > size - pos || count > size - pos - offset) return false;
            std::copy_n(data + pos + offset, count, out);
            return true;
        });
        for (const auto& [offset, refusal] : index.entries) {
            ArchiveEntry entry;
            if (!read_archive_entry(index, offset, entry)) continue;
            std::vector<uint8_t> out;
            const bool served = read_archive_member_in_memory(index, data + pos, size - pos, entry, out);
            if (served && refusal != EntryRefusal::none) broken("a refused member was served");
            if (served && out.size() > index.member_budget) broken("a member past the budget was served");
        }
    }
    return 0;
}
