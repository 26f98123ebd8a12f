// The player of stage play: its record and its reset at every stage entry.
#pragma once

#include <cstdint>

// The numbers are fixed: the headless runner's state log prints them.
enum class PlayerState : int32_t {
    done = -1,
    idle = 0,
    walked = 1,
    holding = 2,
    missed = 3,
    wading = 4,
    holding_stunned = 5,
    captured = 6,
    roulette = 7,
    defeated = 8,
    smoke = 12,
    finished = 13,
};

// The smoke puff of the smoke escape.
enum class SmokePhase : int32_t { start = 0, opening = 1, holding = 2, closing = 3 };

// The smoke escape: the puff, the flight up, the fall onto the landing cell.
enum class EscapePhase : int32_t { start = 0, puff = 1, flying_up = 2, falling = 3, landed = 255 };

struct SmokeEffect {
    bool active = false;
    SmokePhase phase = SmokePhase::start;
    int32_t x = 0, y = 0;  // screen position where it was started
    int32_t frame = 0;     // 0..17
    int32_t tick = 0;
};

// Direction key bits.
enum DirectionKeyBit : int32_t { key_bit_right = 1, key_bit_down = 2, key_bit_left = 4, key_bit_up = 8 };

struct Player {
    PlayerState state = PlayerState::idle;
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
    EscapePhase escape_phase = EscapePhase::start;
    int32_t landing_target_y = 0;
    SmokeEffect smoke;
};

// At every stage entry, before setup_stage, which then places the player.
void reset_player();

void update_player_anchor();
