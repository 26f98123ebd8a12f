/*
 * Runs the options panel. Left and right move the cursor between the items, and Z or Space carries
 * out the selected item and then writes the settings file. draw_options shows the panel, the
 * cursor and a mark for each of the three mute flags.
 */
#include "screens/options.h"

#include "data/asset_catalogue.h"
#include "data/save_files.h"
#include "platform/platform.h"
#include "shell/shared/game_state.h"
#include "stage/stage_hot_keys.h"
#include "stage/stage_sounds.h"

namespace {

constexpr int32_t panel_y = 440;

void carry_out(int32_t item) {
    switch (item) {
        case options_to_title:
            leave_stage_for_title();
            break;
        case options_resume:
            game.options_open = 0;
            break;
        case options_retry:
            retry_stage();
            break;
        case options_enemy_voices:
            // Unmuting restores volume 255 and muting sets it to 0, so the flag and the volume
            // change together.
            if (game.enemy_sounds_muted == 1) {
                game.enemy_sounds_muted = 0;
                set_enemy_voice_volume(255);
            } else {
                game.enemy_sounds_muted = 1;
                set_enemy_voice_volume(0);
            }
            break;
        case options_effects:
            // Only the flag changes here; no sound is stopped or started.
            game.se_muted = game.se_muted == 1 ? 0 : 1;
            break;
        case options_music:
            // The music is stopped either way, and is started again, looping, only when it was
            // muted before.
            stop_stage_sound(sound_stage_bgm);
            if (game.bgm_muted == 1) {
                game.bgm_muted = 0;
                PlaySound(sound_handle(sound_stage_bgm), PlayMode::loop, 1);
            } else {
                game.bgm_muted = 1;
            }
            break;
        default:
            break;
    }
}

}  // namespace

// Each item sits 40 pixels right of the one before it, so item 1 would be at x 548.
int32_t options_item_x(int32_t item) { return 508 + 40 * item; }

// A flag of 1 puts the mark at 559; any other value puts it at 527.
int32_t options_mark_y(uint8_t flag) { return flag == 1 ? 559 : 527; }

void update_options(OptionsState& state) {
    // Left wins when both keys are pressed, and the cursor stops at the first and last items
    // instead of wrapping.
    if (key_pressed(scan_left)) {
        if (state.selected_item > options_to_title) state.selected_item -= 1;
    } else if (key_pressed(scan_right)) {
        if (state.selected_item < options_music) state.selected_item += 1;
    }
    if (!key_pressed(scan_z) && !key_pressed(scan_space)) return;
    carry_out(state.selected_item);
    // The file is written after every confirmed item, including resume and leaving for the title.
    write_settings_file();
}

void draw_options(const OptionsState& state) {
    DrawImage(480, panel_y, assets.image_table[slot_options_panel], Transparency::opaque);
    DrawImage(options_item_x(state.selected_item), panel_y, assets.image_table[slot_options_cursor],
              Transparency::keyed);
    DrawImage(options_item_x(options_enemy_voices), options_mark_y(game.enemy_sounds_muted),
              assets.image_table[slot_options_mark], Transparency::keyed);
    DrawImage(options_item_x(options_effects), options_mark_y(game.se_muted), assets.image_table[slot_options_mark],
              Transparency::keyed);
    DrawImage(options_item_x(options_music), options_mark_y(game.bgm_muted), assets.image_table[slot_options_mark],
              Transparency::keyed);
}
