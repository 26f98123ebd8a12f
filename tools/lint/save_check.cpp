/*
 * Reads the three save files and warns about sizes and values the game would read oddly.
 * check_save_files runs all three checks, and check_save_file runs the one whose exact game path
 * it is given. Every warning has the kind save-file and is placed at the offending byte, turned
 * into a line and column by counting LF bytes, so a whole-file size problem sits at 1:1. A file
 * that cannot be read yields no finding.
 */
#include "tools/lint/save_check.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/data_files.h"
#include "platform/platform.h"
#include "tools/lint/lint_context.h"

namespace {

constexpr const char* settings_path = "save\\setting.dat";
constexpr const char* progress_path = "save\\save00.dat";
constexpr const char* hiscore_path = "save\\HiScore.dat";

int32_t int32_at(const std::vector<uint8_t>& b, size_t at) {
    // The value is little-endian: bytes 0B 00 00 00 read as 11. The caller must ensure that four
    // bytes exist from `at`.
    return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
                                (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}

std::string bytes_text(size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// The line and column of a byte in a binary file (lines end at LF bytes).
void place_of(const std::vector<uint8_t>& b, size_t at, int32_t& line, int32_t& column) {
    line = 1;
    size_t start = 0;
    // With no LF before it, byte 8 of a file is placed at 1:9.
    for (size_t i = 0; i < at && i < b.size(); ++i) {
        if (b[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    column = static_cast<int32_t>(at - start) + 1;
}

void warn_at(LintContext& ctx, const char* path, const std::vector<uint8_t>& b, size_t at, const std::string& message) {
    int32_t line = 0;
    int32_t column = 0;
    place_of(b, at, line, column);
    ctx.findings.warning(path, line, column, "save-file", message);
}

// A plain file of the save folder, as the game reads it; false when it does not open.
bool read_plain(const char* path, std::vector<uint8_t>& out) {
    // Reads at most 65536 bytes. A negative count from ReadPlainFile is treated as the file not
    // opening, and the buffer is then emptied.
    constexpr int limit = 1 << 16;
    out.resize(limit);
    const int got = ReadPlainFile(path, out.data(), limit);
    if (got < 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(got));
    return true;
}

void check_settings(LintContext& ctx) {
    std::vector<uint8_t> b;
    // The settings file goes through the data-file reader, while progress and high scores are read
    // as plain files.
    if (!read_whole_data_file(settings_path, b)) return;
    if (b.size() != 4) {
        warn_at(ctx, settings_path, b, 0,
                "the file has " + bytes_text(b.size()) + "; 4 expected (" +
                    (b.size() < 4 ? "the missing ones read as 0)" : "the rest is ignored)"));
    }
    static const char* const names[3] = {"the imps' voices switch", "the sound effects switch", "the music switch"};
    // Only the first three bytes are checked, and only as many of them as the file holds; the
    // fourth byte's value is not examined.
    for (size_t i = 0; i < 3 && i < b.size(); ++i) {
        if (b[i] > 1) {
            warn_at(ctx, settings_path, b, i,
                    std::string(names[i]) + " holds " + std::to_string(b[i]) + "; 0 (on) or 1 (muted) expected");
        }
    }
}

void check_progress(LintContext& ctx) {
    std::vector<uint8_t> b;
    if (!read_plain(progress_path, b)) return;
    if (b.size() != 4) {
        warn_at(ctx, progress_path, b, 0,
                "the file has " + bytes_text(b.size()) + "; 4 expected" +
                    (b.size() < 4 ? " (the game starts from no progress)" : ""));
    }
    if (b.size() >= 4) {
        const int32_t progress = int32_at(b, 0);
        // The value is read only when the file has at least 4 bytes; anything outside 0 to 10 gets
        // a warning at byte 0.
        if (progress < 0 || progress > 10) {
            warn_at(ctx, progress_path, b, 0, "the progress is " + std::to_string(progress) + "; 0 to 10 expected");
        }
    }
}

void check_hiscores(LintContext& ctx) {
    std::vector<uint8_t> b;
    if (!read_plain(hiscore_path, b)) return;
    if (b.size() != 40) {
        warn_at(ctx, hiscore_path, b, 0,
                "the file has " + bytes_text(b.size()) + "; 40 expected (ten scores of 4 bytes)");
    }
    // Only whole 4-byte scores are checked: a 22-byte file gives scores 1 to 5.
    for (size_t k = 0; k < 10 && 4 * k + 4 <= b.size(); ++k) {
        const int32_t score = int32_at(b, 4 * k);
        if (score < 0) {
            warn_at(ctx, hiscore_path, b, 4 * k, "score " + std::to_string(k + 1) + " is negative");
        } else if (k > 0 && score > int32_at(b, 4 * (k - 1))) {
            warn_at(ctx, hiscore_path, b, 4 * k,
                    "score " + std::to_string(k + 1) + " is higher than the one before; the table is kept best first");
        }
    }
}

}  // namespace

void check_save_files(LintContext& ctx) {
    check_settings(ctx);
    check_progress(ctx);
    check_hiscores(ctx);
}

bool check_save_file(LintContext& ctx, const std::string& game_path) {
    if (game_path == settings_path) {
        check_settings(ctx);
    } else if (game_path == progress_path) {
        check_progress(ctx);
    } else if (game_path == hiscore_path) {
        check_hiscores(ctx);
    } else {
        return false;
    }
    return true;
}
