#include "stage/player.h"

#include "stage/field_geometry.h"
#include "stage/roulette.h"

Player player;

void reset_player() {
    player.x = 100;
    player.y = 100;
    player.state = PlayerState::idle;
    player.facing = 1;
    player.chosen_key = 0;
    player.last_keys = 0;
    player.invulnerable = 0;
    player.in_water = false;
    player.wading_counter = 0;
    player.anim_frame = 0;
    player.anim_tick = 0;
    player.smoke.active = false;
    discard_roulette();
}

void update_player_anchor() {
    player.screen_x = anchor_x(player.x, player.y);
    player.screen_y = anchor_y(player.x, player.y);
}
