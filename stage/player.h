// The player of stage play.
#pragma once

#include <cstdint>

struct SmokeEffect {
    bool active = false;
    int32_t phase = 0;
    int32_t x = 0, y = 0;
    int32_t frame = 0;
    int32_t tick = 0;
};

struct Player {
    int32_t state = 0;
    int32_t x = 0, y = 0;
    int32_t screen_x = 0, screen_y = 0;
    int32_t facing = 0;
    int32_t chosen_key = 0;
    int32_t last_keys = 0;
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

extern Player player;

void reset_player();
