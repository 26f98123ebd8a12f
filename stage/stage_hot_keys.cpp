/*
 * Reads the stage's keyboard shortcuts. These are the options-panel toggle, which pauses
 * everything else while the panel is open, the three sound switches, retry, return to the title,
 * and a two-Ctrl shortcut that starts the clear sequence. The mute flags set here are the ones
 * play_effect and the enemy voice volume follow.
 */
#include "stage/stage_hot_keys.h"

#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "shell/modes/mode_change.h"
#include "shell/shared/game_state.h"
#include "stage/stage_sounds.h"
#include "story/engine/story_start.h"

void retry_stage() {
    // Loops are stopped first so that no enemy voice carries into the story scene.
    stop_stage_loops();
    game.score = game.stage_start_score;
    game.options_open = 0;
    start_story(game.stage_number);
    change_mode(mode_story);
}

void leave_stage_for_title() {
    stop_stage_loops();
    game.options_open = 0;
    change_mode(mode_title);
}

bool run_stage_hot_keys() {
    if (key_pressed(scan_p)) {
        if (game.options_open == 1) {
            // After P closes the panel, the frame goes on to read the other keys.
            game.options_open = 0;  // a second P closes the panel and the stage goes on
        } else {
            game.options_open = 1;
            // Returning at once means no other key is read in the frame the panel opens.
            return true;
        }
    } else if (game.options_open == 1) {
        return true;  // the panel is open: the stage is paused and the panel takes the keys
    }

    if (key_pressed(scan_b)) {
        if (game.bgm_muted != 0) {
            game.bgm_muted = 0;
            PlaySound(sound_handle(sound_stage_bgm), PlayMode::loop, 1);
        } else {
            game.bgm_muted = 1;
            stop_stage_sound(sound_stage_bgm);
        }
    }
    if (key_pressed(scan_v)) {
        if (game.enemy_sounds_muted != 0) {
            game.enemy_sounds_muted = 0;
            // 255 and 0 are the values set_enemy_voice_volume treats as normal and silent.
            set_enemy_voice_volume(255);
        } else {
            game.enemy_sounds_muted = 1;
            set_enemy_voice_volume(0);
        }
    }
    if (key_pressed(scan_c)) game.se_muted = game.se_muted != 0 ? 0 : 1;
    if (key_pressed(scan_r)) retry_stage();
    if (key_pressed(scan_t)) leave_stage_for_title();
    return false;
}

void run_stage_clear_shortcut() {
    // Holding one Ctrl uses the held state, and the other Ctrl must be newly pressed this frame,
    // in either order.
    const bool left_then_right = IsKeyDown(scan_left_ctrl) == 1 && key_pressed(scan_right_ctrl);
    const bool right_then_left = IsKeyDown(scan_right_ctrl) == 1 && key_pressed(scan_left_ctrl);
    if (!left_then_right && !right_then_left) return;
    game.clear_active = 1;
    stop_stage_sound(sound_stage_bgm);
    play_effect(sound_clear);
}
