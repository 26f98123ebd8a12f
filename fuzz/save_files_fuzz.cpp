// Fuzz target of the three save files. Input layout:
//   byte 0     bit 0, 1, 2: setting.dat, save00.dat, HiScore.dat exist;
//              bit 3: the score of the game that ends is the progress value
//   byte 1, 2  lengths of setting.dat and save00.dat (each modulo 9)
//   the rest   setting.dat's bytes, save00.dat's bytes, then HiScore.dat
//              (at most 48 bytes)
// The files are read at start-up as the game reads them, the title, the
// stage select (every move) and the ranking screen run on what
// was read, a game ends (the hi-score table is sorted and written), progress
// is saved, the options panel writes the settings, and the quit path writes
// the files again. Every file written must then read back as what the game
// holds, and the reserved settings byte must survive unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/save_files.h"
#include "fuzz/fuzz_support.h"
#include "shell/game_main.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/sound_events.h"
#include "shell/shared/game_state.h"
#include "shell/screen_records.h"
#include "story/engine/script_state.h"
#include "screens/screen_states.h"

namespace {

void set_up_folder() {
    fuzz::start_platform(16, 12);
    reset_game_state();
    create_screen_records();
}

std::string read_back(const char* path) {
    uint8_t bytes[64];
    const int got = ReadPlainFile(path, bytes, sizeof bytes);
    return got < 0 ? std::string() : std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(got));
}

int32_t int32_at(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

[[noreturn]] void mismatch(const char* what) {
    std::fprintf(stderr, "save files: %s\n", what);
    std::abort();
}

void place(const char* path, bool present, const uint8_t* bytes, size_t size) {
    if (present) {
        fuzz::put_file(path, bytes, size);
    } else {
        fuzz::remove_file(path);
    }
}

void run_frames(GameMode mode, const int* keys, int count) {
    game.game_mode = mode;
    for (int k = 0; k < count && game.game_mode == mode; ++k) {
        fuzz::FrameInput in;
        in.keys[0] = keys[k];
        fuzz::set_input(in);
        if (!run_game_frame()) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (set_up_folder(), true);
    (void)ready;
    if (size < 3) return 0;
    fuzz::begin_run(size);
    const uint8_t flags = data[0];
    const size_t settings_size = std::min<size_t>(data[1] % 9, size - 3);
    const size_t progress_size = std::min<size_t>(data[2] % 9, size - 3 - settings_size);
    const uint8_t* settings = data + 3;
    const uint8_t* progress = settings + settings_size;
    const uint8_t* scores = progress + progress_size;
    const size_t scores_size = std::min<size_t>(48, size - 3 - settings_size - progress_size);
    place("save/setting.dat", flags & 1, settings, settings_size);
    place("save/save00.dat", flags & 2, progress, progress_size);
    place("save/HiScore.dat", flags & 4, scores, scores_size);

    // Start-up, in the game's order.
    reset_game_state();
    seed_random(1);
    clear_script_text();
    read_settings_file();
    read_hiscore_file();
    read_ranking_table(screens.ranking_state);
    read_save_file();
    const uint8_t reserved = game.settings_reserved;

    // The screens that show what was read.
    screens.title_menu_state = TitleMenuState{};
    screens.stage_select_state = StageSelectState{};
    static const int title_keys[] = {0xD0, 0, 0xD0, 0, 0xC8, 0, 0xC8};
    run_frames(mode_title, title_keys, 7);
    static const int select_keys[] = {0xD0, 0, 0xCB, 0, 0xD0, 0, 0xD0, 0, 0xCD, 0, 0xC8, 0xCB};
    run_frames(mode_stage_select, select_keys, 12);
    if (screens.stage_select_state.selected_item < 0 || screens.stage_select_state.selected_item > 9 ||
        (screens.stage_select_state.selected_item > 0 &&
         screens.stage_select_state.selected_item >= game.saved_progress)) {
        mismatch("the stage select offers a stage that was not reached");
    }
    static const int ranking_keys[] = {0, 0};
    run_frames(mode_ranking, ranking_keys, 2);

    // A game ends, progress is saved, the options write the settings, the game quits.
    game.score = (flags & 8) ? game.saved_progress : static_cast<int32_t>(flags) * 1000;
    screens.ranking_state.pending_score = game.score;
    record_hiscore();
    read_ranking_table(screens.ranking_state);
    game.stage_number = static_cast<int32_t>(flags % 12);
    save_progress();
    write_settings_file();
    write_save_and_hiscore_files();

    const std::string settings_file = read_back("save\\setting.dat");
    const std::string progress_file = read_back("save\\save00.dat");
    const std::string scores_file = read_back("save\\HiScore.dat");
    if (settings_file.size() != 4 || static_cast<uint8_t>(settings_file[3]) != reserved ||
        static_cast<uint8_t>(settings_file[0]) != game.enemy_sounds_muted ||
        static_cast<uint8_t>(settings_file[1]) != game.se_muted ||
        static_cast<uint8_t>(settings_file[2]) != game.bgm_muted) {
        mismatch("setting.dat does not hold the settings");
    }
    if (progress_file.size() != 4 || int32_at(progress_file, 0) != game.saved_progress) {
        mismatch("save00.dat does not hold the progress");
    }
    if (scores_file.size() != 40) mismatch("HiScore.dat is not 40 bytes");
    for (int k = 0; k < 10; ++k) {
        if (int32_at(scores_file, 4 * static_cast<size_t>(k)) != game.hi_scores[k]) mismatch("HiScore.dat differs");
        if (screens.ranking_state.ranking_scores[k] != game.hi_scores[k])
            mismatch("the ranking differs from the table");
        if (k > 0 && game.hi_scores[k] > game.hi_scores[k - 1]) mismatch("the table is not sorted after a game");
    }
    fuzz::set_input(fuzz::FrameInput{});
    take_sound_events();
    return 0;
}
