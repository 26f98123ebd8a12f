/*
 * Defines the shared game globals with their start values. reset_game_state puts every one of them
 * back to zero, so a variable added here must be added there as well for a restart to clear it.
 */
#include "shell/game_state.h"

#include <cstring>

int32_t game_mode = 0;
int32_t fade_level = 0;
uint8_t fade_out_active = 0;
uint8_t fade_in_active = 0;
int32_t last_frame_time = 0;
int32_t frame_counter = 0;
uint8_t capture_screen_request = 0;

// Indexed by scan code; 1 means the key is down this frame.
uint8_t key_table[256] = {};
int32_t key_hold_frames[256] = {};

int32_t score = 0;
int32_t score_chain = 0;
int32_t stage_start_score = 0;
int32_t stage_number = 0;
int32_t saved_progress = 0;
uint8_t gallery_unlocked = 0;
// Eleven slots, one more than the ranking's ten.
int32_t hi_scores[11] = {};

uint8_t enemy_sounds_muted = 0;
uint8_t se_muted = 0;
uint8_t bgm_muted = 0;
uint8_t settings_reserved = 0;

uint8_t ready_active = 0;
uint8_t clear_active = 0;
uint8_t options_open = 0;

void reset_game_state() {
    game_mode = 0;
    fade_level = 0;
    fade_out_active = 0;
    fade_in_active = 0;
    last_frame_time = 0;
    frame_counter = 0;
    capture_screen_request = 0;
    std::memset(key_table, 0, sizeof key_table);
    std::memset(key_hold_frames, 0, sizeof key_hold_frames);
    score = score_chain = stage_start_score = stage_number = saved_progress = 0;
    gallery_unlocked = 0;
    std::memset(hi_scores, 0, sizeof hi_scores);
    enemy_sounds_muted = se_muted = bgm_muted = settings_reserved = 0;
    ready_active = clear_active = options_open = 0;
}
