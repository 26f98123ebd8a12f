#include "stage/player.h"

Player player;

void reset_player() {
    player.x = 100;
    player.y = 100;
    player.state = 0;
    player.facing = 1;
    player.chosen_key = 0;
    player.last_keys = 0;
    player.invulnerable = 0;
    player.in_water = false;
    player.wading_counter = 0;
    player.anim_frame = 0;
    player.anim_tick = 0;
    player.smoke.active = false;
}
