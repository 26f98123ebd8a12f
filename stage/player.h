// The player of stage play: its record and its reset at every stage entry.
#pragma once

#include <cstdint>

enum PlayerState : int32_t {
    player_done = -1,
    player_idle = 0,
    player_walked = 1,
    player_holding = 2,
    player_missed = 3,
    player_wading = 4,
    player_holding_stunned = 5,
    player_captured = 6,
    player_roulette = 7,
    player_defeated = 8,
    player_smoke = 12,
    player_finished = 13,
};

// The smoke puff of the smoke escape. Phases: 0 start, 1 opening, 2 holding, 3 closing.
struct SmokeEffect {
    bool active = false;
    int32_t phase = 0;
    int32_t x = 0, y = 0;  // screen position where it was started
    int32_t frame = 0;     // 0..17
    int32_t tick = 0;
};

// Direction key bits.
enum DirectionKeyBit : int32_t { key_bit_right = 1, key_bit_down = 2, key_bit_left = 4, key_bit_up = 8 };

struct Player {
    int32_t state = player_idle;
    int32_t x = 0, y = 0;
    int32_t screen_x = 0, screen_y = 0;
    int32_t facing = 0;
    int32_t chosen_key = 0;  // direction key bit taken in the previous frame
    int32_t last_keys = 0;   // set of direction key bits seen in the previous frame
    int32_t invulnerable = 0;
    bool in_water = false;
    int32_t wading_counter = 0;
    int32_t anim_frame = 0, anim_tick = 0;
    int32_t enemy_slot = 0;
    int32_t timer = 0;
    int32_t escape_phase = 0;
    int32_t landing_target_y = 0;
    SmokeEffect smoke;
};

// At every stage entry, before setup_stage, which then places the player.
void reset_player();

void update_player_anchor();
