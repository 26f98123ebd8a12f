// Data packs made to harm: names that lead outside the data folder, archives
// above it, pictures that declare huge sizes, archives whose entries share one
// packed block. The game refuses what it must, says so in the log, stays
// within its memory and plays on to a normal end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/edited_archive.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 255);
    return s;
}

// A 62-byte run-length BMP that declares 8192 x 8192 pixels (256 MiB decoded).
std::string huge_declared_bmp() {
    std::string info = le(40, 4) + le(8192, 4) + le(8192, 4) + le(1, 2) + le(8, 2) + le(1, 4) + le(2, 4) + le(0, 4) +
                       le(0, 4) + le(1, 4) + le(0, 4);
    const std::string palette = le(0x00FF8040, 4);
    const std::string pixels = std::string("\0\1", 2);  // the end of the picture at once
    const uint32_t offset = 14 + static_cast<uint32_t>(info.size() + palette.size());
    return "BM" + le(offset + static_cast<uint32_t>(pixels.size()), 4) + le(0, 4) + le(offset, 4) + info + palette +
           pixels;
}

std::string shell_quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool address_sanitized = true;
#else
constexpr bool address_sanitized = false;
#endif
#else
constexpr bool address_sanitized = false;
#endif

// The runner under a 1 GiB address-space limit; its exit status. A runner
// built with AddressSanitizer reserves terabytes of address space for its
// shadow memory, so it gets the sanitizer's own 1 GiB bound on its resident
// memory instead (passing it ends the run with a report, not exit status 0).
int run_limited(const fs::path& data, const std::vector<std::string>& arguments) {
    const char* asan_options = std::getenv("ASAN_OPTIONS");
    const std::string limit =
        address_sanitized ? "ASAN_OPTIONS=" +
                                shell_quoted(std::string(asan_options ? asan_options : "") +
                                             (asan_options && *asan_options ? ":" : "") + "hard_rss_limit_mb=1024") +
                                " exec "
                          : std::string("ulimit -v 1048576 && exec ");
    std::string command = limit + shell_quoted(QUILLONDRA_HEADLESS) + " --data " + shell_quoted(data.string());
    for (const std::string& a : arguments) command += " " + shell_quoted(a);
    command += " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HostileDataReplay, NamesLeavingTheDataFolderAndArchivesAboveItAreNotRead) {
    DataFolder outer;
    // the data lives in home/data; an archive beside home/ and a picture beside data/
    const fs::path data = outer.path / "home" / "data";
    DataFolder sample;
    if (!sample.copy_sample_data()) GTEST_SKIP() << "no sample data";
    fs::create_directories(data);
    fs::copy(sample.path, data, fs::copy_options::recursive);
    outer.put("home/secret.png", read_text(data / "gra" / "title.png"));
    EditedArchive above({{"data/adv/firstload0", "planted.txt"}, {"data/adv/planted.txt", "@@end;"}});
    above.save((outer.path / "home.kpz").string());
    std::ofstream(data / "adv" / "firstload0", std::ios::binary | std::ios::trunc) << "escape.txt";
    std::ofstream(data / "adv" / "escape.txt", std::ios::binary | std::ios::trunc)
        << "@@lb ..\\..\\secret.png;@@lb ..\\..\\..\\home.kpz;\r\n@@lb a\x1B[2Jb\x81.png;\r\n@@end;";

    const fs::path log = outer.path / "run.log";
    const HeadlessRun run = run_headless(data, "", {"--scene", "0", "--frames", "20", "--log", log.string()});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    const std::string text = read_text(log);
    for (const char* expected : {
             "script: adv\\escape.txt:1:22: file name \"..\\..\\secret.png\" leads outside the data folder; it is not "
             "opened",
             "data: adv\\..\\..\\secret.png: not opened: the name leads outside the data folder",
             "data: adv\\..\\..\\..\\home.kpz: not opened: the name leads outside the data folder",
         }) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_EQ(text.find("planted"), std::string::npos) << text;
    // what came from the data is escaped in the log
    EXPECT_NE(text.find("adv\\a\\x1B[2Jb\\x81.png"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1B'), std::string::npos) << text;
    EXPECT_EQ(text.find("home.kpz: not a readable archive"), std::string::npos) << text;
}

// Every picture of a data folder replaced by a tiny file declaring 8192 x 8192
// pixels, and a scene that shows seventeen such pictures.
void make_huge_pictures(const fs::path& data) {
    const std::string bmp = huge_declared_bmp();
    for (const auto& e : fs::recursive_directory_iterator(data / "gra")) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".png" || ext == ".jpg" || ext == ".bmp")) {
            std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << bmp;
        }
    }
    std::string script;
    for (int i = 0; i < 17; ++i) {
        std::ofstream(data / "adv" / ("big" + std::to_string(i) + ".bmp"), std::ios::binary) << bmp;
        script += "@@lb big" + std::to_string(i) + ".bmp;@@lc_bc big" + std::to_string((i + 1) % 17) + ".bmp;0;0;";
    }
    std::ofstream(data / "adv" / "firstload0", std::ios::binary | std::ios::trunc) << "huge.txt";
    std::ofstream(data / "adv" / "huge.txt", std::ios::binary | std::ios::trunc) << script + "\r\n@@end;";
}

// gra packed with every picture pointing at one block that decodes to 16 MiB.
void make_shared_block_archive(const fs::path& data) {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> pictures;
    for (const auto& e : fs::recursive_directory_iterator(data / "gra")) {
        if (!e.is_regular_file()) continue;
        const std::string name = fs::relative(e.path(), data / "gra").generic_string();
        files.emplace_back(name, read_text(e.path()));
        const std::string ext = e.path().extension().string();
        if (ext == ".png" || ext == ".jpg" || ext == ".bmp") pictures.push_back(name);
    }
    files.emplace_back("zz_block.bin", std::string(16u << 20, '\0'));
    EditedArchive archive(files);
    const ArchiveEntry block = archive.entry("zz_block.bin");
    for (const std::string& name : pictures) {
        archive.set_data(archive.entry(name), block.data_offset, block.data_size, block.compressed_size);
    }
    archive.save((data / "gra.kpz").string());
    fs::remove_all(data / "gra");
}

TEST(HostileDataReplay, HostilePicturesAndArchivesStayWithinAGigabyte) {
    DataFolder huge;
    DataFolder shared;
    if (!huge.copy_sample_data() || !shared.copy_sample_data()) GTEST_SKIP() << "no sample data";
    make_huge_pictures(huge.path);
    make_shared_block_archive(shared.path);
    const fs::path log = huge.path / "run.log";
    for (const DataFolder* data : {&huge, &shared}) {
        for (const std::vector<std::string>& preview :
             {std::vector<std::string>{"--scene", "0"}, std::vector<std::string>{"--stage", "0"}}) {
            std::vector<std::string> arguments = preview;
            for (const char* a : {"--frames", "150", "--random-input", "7", "--log"}) arguments.emplace_back(a);
            arguments.push_back((data->path / "run.log").string());
            EXPECT_EQ(run_limited(data->path, arguments), 0) << data->path << " " << preview[0];
        }
    }
    const std::string text = read_text(log);
    EXPECT_NE(text.find("over the memory budget"), std::string::npos) << text;
    EXPECT_EQ(text.find("damaged or unsupported BMP"), std::string::npos) << text;
    const std::string shared_text = read_text(shared.path / "run.log");
    EXPECT_NE(shared_text.find("is refused: its data overlaps another entry's or is shared with it"), std::string::npos)
        << shared_text;
}

}  // namespace
