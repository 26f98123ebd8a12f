#include "stage/stage_setup.h"

#include "shell/game_state.h"
#include "stage/enemy.h"
#include "stage/enemy_route.h"
#include "stage/player.h"
#include "stage/stage_files.h"
#include "stage/stage_state.h"

void setup_stage() {
    clear_enemy_slots();
    load_stage_map();
    load_stage_settings();

    stage_start_score = score;
    score_chain = 0;
    enemies_remaining = 0;
    enemies_finished = 0;
    capture_screen_request = 0;
    ready_active = 0;
    clear_active = 0;

    for (int32_t row = 0; row < grid_size; ++row) {
        for (int32_t column = 0; column < grid_size; ++column) {
            StageCell& cell = stage_grid[column][row];
            cell.tile_x = tile_left(column, row);
            cell.tile_y = tile_top(column, row);
            if (cell.code == cell_goal) {
                goal_col = column;
                goal_row = row;
            } else if (cell.code == cell_em01_start || cell.code == cell_em02_start) {
                const int32_t kind = cell.code == cell_em01_start ? kind_em01 : kind_em02;
                cell.code = cell_ground;
                // Enemy cells beyond the twentieth are plain ground.
                if (enemies_remaining < enemy_slot_count) {
                    enemy_slots[enemies_remaining] = make_enemy(kind, column, row);
                    enemies_remaining += 1;
                }
            }
        }
    }

    // The player starts next to the goal, on its +x side.
    player.x = cell_centre(goal_col + 1);
    player.y = cell_centre(goal_row);
    update_player_anchor();

    enemies_total = enemies_remaining;

    // Every enemy sees the whole grid as set up, and the others in their start cells.
    for (auto& slot : enemy_slots) {
        if (slot) build_route_memory(*slot);
    }
}
