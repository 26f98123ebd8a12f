// What the script targets share: a script file loaded as scene 0's first
// script through the real name file and the data-file layer, and the story
// mode run for up to 300 story ticks (75 frames) with clicks, a double click,
// the skip keys and the window toggle, exactly as the shell runs it.
//
// The folder beside the script holds small pictures, sounds and scripts under
// the names in fuzz/dict/story_script.dict, so that commands that load them
// find something to draw or play.
#include "fuzz/script_scene.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "shell/game_main.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/sound_events.h"
#include "shell/shared/game_state.h"
#include "shell/screen_records.h"
#include "story/engine/scene_records.h"
#include "story/engine/script_state.h"
#include "story/engine/script_variables.h"
#include "story/engine/story_pictures.h"
#include "story/engine/story_start.h"
#include "story/view/story_input.h"
#include "story/engine/story_state.h"

namespace {

constexpr int frames_per_run = 75;  // four story ticks each

const std::string utf8_mark = "\xEF\xBB\xBF";

void set_up_folder(bool utf8) {
    fuzz::start_platform(16, 12);
    const std::string png = fuzz::tiny_png();
    const std::string wave = fuzz::tiny_wave();
    fuzz::put_file("adv/firstload0", "fuzz.txt");
    for (const char* name : {"a.png", "b.png", "c.jpg", "d.bmp", "bg/a.png", "ch/a.png", "an0.png", "an1.png",
                             "an2.png", "bar/parts00.png", "bar/defaut01.bmp", "bar/skip01.png", "bar/skip02.png",
                             "bar/star_s.bmp", "bar/star_m.bmp", "bar/star_l.bmp", "bar/star_o.bmp"}) {
        fuzz::put_file(std::string("adv/") + name, png);
    }
    for (const char* name : {"s.wav", "m.ogg", "bgm/a.ogg"}) fuzz::put_file(std::string("adv/") + name, wave);
    // Scripts for "ls" and "re_scr": a short one, one that ends the scene, one
    // that loads itself again.
    const std::string mark = utf8 ? utf8_mark : "";
    fuzz::put_file("adv/n.txt",
                   mark + (utf8 ? "\xE3\x81\x82\xE3\x81\x84" : "\x82\xa0\x82\xa2") + "@@pl;@@cp;@@lb a.png;@@end;");
    fuzz::put_file("adv/e.txt", mark + "@@end;");
    fuzz::put_file("adv/l.txt", mark + "@@ls l.txt;");
    reset_game_state();
    create_screen_records();
}

// The engine back to a fresh run: the scene records, waits, variables, the
// free pictures, the generator, sound and music.
void reset_story_engine() {
    clear_script_text();
    story_state.script_state.script_length = 0;
    story_state.script_state.script_pos = 0;
    story_state.script_state.story_result = 0;
    clear_all_text_cells();
    story_state.text_page = TextPage{};
    story_state.text_page.font_size = 16;
    story_state.click_wait = false;
    story_state.timed_wait_active = false;
    story_state.timed_wait_start = 0;
    story_state.bar_mode = 0;
    story_state.story_input = StoryInput{};
    story_state.story_input.double_click_ms = 500;
    std::memset(story_state.story_key_hold, 0, sizeof story_state.story_key_hold);
    std::memset(story_state.script_flags, 0, sizeof story_state.script_flags);
    std::memset(story_state.script_data, 0, sizeof story_state.script_data);
    for (ForegroundPicture& p : story_state.foreground_pictures) {
        release_story_picture(p.picture);
        p = ForegroundPicture{};
    }
    story_state.screen_effects = ScreenEffects{};
    StopMusic();
    PlaySoundFile("", PlayMode::wait);
    seed_random(1);
}

// The reader's input in frame k: a click every fourth frame, a double click
// at frame 30, the skip key held for a while, the window hidden and shown by
// the right button, Z and Space, the pad button, the mouse over the choices.
fuzz::FrameInput input_for_frame(int k) {
    fuzz::FrameInput in;
    in.mouse_x = 100 + (k * 37) % 600;
    in.mouse_y = 380 + (k * 23) % 200;
    if (k % 4 == 1 || k == 31) in.mouse_buttons |= 1;
    if (k == 12 || k == 50) in.mouse_buttons |= 2;
    if (k >= 40 && k < 48) in.keys[0] = 0x1D;   // left Ctrl
    if (k == 20 || k == 60) in.keys[1] = 0x2C;  // Z
    if (k == 22) in.keys[1] = 0x39;             // Space
    if (k % 7 == 3) in.pad_bits = 0x10;
    return in;
}

}  // namespace

namespace fuzz {

void run_script_scene(const uint8_t* data, size_t size, bool utf8) {
    static const bool ready = (set_up_folder(utf8), true);
    (void)ready;
    if (utf8) {
        std::string bytes = utf8_mark;
        bytes.append(reinterpret_cast<const char*>(data), size);
        fuzz::put_file("adv/fuzz.txt", bytes);
    } else {
        fuzz::put_file("adv/fuzz.txt", data, size);
    }
    fuzz::begin_run(size);
    reset_game_state();
    reset_story_engine();
    game.game_mode = mode_story;
    start_story(0);
    for (int k = 0; k < frames_per_run && game.game_mode == mode_story; ++k) {
        fuzz::set_input(input_for_frame(k));
        if (!run_game_frame()) break;
    }
    fuzz::set_input(fuzz::FrameInput{});
    take_sound_events();
}

}  // namespace fuzz
