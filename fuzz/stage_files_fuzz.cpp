// Fuzz target of the stage files: the input up to its first zero byte is
// "map\MAP0.txt", the rest "map\setting\setting0.txt" (no zero byte: no
// settings file). The stage is set up from them through the real readers and
// then played for 300 frames as the shell plays it: the player walks about,
// grabs, releases and uses the hot keys (options panel, mutes, retry) while
// the enemies think, walk, capture and fill their gauges.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "shell/game_main.h"
#include "platform/random.h"
#include "platform/sound_events.h"
#include "shell/shared/game_state.h"
#include "shell/screen_records.h"
#include "stage/enemy.h"
#include "stage/player.h"
#include "stage/roulette.h"
#include "stage/stage_setup.h"
#include "stage/stage_state.h"
#include "screens/screen_states.h"

namespace {

constexpr int frames_per_run = 300;

void set_up_folder() {
    fuzz::start_platform(16, 12);
    reset_game_state();
    create_screen_records();
}

// A fixed walk: each direction held for a few frames, Z now and then, and
// once each the options panel (P, then Down and Z), a mute key and a retry.
fuzz::FrameInput input_for_frame(int k, uint64_t& state) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const unsigned r = static_cast<unsigned>(state >> 33);
    static const int arrows[4] = {0xC8, 0xD0, 0xCB, 0xCD};
    fuzz::FrameInput in;
    in.keys[0] = arrows[(k / 9 + (r & 1)) % 4];
    if (r % 5 == 0) in.keys[1] = 0x2C;  // Z: grab
    if (k == 120) in.keys[2] = 0x19;    // P: options panel
    if (k == 124) in.keys[2] = 0xD0;
    if (k == 126) in.keys[2] = 0x2C;
    if (k == 150) in.keys[2] = 0x2F;  // V
    if (k == 200) in.keys[2] = 0x13;  // R: retry
    if (k % 11 == 5) in.pad_bits = 1 << (r % 6);
    return in;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (set_up_folder(), true);
    (void)ready;
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    fuzz::begin_run(size);
    const size_t map_size = zero ? static_cast<size_t>(zero - data) : size;
    fuzz::put_file("map/MAP0.txt", data, map_size);
    if (zero) {
        fuzz::put_file("map/setting/setting0.txt", zero + 1, size - map_size - 1);
    } else {
        fuzz::remove_file("map/setting/setting0.txt");
    }

    reset_game_state();
    reset_stage_state();
    clear_enemy_slots();
    discard_roulette();
    seed_random(1);
    stage_state.ready_sequence = ReadySequence{};
    stage_state.clear_sequence = ClearSequence{};
    stage_state.result_screen = ResultScreen{};
    screens.options_state = OptionsState{};
    game.stage_number = 0;
    reset_player();
    setup_stage();
    game.game_mode = mode_stage;
    uint64_t walk = 1;
    for (int k = 0; k < frames_per_run && game.game_mode == mode_stage; ++k) {
        fuzz::set_input(input_for_frame(k, walk));
        if (!run_game_frame()) break;
    }
    fuzz::set_input(fuzz::FrameInput{});
    take_sound_events();
    return 0;
}
