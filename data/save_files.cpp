// setting.dat: four bytes (enemy voices muted, effects muted, music muted,
// a reserved byte kept as read). save00.dat: the progress as one int32.
// HiScore.dat: ten int32 scores, best first. All numbers little-endian.
#include "data/save_files.h"

#include <cstdint>

#include "platform/platform.h"
#include "shell/shared/game_state.h"

namespace {

constexpr const char* settings_path = "save\\setting.dat";
constexpr const char* progress_path = "save\\save00.dat";
constexpr const char* hiscore_path = "save\\HiScore.dat";

// Bytes 01 00 00 80 give 0x80000001, which the final cast turns into -2147483647.
int32_t get_int32(const uint8_t* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
}

void put_int32(uint8_t* bytes, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    bytes[0] = static_cast<uint8_t>(v);
    bytes[1] = static_cast<uint8_t>(v >> 8);
    bytes[2] = static_cast<uint8_t>(v >> 16);
    bytes[3] = static_cast<uint8_t>(v >> 24);
}

// Only slots 0 to 9 are written; slot 10 is the scratch slot record_hiscore sorts into.
void write_score_file() {
    uint8_t bytes[40];
    for (int k = 0; k < 10; ++k) put_int32(bytes + 4 * k, game.hi_scores[k]);
    // A failed write keeps the old file; the platform logs it and the game goes on.
    (void)WritePlainFile(hiscore_path, bytes, sizeof bytes);
}

void write_progress_file(int32_t value) {
    uint8_t bytes[4];
    put_int32(bytes, value);
    (void)WritePlainFile(progress_path, bytes, sizeof bytes);  // failure: as for HiScore.dat
}

}  // namespace

bool read_score_file(int32_t scores[10]) {
    uint8_t bytes[40] = {};
    const int got = ReadPlainFile(hiscore_path, bytes, sizeof bytes);
    if (got < 0) return false;
    // A partial last entry is dropped: a 10-byte file fills scores 0 and 1, and the rest become 0.
    for (int k = 0; k < 10; ++k) scores[k] = (got >= 4 * (k + 1)) ? get_int32(bytes + 4 * k) : 0;
    return true;
}

void read_settings_file() {
    uint8_t* const targets[4] = {&game.enemy_sounds_muted, &game.se_muted, &game.bgm_muted, &game.settings_reserved};
    // Cleared first, so a missing or short file leaves 0 in every byte it does not supply.
    for (uint8_t* target : targets) *target = 0;
    const DataFileHandle file = OpenDataFile(settings_path, 0);
    if (file == DataFileHandle::none) return;
    for (uint8_t* target : targets) {
        uint8_t byte = 0;
        if (ReadDataFile(&byte, 1, file) == 1) *target = byte;
    }
    CloseDataFile(file);
}

void write_settings_file() {
    const uint8_t bytes[4] = {game.enemy_sounds_muted, game.se_muted, game.bgm_muted, game.settings_reserved};
    (void)WritePlainFile(settings_path, bytes, sizeof bytes);  // failure: as for HiScore.dat
}

void read_save_file() {
    game.saved_progress = 0;
    uint8_t bytes[4] = {};
    const int got = ReadPlainFile(progress_path, bytes, sizeof bytes);
    if (got < 0) return;
    if (got == 4) game.saved_progress = get_int32(bytes);
    // A missing file returns above and leaves gallery_unlocked as it was, while a file that is not
    // exactly 4 bytes gives progress 0 and locks the gallery.
    game.gallery_unlocked = game.saved_progress > 9 ? 1 : 0;
}

void save_progress() {
    // Progress only rises and is capped at 10, so stage 12 over a saved 5 writes 10; stage 11 over
    // a saved 10 still passes this test and rewrites 10.
    if (game.stage_number <= game.saved_progress) return;
    const int32_t value = game.stage_number >= 10 ? 10 : game.stage_number;
    write_progress_file(value);
    game.saved_progress = value;
    if (value > 9) game.gallery_unlocked = 1;
}

void read_hiscore_file() {
    for (int k = 0; k < 10; ++k) game.hi_scores[k] = 0;
    if (!read_score_file(game.hi_scores)) return;
    // Slot 10 is cleared only after a successful read.
    game.hi_scores[10] = 0;
}

// The current score goes into slot 10 and the exchange sort orders all 11 slots best first, so the
// lowest one ends in slot 10 and is not written. For example, ten scores 100 down to 10 with a
// score of 55 keep 55 and drop 10.
void record_hiscore() {
    game.hi_scores[10] = game.score;
    for (int i = 0; i <= 9; ++i) {
        for (int j = i + 1; j <= 10; ++j) {
            if (game.hi_scores[i] < game.hi_scores[j]) {
                const int32_t swap = game.hi_scores[i];
                game.hi_scores[i] = game.hi_scores[j];
                game.hi_scores[j] = swap;
            }
        }
    }
    write_score_file();
}

void write_save_and_hiscore_files() {
    // The saved progress is written as it is held, without the cap that save_progress applies.
    write_progress_file(game.saved_progress);
    write_score_file();
}
