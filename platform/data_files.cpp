// The data-file layer: data files opened by path and read by handle, from a
// packed archive when one covers the path, else from the plain file.
#include "platform/data_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "platform/file_watch.h"
#include "platform/path_resolution.h"
#include "platform/platform.h"
#include "platform/regular_files.h"

namespace {

// Plain files are read through a window of this many bytes.
constexpr size_t kWindowBytes = 4096;

DataFileRecord* record_for(int32_t handle) {
    if (handle < 1 || handle > kMaxOpenDataFiles) return nullptr;
    DataFileRecord& r = data_file_state().files[static_cast<size_t>(handle - 1)];
    return r.in_use ? &r : nullptr;
}

bool is_sjis_lead(int c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Loads the window of a plain file so that it starts at `offset`. A file that
// turned out shorter than at its opening ends where the reading stopped.
bool refill_window(DataFileRecord& r, int64_t offset) {
    if (!r.file || offset >= r.size) return false;
    const auto want = static_cast<size_t>(std::min<int64_t>(kWindowBytes, r.size - offset));
    r.bytes.resize(want);
    size_t got = 0;
    if (::fseeko(r.file, static_cast<off_t>(offset), SEEK_SET) == 0) {
        got = std::fread(r.bytes.data(), 1, want, r.file);
    }
    r.bytes.resize(got);
    r.bytes_start = offset;
    if (got < want) r.size = offset + static_cast<int64_t>(got);
    return got > 0;
}

// The byte at `offset`, 0..255, or -1 beyond the end.
int byte_at(DataFileRecord& r, int64_t offset) {
    if (offset < 0 || offset >= r.size) return -1;
    const int64_t end = r.bytes_start + static_cast<int64_t>(r.bytes.size());
    if (offset < r.bytes_start || offset >= end) {
        if (!refill_window(r, offset)) return -1;
    }
    return r.bytes[static_cast<size_t>(offset - r.bytes_start)];
}

// Reads up to `count` bytes at the file's position and advances it.
size_t read_bytes(DataFileRecord& r, uint8_t* out, size_t count) {
    size_t done = 0;
    while (done < count && r.position < r.size) {
        const int64_t end = r.bytes_start + static_cast<int64_t>(r.bytes.size());
        if (r.position >= r.bytes_start && r.position < end) {
            const size_t n =
                static_cast<size_t>(std::min<int64_t>(end - r.position, static_cast<int64_t>(count - done)));
            std::memcpy(out + done, r.bytes.data() + (r.position - r.bytes_start), n);
            done += n;
            r.position += static_cast<int64_t>(n);
        } else if (r.file && count - done >= kWindowBytes) {
            // a large read goes straight into the caller's buffer
            const auto want =
                static_cast<size_t>(std::min<int64_t>(r.size - r.position, static_cast<int64_t>(count - done)));
            size_t got = 0;
            if (::fseeko(r.file, static_cast<off_t>(r.position), SEEK_SET) == 0) {
                got = std::fread(out + done, 1, want, r.file);
            }
            done += got;
            r.position += static_cast<int64_t>(got);
            if (got < want) r.size = r.position;
        } else if (!refill_window(r, r.position)) {
            break;
        }
    }
    return done;
}

// Opens a plain data file for reading; nullptr when it is missing, not a
// regular file, or does not open.
// The log names the game's path, the file looked for and the reason.
FILE* open_plain_file(const char* path, int64_t& size) {
    const std::string host_path = resolve_game_path(path);
    note_data_file_used(host_path);
    int error = 0;
    bool not_a_file = false;
    off_t length = 0;
    FILE* f = open_regular_file(host_path, error, not_a_file, &length);
    if (!f) {
        if (not_a_file) {
            LogMessage(LogCategory::data, "%s: cannot open %s: not a regular file", path, host_path.c_str());
        } else if (error != ENOENT || (!is_save_game_path(path) && !data_file_state().quiet_missing)) {
            // A save file that is not there yet is how every first game starts.
            LogMessage(LogCategory::data, "%s: cannot open %s: %s", path, host_path.c_str(), std::strerror(error));
        }
        return nullptr;
    }
    size = static_cast<int64_t>(length);
    return f;
}

// False, logged, for a game path that would lead outside the data folder.
bool stays_inside(const char* path) {
    if (is_confined_game_path(path)) return true;
    LogMessage(LogCategory::data, "%s: not opened: the name leads outside the data folder", path);
    return false;
}

void reset_record(DataFileRecord& r) {
    if (r.file) std::fclose(r.file);
    r = DataFileRecord{};
}

}  // namespace

DataFileState& data_file_state() {
    static DataFileState state;
    return state;
}

// ---- the archive hook and the archive settings --------------------------------

bool archive_use_enabled() { return data_file_state().use_archive; }

std::string archive_extension() { return data_file_state().archive_extension; }

int SetUseArchive(int flag) {
    data_file_state().use_archive = flag != 0;
    return 0;
}

// An extension longer than kMaxArchiveExtensionBytes is refused (-1) and the
// one in force stays.
int SetArchiveExtension(const char* extension) {
    if (!extension) return -1;
    const size_t length = std::strlen(extension);
    if (length > kMaxArchiveExtensionBytes) return -1;
    data_file_state().archive_extension.assign(extension, length);
    return 0;
}

// ---- data files by handle -------------------------------------------------------

int DataPathStaysInside(const char* path) { return path && is_confined_game_path(path) ? 1 : 0; }

static DataFileHandle open_data_file(const char* path);

DataFileHandle OpenDataFile(const char* path, int) {
    if (!path || !*path || !stays_inside(path)) return DataFileHandle::none;
    try {
        return open_data_file(path);
    } catch (const std::bad_alloc&) {
        LogMessage(LogCategory::data, "%s: cannot open: out of memory", path);
        return DataFileHandle::none;
    }
}

static DataFileHandle open_data_file(const char* path) {
    DataFileState& state = data_file_state();
    std::array<DataFileRecord, kMaxOpenDataFiles>& files = state.files;
    size_t slot = 0;
    while (slot < files.size() && files[slot].in_use) ++slot;
    if (slot == files.size()) {
        LogMessage(LogCategory::data, "%s: cannot open: %d data files are open already", path, kMaxOpenDataFiles);
        return DataFileHandle::none;
    }
    DataFileRecord& r = files[slot];

    if (state.use_archive) {
        std::vector<uint8_t> contents;
        switch (open_from_archive(path, contents)) {
            case ArchiveLookup::found:
                r = DataFileRecord{};
                r.in_use = true;
                r.size = static_cast<int64_t>(contents.size());
                r.bytes = std::move(contents);
                return DataFileHandle{static_cast<int32_t>(slot + 1)};
            case ArchiveLookup::missing:
                return DataFileHandle::none;
            case ArchiveLookup::no_archive:
                break;
        }
    }

    int64_t size = 0;
    FILE* f = open_plain_file(path, size);
    if (!f) return DataFileHandle::none;
    std::setvbuf(f, nullptr, _IONBF, 0);  // the window does the buffering
    r = DataFileRecord{};
    r.in_use = true;
    r.file = f;
    r.size = size;
    return DataFileHandle{static_cast<int32_t>(slot + 1)};
}

int DataFileExists(const char* path) {
    DataFileState& state = data_file_state();
    state.quiet_missing = true;
    const DataFileHandle file = OpenDataFile(path, 0);
    state.quiet_missing = false;
    if (file == DataFileHandle::none) return 0;
    CloseDataFile(file);
    return 1;
}

int CloseDataFile(DataFileHandle handle) {
    DataFileRecord* r = record_for(handle_number(handle));
    if (!r) return -1;
    reset_record(*r);
    return 0;
}

int ReadDataFile(void* buffer, int size, DataFileHandle handle) {
    DataFileRecord* r = record_for(handle_number(handle));
    if (!r || size < 0) return -1;
    if (size == 0) return 0;
    if (!buffer) return -1;
    return static_cast<int>(read_bytes(*r, static_cast<uint8_t*>(buffer), static_cast<size_t>(size)));
}

int ReadDataChar(DataFileHandle handle) {
    DataFileRecord* r = record_for(handle_number(handle));
    if (!r) return -1;
    const int c = byte_at(*r, r->position);
    if (c >= 0) ++r->position;
    return c;
}

int DataFileAtEnd(DataFileHandle handle) {
    const DataFileRecord* r = record_for(handle_number(handle));
    if (!r) return 1;
    return r->position >= r->size ? 1 : 0;
}

// One text line: the bytes up to the next LF, without the LF and without a CR
// right before it (a CR anywhere else is an ordinary byte).
// - At most size - 1 bytes are stored, then a 0. A longer line is cut there and
//   its rest comes with the next call; a line that fills the buffer exactly
//   takes its line end along, so it does not yield an extra empty line.
// - A Shift-JIS pair is never cut: a lead byte whose trail would not fit waits
//   for the next call. Only when not even one pair fits (size 2) is a lead
//   byte stored alone, so that every call moves on.
// - With size 1 the line is skipped: its bytes and its line end are consumed
//   and only the 0 is stored.
// Every call that does not return -1 consumes at least one byte, so reading
// until DataFileAtEnd always ends. Returns -1, storing an empty string, when
// nothing is left; -1 without storing anything for size <= 0 or a null buffer.
int ReadDataLine(char* buffer, int size, DataFileHandle handle) {
    if (!buffer || size <= 0) return -1;
    buffer[0] = 0;
    DataFileRecord* r = record_for(handle_number(handle));
    if (!r) return -1;
    if (byte_at(*r, r->position) < 0) return -1;

    const int capacity = size - 1;
    if (capacity == 0) {
        for (int c; (c = byte_at(*r, r->position)) >= 0;) {
            ++r->position;
            if (c == '\n') break;
        }
        return 0;
    }

    int stored = 0;
    for (;;) {
        const int c = byte_at(*r, r->position);
        if (c < 0) break;
        if (c == '\n') {
            r->position += 1;
            break;
        }
        if (c == '\r' && byte_at(*r, r->position + 1) == '\n') {
            r->position += 2;
            break;
        }
        if (stored == capacity) break;
        if (is_sjis_lead(c)) {
            const int trail = byte_at(*r, r->position + 1);
            if (trail >= 0 && trail != '\n' && trail != '\r') {
                if (stored + 2 <= capacity) {
                    buffer[stored++] = static_cast<char>(c);
                    buffer[stored++] = static_cast<char>(trail);
                    r->position += 2;
                    continue;
                }
                if (stored > 0) break;
            }
        }
        buffer[stored++] = static_cast<char>(c);
        r->position += 1;
    }
    buffer[stored] = 0;
    return stored;
}

// ---- for the rest of the platform ---------------------------------------------

static bool read_whole_file(const char* path, std::vector<uint8_t>& out);

bool read_whole_data_file(const char* path, std::vector<uint8_t>& out) {
    if (!path || !*path || !stays_inside(path)) return false;
    try {
        return read_whole_file(path, out);
    } catch (const std::bad_alloc&) {
        LogMessage(LogCategory::data, "%s: cannot read: out of memory", path);
        return false;
    }
}

static bool read_whole_file(const char* path, std::vector<uint8_t>& out) {
    if (data_file_state().use_archive) {
        std::vector<uint8_t> contents;
        switch (open_from_archive(path, contents)) {
            case ArchiveLookup::found:
                if (contents.size() > kMaxWholeDataFileBytes) {
                    LogMessage(LogCategory::data, "%s: not read: larger than %llu bytes", path,
                               static_cast<unsigned long long>(kMaxWholeDataFileBytes));
                    return false;
                }
                out.swap(contents);
                return true;
            case ArchiveLookup::missing:
                return false;
            case ArchiveLookup::no_archive:
                break;
        }
    }

    int64_t size = 0;
    FILE* f = open_plain_file(path, size);
    if (!f) return false;
    if (size < 0 || static_cast<uint64_t>(size) > kMaxWholeDataFileBytes) {
        LogMessage(LogCategory::data, "%s: not read: larger than %llu bytes", path,
                   static_cast<unsigned long long>(kMaxWholeDataFileBytes));
        std::fclose(f);
        return false;
    }
    std::vector<uint8_t> data;
    try {
        data.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        std::fclose(f);
        throw;
    }
    const size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), f);
    const bool failed = std::ferror(f) != 0;
    const int error = errno;
    std::fclose(f);
    if (failed) {
        LogMessage(LogCategory::data, "%s: cannot read: %s", path, std::strerror(error));
        return false;
    }
    data.resize(got);  // a file that shrank since its size was taken
    out.swap(data);
    return true;
}

int64_t data_file_position(DataFileHandle handle) {
    const DataFileRecord* r = record_for(handle_number(handle));
    return r ? r->position : -1;
}

void close_all_data_files() {
    for (DataFileRecord& r : data_file_state().files) {
        if (r.in_use) reset_record(r);
    }
}

int open_data_file_count() {
    const std::array<DataFileRecord, kMaxOpenDataFiles>& files = data_file_state().files;
    return static_cast<int>(
        std::count_if(files.begin(), files.end(), [](const DataFileRecord& r) { return r.in_use; }));
}
