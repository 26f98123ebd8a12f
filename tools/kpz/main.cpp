// kpz: makes, lists, unpacks and checks packed data archives.
//
//   kpz [--key STRING] pack DIR OUT.kpz
//   kpz [--key STRING] list ARCHIVE
//   kpz [--key STRING] [--overwrite] [--max-bytes N] unpack ARCHIVE DIR
//   kpz [--key STRING] check ARCHIVE
//
// Exit status: 0 done, 1 failed (the message names the path), 2 bad use.
// Everything printed from an archive (names) is escaped: valid UTF-8 without
// control characters.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/archive_files.h"
#include "platform/archive_format.h"
#include "platform/text_encoding.h"
#include "tools/kpz/archive_walk.h"
#include "tools/kpz/archive_writer.h"
#include "tools/kpz/folder_scan.h"
#include "tools/kpz/unpack.h"

namespace {

namespace fs = std::filesystem;

// Every command function returns one of these, and main passes it on as the exit status; several
// failures in one run still give 1.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadUse = 2;

// Printed to standard error after every bad-use message, and to standard output on --help.
const char* const kUsage =
    "usage: kpz [--key STRING] pack DIR OUT.kpz    pack the folder DIR into OUT.kpz\n"
    "       kpz [--key STRING] list ARCHIVE        list the entries: size, packed size, path\n"
    "       kpz [--key STRING] unpack ARCHIVE DIR  write every entry under DIR\n"
    "       kpz [--key STRING] check ARCHIVE       read every entry back\n"
    "The key string defaults to the game's own; an archive made with another key\n"
    "is read only with that key (or an unscrambled one with any).\n"
    "unpack never replaces a file unless --overwrite is given, and stops before\n"
    "writing more than --max-bytes N bytes (default 1 GiB).\n";

// The message is printed as given, followed by the whole usage text.
int bad_use(const std::string& message) {
    std::fprintf(stderr, "kpz: %s\n%s", message.c_str(), kUsage);
    return kBadUse;
}

// The whole message is escaped, so callers may pass archive names and host paths into it; it
// always gives kFailed, which callers store as their status.
int fail(const std::string& message) {
    std::fprintf(stderr, "kpz: %s\n", escaped_utf8_text(message).c_str());
    return kFailed;
}

// A path from the archive as printed.
std::string shown(const std::string& archive_path) { return escaped_text(archive_path); }

// Lines for the entries the archive's opening refused.
int report_refused(const std::string& path, const ArchiveIndex& index, const std::vector<WalkedEntry>& entries) {
    // Folders are skipped; each refused file gets its own line, and the status stays kDone when no
    // file is refused.
    int status = kDone;
    for (const WalkedEntry& w : entries) {
        if (w.entry.is_directory()) continue;
        const EntryRefusal refusal = archive_entry_refusal(index, w.entry);
        if (refusal != EntryRefusal::none) {
            status = fail(path + ": " + shown(w.path) + ": refused: " + entry_refusal_text(refusal));
        }
    }
    return status;
}

// The two filesystem checks come first so the message can tell a missing path or a folder apart
// from a bad archive; with an error_code they do not throw, and a failed exists check reads as "no
// such file".
bool open_for_reading(const std::string& path, const ArchiveKey& key, ArchiveFile& archive, std::string& error) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        error = path + ": no such file";
        return false;
    }
    if (!fs::is_regular_file(path, ec)) {
        error = path + ": not a regular file";
        return false;
    }
    // One false from open_archive_file stands for a bad format, damage and a key mismatch alike,
    // so the message names all three.
    if (!open_archive_file(path, key, archive)) {
        error = path + ": not a packed archive, broken, or made with another key";
        return false;
    }
    return true;
}

// Recurses through the scanned tree, counting every entry that is no folder and adding its size on
// disk as it is now; a file whose size cannot be read still counts but adds no bytes, so files 10
// and 20 bytes long in nested folders give files 2, bytes 30.
void count_files(const PackEntry& entry, size_t& files, uint64_t& bytes) {
    for (const PackEntry& c : entry.children) {
        if (c.directory) {
            count_files(c, files, bytes);
        } else {
            std::error_code ec;
            ++files;
            const uintmax_t size = fs::file_size(c.source_path, ec);
            if (!ec) bytes += size;
        }
    }
}

int pack(const std::string& folder, const std::string& out_path, const ArchiveKey& key) {
    PackEntry root;
    std::string error;
    std::vector<std::string> warnings;
    // Warnings are printed but do not stop the pack.
    if (!scan_folder(folder, root, error, warnings)) return fail(error);
    for (const std::string& w : warnings) std::fprintf(stderr, "kpz: warning: %s\n", w.c_str());

    // written beside the target and renamed, so a failed run leaves no half archive
    const std::string part_path = out_path + ".part";
    // "wb" empties any .part file already at that path.
    FILE* f = std::fopen(part_path.c_str(), "wb");
    if (!f) return fail(part_path + ": cannot be created");
    PackOptions options;
    options.key = key;
    ArchiveSink sink;
    sink.file = f;
    const bool written = write_archive(root, options, sink, error);
    // fclose runs even when writing failed, so the handle is always released; a failed close
    // counts as a failed write, since buffered bytes may not have reached the file.
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (!written || !closed) {
        fs::remove(part_path, ec);
        // When write_archive failed, its own error is shown; when only the close failed, a message
        // naming the .part path is shown.
        return fail(written ? part_path + ": cannot be written" : error);
    }
    // std::filesystem::rename replaces an archive already at out_path.
    fs::rename(part_path, out_path, ec);
    if (ec) {
        fs::remove(part_path, ec);
        return fail(out_path + ": cannot be written");
    }
    // The totals are taken from the source files after the rename, not from what the writer
    // reported.
    size_t files = 0;
    uint64_t bytes = 0;
    count_files(root, files, bytes);
    std::printf("%s: %zu files, %llu bytes packed into %llu\n", out_path.c_str(), files,
                static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(fs::file_size(out_path, ec)));
    return kDone;
}

