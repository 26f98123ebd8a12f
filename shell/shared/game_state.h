// The program-wide state through which the modes hand work to each other.
// Everything is zero at program start unless a file read gives it a value.
#pragma once

#include <cstdint>

// Game modes (values of game_mode, the numbers the state log prints). A
// scoped enumeration: a number is no mode without a cast, and a switch that
// misses a mode is flagged.
enum class GameMode : int32_t {
    mode_title = 0,
    mode_unused = 1,
    mode_stage = 2,
    mode_game_over = 3,
    mode_stage_advance = 4,
    mode_story = 5,
    mode_gallery = 6,
    mode_ranking = 7,
    mode_stage_select = 8,
    mode_quit = 9,
};
using enum GameMode;

// Keyboard scan codes the game uses.
enum KeyCode : int {
    scan_escape = 0x01,
    scan_backspace = 0x0E,
    scan_tab = 0x0F,
    scan_f1 = 0x3B,  // the player's menu (the port's own key)
    scan_r = 0x13,
    scan_t = 0x14,
    scan_p = 0x19,
    scan_enter = 0x1C,
    scan_left_ctrl = 0x1D,
    scan_a = 0x1E,
    scan_z = 0x2C,
    scan_x = 0x2D,
    scan_c = 0x2E,
    scan_v = 0x2F,
    scan_b = 0x30,
    scan_space = 0x39,
    scan_f5 = 0x3F,
    scan_right_ctrl = 0x9D,
    scan_up = 0xC8,
    scan_page_up = 0xC9,
    scan_left = 0xCB,
    scan_right = 0xCD,
    scan_down = 0xD0,
    scan_page_down = 0xD1,
};

// The program-wide state: the mode, the fade, the input model, the score and
// progress, the sound switches and the hand-over flags. Everything is zero at
// program start unless a file read gives it a value.
struct GameState {
    // Mode and frame
    GameMode game_mode = mode_title;
    int32_t fade_level = 0;
    uint8_t fade_out_active = 0;
    uint8_t fade_in_active = 0;
    int32_t last_frame_time = 0;
    int32_t frame_counter = 0;
    uint8_t capture_screen_request = 0;
    // screen_capture_image is slot 246 of image_table (data/asset_catalogue.h).

    // Input
    uint8_t key_table[256] = {};
    int32_t key_hold_frames[256] = {};

    // Score and progress
    int32_t score = 0;
    int32_t score_chain = 0;
    int32_t stage_start_score = 0;
    int32_t stage_number = 0;
    int32_t saved_progress = 0;
    uint8_t gallery_unlocked = 0;
    int32_t hi_scores[11] = {};

    // Sound settings (the four bytes of setting.dat)
    uint8_t enemy_sounds_muted = 0;
    uint8_t se_muted = 0;
    uint8_t bgm_muted = 0;
    uint8_t settings_reserved = 0;

    // Hand-over flags between the shell and stage play
    uint8_t ready_active = 0;
    uint8_t clear_active = 0;
    uint8_t options_open = 0;
};

extern GameState game;

// Sets the whole record back to its program-start value.
void reset_game_state();

// True in the frame a key's hold counter equals 1.
inline bool key_pressed(int code) { return code >= 0 && code < 256 && game.key_hold_frames[code] == 1; }
