/*
 * Moves the player one walking step. Two probes at the leading edge test the cells ahead. A step
 * with both probes clear goes through, a step with only one side blocked slides sideways around
 * the corner, and a step with both sides blocked stays put. Afterwards, any enemy that the step
 * would newly come near cancels the whole step.
 */
#include <cstdlib>

#include "stage/enemy.h"
#include "stage/field_geometry.h"
#include "stage/player.h"
#include "stage/player_update.h"
#include "stage/stage_state.h"

namespace {

constexpr int32_t walk_speed = 2;
// Half-width of the player's footprint: each probe sits 12 pixels from the new position.
constexpr int32_t probe_reach = 12;
// An enemy counts as near when both axis distances are under 30 pixels.
constexpr int32_t enemy_reach = 30;

bool near_enemy(int32_t x, int32_t y, const Enemy& enemy) {
    return std::abs(x - enemy.x) < enemy_reach && std::abs(y - enemy.y) < enemy_reach;
}

}  // namespace

void move_player(int32_t direction) {
    const int32_t dx = direction_step_x(direction) * walk_speed;
    const int32_t dy = direction_step_y(direction) * walk_speed;
    const int32_t old_x = stage_state.player.x, old_y = stage_state.player.y;
    const int32_t nx = old_x + dx, ny = old_y + dy;

    // Two probes at the leading edge: A on the + side across the step, B on the - side.
    bool a_blocks = false, b_blocks = false;
    if (dx != 0) {
        // Example: walking right from x 100 gives nx 102, so the probed column is that of pixel
        // 114, and the two rows are those of ny + 12 and ny - 12.
        const int32_t column = cell_of(dx > 0 ? nx + probe_reach : nx - probe_reach);
        a_blocks = blocks_player(column, cell_of(ny + probe_reach));
        b_blocks = blocks_player(column, cell_of(ny - probe_reach));
    } else {
        const int32_t row = cell_of(dy > 0 ? ny + probe_reach : ny - probe_reach);
        a_blocks = blocks_player(cell_of(nx + probe_reach), row);
        b_blocks = blocks_player(cell_of(nx - probe_reach), row);
    }
    // The slide runs across the step, so a horizontal step slides in y and a vertical one in x.
    // With only B blocked the player moves toward +, with only A blocked toward -, and with both
    // blocked it stays.
    const int32_t across_x = dx != 0 ? 0 : walk_speed;
    const int32_t across_y = dx != 0 ? walk_speed : 0;
    if (!a_blocks && !b_blocks) {
        stage_state.player.x = nx;
        stage_state.player.y = ny;
    } else if (b_blocks && !a_blocks) {
        stage_state.player.x += across_x;
        stage_state.player.y += across_y;
    } else if (a_blocks && !b_blocks) {
        stage_state.player.x -= across_x;
        stage_state.player.y -= across_y;
    }

    // An enemy stops a step that would come near it, but not one that leaves it.
    for (const auto& slot : stage_state.enemy_slots) {
        if (!slot) continue;
        // The test uses the intended nx, ny rather than the slid position, and it restores the old
        // position even after a slide.
        if (near_enemy(nx, ny, *slot) && !near_enemy(old_x, old_y, *slot)) {
            stage_state.player.x = old_x;
            stage_state.player.y = old_y;
            return;
        }
    }
}