int list(const std::string& path, const ArchiveKey& key) {
    ArchiveFile archive;
    std::string error;
    if (!open_for_reading(path, key, archive, error)) return fail(error);
    std::vector<WalkedEntry> entries;
    std::vector<std::string> problems;
    walk_archive(archive.index, entries, problems);
    for (const WalkedEntry& w : entries) {
        const std::string name = shown(w.path);
        if (w.entry.is_directory()) {
            std::printf("%10s %10s  %s/\n", "-", "-", name.c_str());
        } else if (archive.index.header.version >= 2 && w.entry.is_compressed()) {
            std::printf("%10u %10u  %s\n", w.entry.data_size, w.entry.compressed_size, name.c_str());
        } else {
            std::printf("%10u %10s  %s\n", w.entry.data_size, "stored", name.c_str());
        }
    }
    // Refusals are printed after the listing and walk problems after that; each one sets the
    // status to failed.
    int status = report_refused(path, archive.index, entries);
    close_archive_file(archive);
    for (const std::string& p : problems) status = fail(path + ": " + p);
    return status;
}

int unpack(const std::string& path, const std::string& folder, const ArchiveKey& key, const UnpackLimits& limits) {
    ArchiveFile archive;
    std::string error;
    if (!open_for_reading(path, key, archive, error)) return fail(error);
    std::vector<std::string> errors;
    const bool done = unpack_archive(archive, path, folder, limits, errors);
    close_archive_file(archive);
    // Every collected error is printed, but the exit status follows unpack_archive's result.
    for (const std::string& e : errors) fail(e);
    return done ? kDone : kFailed;
}

int check(const std::string& path, const ArchiveKey& key) {
    ArchiveFile archive;
    std::string error;
    if (!open_for_reading(path, key, archive, error)) return fail(error);
    std::vector<WalkedEntry> entries;
    std::vector<std::string> problems;
    walk_archive(archive.index, entries, problems);
    // Walk problems are reported first; the entries the walk did produce are still read back.
    int status = kDone;
    for (const std::string& p : problems) status = fail(path + ": " + p);
    size_t files = 0, folders = 0;
    for (const WalkedEntry& w : entries) {
        if (w.entry.is_directory()) {
            ++folders;
            continue;
        }
        ++files;
        // a refused entry is reported without decoding it: the time stays in
        // proportion to the archive's size
        if (const EntryRefusal refusal = archive_entry_refusal(archive.index, w.entry); refusal != EntryRefusal::none) {
            status = fail(path + ": " + shown(w.path) + ": refused: " + entry_refusal_text(refusal));
            continue;
        }
        std::vector<uint8_t> bytes;
        // Reading the member whole is the check; the bytes themselves are discarded.
        if (!read_archive_member(archive, w.entry, bytes))
            status = fail(path + ": " + shown(w.path) + ": broken entry");
    }
    close_archive_file(archive);
    // The summary appears only when nothing failed, so a printed summary means every file read
    // back.
    if (status == kDone)
        std::printf("%s: %zu files in %zu folders, every one reads back\n", escaped_utf8_text(path).c_str(), files,
                    folders);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    ArchiveKey key = default_archive_key();
    UnpackLimits limits;
    // Options and operands may come in any order; a lone "-" is taken as an operand because an
    // option needs at least two characters.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--overwrite") {
            limits.overwrite = true;
        } else if (a == "--max-bytes") {
            if (i + 1 == argc) return bad_use("--max-bytes needs a number of bytes");
            const std::string n = argv[++i];
            char* end = nullptr;
            // errno is reset so an out-of-range value (ERANGE) is caught. strtoull would negate a
            // leading '-', so that is refused by hand, and *end rejects trailing text: "1024"
            // gives 1024, while "-1", "10k" and "99999999999999999999" are refused.
            errno = 0;
            const unsigned long long value = std::strtoull(n.c_str(), &end, 10);
            if (n.empty() || n[0] == '-' || *end != 0 || errno != 0)
                return bad_use("--max-bytes needs a number of bytes");
            // Zero is accepted; unpack then stops at the first file of one byte or more.
            limits.max_bytes = value;
        } else if (a == "--key") {
            if (i + 1 == argc) return bad_use("--key needs a key string");
            const std::string s = argv[++i];
            // An empty key is refused before make_archive_key sees it.
            if (s.empty()) return bad_use("--key needs a key string of at least one byte");
            // A later --key replaces an earlier one.
            key = make_archive_key(s);
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return kDone;
        } else if (a.size() > 1 && a[0] == '-') {
            return bad_use("unknown option " + a);
        } else {
            args.push_back(a);
        }
    }
    // args[0] is the command and the rest are its operands, counted against what each command
    // takes.
    if (args.empty()) return bad_use("no command given");
    const std::string& command = args[0];
    const size_t operands = args.size() - 1;
    if (command == "pack") {
        if (operands != 2) return bad_use("pack takes a folder and an archive path");
        return pack(args[1], args[2], key);
    }
    if (command == "list") {
        if (operands != 1) return bad_use("list takes an archive path");
        return list(args[1], key);
    }
    if (command == "unpack") {
        if (operands != 2) return bad_use("unpack takes an archive path and a folder");
        return unpack(args[1], args[2], key, limits);
    }
    if (command == "check") {
        if (operands != 1) return bad_use("check takes an archive path");
        return check(args[1], key);
    }
    return bad_use("unknown command " + command);
}
