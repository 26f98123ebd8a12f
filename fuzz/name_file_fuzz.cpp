// Fuzz target of the scene and gallery name files: the input is written as
// "adv\firstload7" and as "adv\set\gly\g_load7"; scene 7 is started both ways
// (a new scene and a gallery replay) through the real name-file reader and
// script loader, and each runs for four frames. The folder holds a few
// scripts a name can lead to (names in fuzz/dict/name_file.dict).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "shell/game_main.h"
#include "platform/random.h"
#include "platform/sound_events.h"
#include "shell/shared/game_state.h"
#include "shell/screen_records.h"
#include "story/engine/script_state.h"
#include "story/engine/story_start.h"
#include "story/engine/story_state.h"

namespace {

void set_up_folder() {
    fuzz::start_platform(16, 12);
    fuzz::put_file("adv/s0.txt", "\x82\xa0@@pl;@@end;");
    fuzz::put_file("adv/scene/s1.txt", "@@ts 0;\x82\xa2\x82\xa4@@cp;@@end;");
    fuzz::put_file("adv/set/gly/x.txt", "@@end;");
    reset_game_state();
    create_screen_records();
}

void play(int32_t scene) {
    clear_script_text();
    story_state.script_state.story_result = 0;
    reset_game_state();
    seed_random(1);
    game.game_mode = mode_story;
    start_story(scene);
    for (int k = 0; k < 4 && game.game_mode == mode_story; ++k) {
        fuzz::FrameInput in;
        in.mouse_buttons = k == 1 ? 1 : 0;
        fuzz::set_input(in);
        if (!run_game_frame()) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (set_up_folder(), true);
    (void)ready;
    fuzz::put_file("adv/firstload7", data, size);
    fuzz::begin_run(size);
    fuzz::put_file("adv/set/gly/g_load7", data, size);
    play(7);
    play(-7);
    fuzz::set_input(fuzz::FrameInput{});
    take_sound_events();
    return 0;
}
