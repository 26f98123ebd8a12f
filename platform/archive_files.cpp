// Packed archives on disk, and the archive side of the data-file layer.
#include "platform/archive_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <utility>

#include "platform/data_files.h"
#include "platform/file_watch.h"
#include "platform/path_resolution.h"
#include "platform/platform.h"
#include "platform/regular_files.h"

namespace {

// An archive kept open is reused only when device, inode, size and modification time (to the
// nanosecond) all still match the stat just taken. Any difference makes kept_archive close the
// kept copy and open the file again.
bool same_file(const KeptArchive& kept, const struct stat& st) {
    return kept.device == st.st_dev && kept.inode == st.st_ino && kept.size == st.st_size &&
           kept.modified.tv_sec == st.st_mtim.tv_sec && kept.modified.tv_nsec == st.st_mtim.tv_nsec;
}

// Reads exactly `count` bytes at an absolute offset, and a short read (including one that hits end
// of file) counts as failure. A zero count succeeds without seeking, so an empty table or member
// needs no valid position.
bool read_at(FILE* f, uint64_t offset, uint8_t* out, size_t count) {
    if (count == 0) return true;
    if (::fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, count, f) == count;
}

// open: `out` points at an archive in the cache. absent: there is no usable archive here, so the
// lookup goes on without it. full: the cache already holds kMaxOpenArchives archives, and the file
// asked for must fail.
enum class KeptResult { open, absent, full };

// The archive at `host_path` (a regular file, `st` its status), kept open
// from an earlier call or opened now with the default key.
KeptResult kept_archive(const std::string& host_path, const struct stat& st, ArchiveFile*& out) {
    // The map owns each ArchiveFile and its FILE*. Elements of a std::map do not move, so a
    // pointer handed out stays valid until its entry is erased or the cache is reset.
    std::map<std::string, KeptArchive>& archives = archive_cache().archives;
    auto it = archives.find(host_path);
    if (it != archives.end()) {
        if (same_file(it->second, st)) {
            out = &it->second.archive;
            return KeptResult::open;
        }
        // A stale entry is closed and dropped before the file is reopened, so one path never holds
        // two open files.
        close_archive_file(it->second.archive);
        archives.erase(it);
    }
    KeptArchive kept;
    // Opened with the default key; open_archive_header falls back to the fixed key when the
    // default one does not produce the magic.
    if (!open_archive_file(host_path, default_archive_key(), kept.archive)) return KeptResult::absent;
    // The limit is checked only after a successful open, so an unreadable file reports absent and
    // never full. A new archive over the limit is closed again; no older archive is evicted to
    // make room.
    if (archives.size() >= kMaxOpenArchives) {
        close_archive_file(kept.archive);
        return KeptResult::full;
    }
    struct stat opened;
    // Identity is taken from the opened descriptor, not from the caller's stat. If the file is
    // swapped between the stat and the open, the entry describes what was actually read, and the
    // next lookup's stat differs and reopens it.
    if (::fstat(::fileno(kept.archive.file), &opened) != 0) {
        close_archive_file(kept.archive);
        return KeptResult::absent;
    }
    kept.device = opened.st_dev;
    kept.inode = opened.st_ino;
    kept.size = opened.st_size;
    kept.modified = opened.st_mtim;
    // Moving `kept` hands its FILE* to the map, so `out` must point at the element inside the map
    // and not at the local.
    ArchiveFile& placed = archives.emplace(host_path, std::move(kept)).first->second.archive;
    out = &placed;
    return KeptResult::open;
}

// The components of a game path inside the data folder (the working
// directory), with empty components and "." dropped. False for a path that
// would leave it.
bool relative_components(const std::string& game_path, std::vector<std::string>& parts) {
    // Any ".." component refuses the whole path, even one that climbs and comes back down:
    // "a/../b" gives false rather than ["b"].
    if (!is_confined_game_path(game_path)) return false;
    // Splits on both kinds of slash without breaking a Shift-JIS pair whose second byte is 0x5C.
    for (const std::string_view part : split_archive_path(game_path)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") return false;
        parts.emplace_back(part);
    }
    return true;
}

// stat follows symbolic links and fills `st` for the caller; the result is false when the path
// does not stat.
bool is_regular_file(const std::string& host_path, struct stat& st) {
    return ::stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_folder(const std::string& host_path, struct stat& st) {
    return ::stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

ArchiveCache& archive_cache() {
    static ArchiveCache cache;
    return cache;
}

// `out` is closed first, so on every failure path it is left closed and no longer holds an earlier
// archive. The steps are: check the header, read and descramble the table block, vet every entry
// against the file. Only after all of them is the result moved into `out`.
bool open_archive_file(const std::string& host_path, const ArchiveKey& key, ArchiveFile& out) {
    close_archive_file(out);
    int error = 0;
    bool not_a_file = false;
    FILE* f = open_regular_file(host_path, error, not_a_file);
    if (!f) return false;
    ArchiveFile archive;
    archive.file = f;
    struct stat st;
    uint8_t head[kArchiveHeaderBytes];
    // fstat runs on the open descriptor, so the size the header is checked against is that of the
    // file actually being read.
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || !read_at(f, 0, head, sizeof head) ||
        !open_archive_header(head, sizeof head, static_cast<uint64_t>(st.st_size), key, archive.index)) {
        close_archive_file(archive);
        return false;
    }
    // table_size comes from the file. header_checks_out caps it at kMaxArchiveTableBytes, and a
    // failed allocation still turns into a plain false.
    try {
        std::vector<uint8_t> table(archive.index.header.table_size);
        if (!read_at(f, archive.index.header.table_offset, table.data(), table.size()) ||
            !load_archive_table(archive.index, std::move(table))) {
            close_archive_file(archive);
            return false;
        }
        // Vetting reads compressed members' block headers through `f`, so it has to run while `f`
        // still belongs to this local archive, before the move.
        vet_archive_entries(archive.index, [f](uint64_t offset, uint8_t* bytes, size_t count) {
            return read_at(f, offset, bytes, count);
        });
    } catch (const std::bad_alloc&) {
        close_archive_file(archive);
        return false;
    }
    out = std::move(archive);
    return true;
}

// archive_member_span refuses directories, refused entries and spans past the end of the file, so
// `size` is bounded by the file size before the buffer is allocated.
bool read_archive_member(ArchiveFile& archive, const ArchiveEntry& entry, std::vector<uint8_t>& out) {
    if (!archive.file) return false;
    uint64_t at = 0, size = 0;
    if (!archive_member_span(archive.index, entry, at, size)) return false;
    try {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        if (!read_at(archive.file, at, bytes.data(), bytes.size())) return false;
        // Extraction descrambles the bytes at the member's own file offset and decodes them when
        // the member is compressed.
        return extract_archive_member(archive.index, entry, std::move(bytes), out);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Resetting to a default ArchiveFile leaves a null file, so a second close does nothing.
void close_archive_file(ArchiveFile& archive) {
    if (archive.file) std::fclose(archive.file);
    archive = ArchiveFile{};
}

// Every kept FILE* is closed before the cache is replaced. reported_unreadable is cleared with it,
// so an unreadable archive is logged again after a reset.
void reset_archive_cache() {
    ArchiveCache& cache = archive_cache();
    for (auto& [path, kept] : cache.archives) close_archive_file(kept.archive);
    cache = ArchiveCache{};
}

size_t archive_cache_size() { return archive_cache().archives.size(); }

// Returns no_archive when archives are off, no extension is set, the path is refused, or no folder
// along the path holds a readable archive. Returns missing when an archive covers the path but
// cannot supply the file, and found, with `contents` filled, otherwise. Only the first readable
// archive is consulted.
ArchiveLookup open_from_archive(const std::string& game_path, std::vector<uint8_t>& contents) {
    if (!archive_use_enabled()) return ArchiveLookup::no_archive;
    const std::string extension = archive_extension();
    if (extension.empty()) return ArchiveLookup::no_archive;
    std::vector<std::string> parts;
    if (!relative_components(game_path, parts)) return ArchiveLookup::no_archive;

    // Each folder of the path from the data folder down (never a folder above
    // it): its archive, then the folder itself, resolved in the folder above
    // (found a moment before). Each folder is looked at once (its stat), and
    // its entries are then taken from its kept listing where there is one.
    std::string folder;
    struct stat folder_stat {};
    // The walk starts at the working directory; if that cannot be stated, a zeroed stat is passed
    // on.
    if (!is_folder(".", folder_stat)) folder_stat = {};
    // The last component is the file name, so only the folders before it can name an archive. For
    // "adv/scn/s00a.txt", i runs over "adv" and "scn": first "adv.<ext>" is tried in the data
    // folder, then "scn.<ext>" inside adv.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        bool candidate_there = false;
        const std::string candidate =
            resolve_in_stated_folder(folder, folder_stat, parts[i] + "." + extension, &candidate_there);
        struct stat st;
        if (candidate_there && is_regular_file(candidate, st)) {
            note_data_file_used(candidate);
            ArchiveFile* archive = nullptr;
            switch (kept_archive(candidate, st, archive)) {
                case KeptResult::full:
                    LogMessage(LogCategory::data, "%s: cannot open: too many archives open at once (%s)",
                               game_path.c_str(), candidate.c_str());
                    // The result is missing rather than no_archive, so the file is not looked for
                    // outside this archive.
                    return ArchiveLookup::missing;
                case KeptResult::absent:
                    // Each archive path is logged once, and only when logging is on, so repeated
                    // lookups through a damaged archive do not flood the log. The walk then
                    // continues into the folder as if the archive were absent.
                    if (LogEnabled() && archive_cache().reported_unreadable.insert(candidate).second) {
                        LogMessage(LogCategory::data,
                                   "%s: not a readable archive (damaged, or packed with another key); "
                                   "the files are looked for without it",
                                   candidate.c_str());
                    }
                    break;
                case KeptResult::open: {
                    // The rest of the path below the archive's folder, joined with '/'. In the
                    // example above this is "scn/s00a.txt" inside adv's archive, or "s00a.txt"
                    // inside scn's.
                    std::string rest = parts[i + 1];
                    for (size_t k = i + 2; k < parts.size(); ++k) rest += '/' + parts[k];
                    ArchiveEntry entry;
                    std::vector<uint8_t> bytes;
                    if (!find_archive_file(archive->index, rest, entry)) {
                        // quiet_missing silences only this message; the result is still missing.
                        if (!data_file_state().quiet_missing) {
                            LogMessage(LogCategory::data, "%s: cannot open: not in the archive %s", game_path.c_str(),
                                       candidate.c_str());
                        }
                        return ArchiveLookup::missing;
                    }
                    // Checked before the read so that the log names the reason.
                    // read_archive_member would also refuse a refused entry, but without saying
                    // why.
                    if (const EntryRefusal refusal = archive_entry_refusal(archive->index, entry);
                        refusal != EntryRefusal::none) {
                        LogMessage(LogCategory::data, "%s: cannot read: its entry in the archive %s is refused: %s",
                                   game_path.c_str(), candidate.c_str(), entry_refusal_text(refusal));
                        return ArchiveLookup::missing;
                    }
                    if (!read_archive_member(*archive, entry, bytes)) {
                        LogMessage(LogCategory::data, "%s: cannot read: its entry in the archive %s is damaged",
                                   game_path.c_str(), candidate.c_str());
                        return ArchiveLookup::missing;
                    }
                    contents = std::move(bytes);
                    return ArchiveLookup::found;
                }
            }
        }
        // a folder that is not there holds no archive further down
        bool folder_there = false;
        // The walk descends into the folder only after its archive has been tried. folder_stat is
        // refreshed for the next step's resolution.
        folder = resolve_in_stated_folder(folder, folder_stat, parts[i], &folder_there);
        // A folder that is absent or not a directory cannot hold deeper archives, so the walk
        // stops here.
        if (!folder_there || !is_folder(folder, folder_stat)) return ArchiveLookup::no_archive;
    }
    return ArchiveLookup::no_archive;
}
