#include "stage/roulette.h"

#include "stage/enemy.h"
#include "stage/field_geometry.h"
#include "stage/player.h"

std::optional<Roulette> roulette;

bool start_roulette(int32_t captor_slot) {
    const Enemy* captor = enemy_in_slot(captor_slot);
    if (player.state != player_captured || !captor) return false;
    player.x = cell_centre(cell_of(player.x));
    player.y = cell_centre(cell_of(player.y));
    update_player_anchor();
    player.enemy_slot = captor_slot;
    player.state = player_roulette;
    if (!roulette) roulette.emplace();
    roulette->kind = captor->kind;
    roulette->phase = 0;
    roulette->tick = 0;
    roulette->slot = 0;
    roulette->x = player.screen_x;
    roulette->y = player.screen_y;
    return true;
}

// The spinning, the key press and the slowing down come with the roulette's
// own piece of work; until then the roulette stops at once on escape.
int32_t step_roulette() { return outcome_escape; }

void discard_roulette() { roulette.reset(); }

// The board and its highlight come with the roulette's own piece of work.
void draw_roulette() {}
