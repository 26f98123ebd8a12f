/*
 * Builds a stage. It clears the enemy slots, loads the map and settings over what the grid held,
 * and resets the per-stage counters. It then scans the grid once to place the tiles, find the
 * goal, and turn each enemy start cell into ground with an enemy. The player is placed after the
 * scan because its position needs the goal, and routes are built last, once every enemy exists.
 */
#include "stage/stage_setup.h"

#include "platform/platform.h"
#include "shell/shared/game_state.h"
#include "stage/enemy.h"
#include "stage/enemy_route.h"
#include "stage/player.h"
#include "stage/stage_files.h"
#include "stage/stage_state.h"

void setup_stage() {
    BeginSceneDataUse();
    clear_enemy_slots();
    load_stage_map();
    load_stage_settings();

    // This is the score that retry_stage restores.
    game.stage_start_score = game.score;
    game.score_chain = 0;
    stage_state.enemies_remaining = 0;
    stage_state.enemies_finished = 0;
    game.capture_screen_request = 0;
    game.ready_active = 0;
    game.clear_active = 0;

    int32_t goals = 0;
    for (int32_t row = 0; row < grid_size; ++row) {
        for (int32_t column = 0; column < grid_size; ++column) {
            StageCell& cell = stage_state.stage_grid[column][row];
            cell.tile_x = tile_left(column, row);
            cell.tile_y = tile_top(column, row);
            // The scan runs rows outer and columns inner, so with several goals the one scanned
            // last wins: highest row, then rightmost.
            if (cell.code == cell_goal) {
                ++goals;
                stage_state.goal_col = column;
                stage_state.goal_row = row;
            } else if (cell.code == cell_em01_start || cell.code == cell_em02_start) {
                const int32_t kind = cell.code == cell_em01_start ? kind_em01 : kind_em02;
                // The start cell becomes ground even when no slot is left for its enemy.
                cell.code = cell_ground;
                // Enemy cells beyond the twentieth are plain ground.
                if (stage_state.enemies_remaining < enemy_slot_count) {
                    // The slot index equals the count so far, so slots fill from 0 in scan order.
                    stage_state.enemy_slots[stage_state.enemies_remaining] = make_enemy(kind, column, row);
                    stage_state.enemies_remaining += 1;
                }
            }
        }
    }

    log_stage_layout(goals);

    // The player starts next to the goal, on its +x side.
    stage_state.player.x = cell_centre(stage_state.goal_col + 1);
    stage_state.player.y = cell_centre(stage_state.goal_row);
    update_player_anchor();

    stage_state.enemies_total = stage_state.enemies_remaining;

    // Every enemy sees the whole grid as set up, and the others in their start cells.
    for (auto& slot : stage_state.enemy_slots) {
        if (slot) build_route_memory(*slot);
    }
}
