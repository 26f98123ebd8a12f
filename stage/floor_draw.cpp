/*
 * Draws the stage floor from its grid: floor_tile_slot maps each cell code to one of three floor
 * images, and draw_floor draws that image at the cell's stored tile position.
 */
#include "stage/floor_draw.h"

#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "stage/stage_state.h"

// Water and ground_2 have their own tiles; every other listed code, trees and start cells
// included, uses the first tile, and unlisted codes draw nothing.
int floor_tile_slot(int code) {
    switch (code) {
        case cell_water:
            return slot_floor_first + 1;
        case cell_ground_2:
            return slot_floor_first + 2;
        case cell_ground:
        case cell_tree:
        case cell_goal:
        case cell_em01_start:
        case cell_em02_start:
        case cell_tree_2:
        case cell_tree_3:
            return slot_floor_first;
        default:
            return -1;
    }
}

void draw_floor() {
    for (int32_t row = 0; row < grid_size; ++row) {
        for (int32_t column = 0; column < grid_size; ++column) {
            const StageCell& cell = stage_state.stage_grid[column][row];
            const int slot = floor_tile_slot(cell.code);
            if (slot >= 0) DrawImage(cell.tile_x, cell.tile_y, assets.image_table[slot], Transparency::keyed);
        }
    }
}
