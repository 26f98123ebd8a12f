/*
 * Builds, sorts and draws this frame's depth-ordered figures in stage_state.sprite_list. The
 * player, each occupied enemy slot and each tree or goal cell become entries keyed by screen y.
 * Sorting by y draws lower figures later, over the ones above them. Drawing dispatches on each
 * entry's kind, and clear_sprite_list empties the list. fill_sprite_list only appends, so it needs
 * the list cleared since the last frame.
 */
#include "stage/sprite_list.h"

#include <algorithm>

#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "shell/shared/game_state.h"
#include "stage/enemy.h"
#include "stage/enemy_draw.h"
#include "stage/player.h"
#include "stage/player_draw.h"
#include "stage/stage_state.h"

namespace {

// The key of a cell's sprite: 4 pixels above that of a figure on the cell's centre.
constexpr int32_t cell_sprite_key = 24;
// Cell pictures are drawn 57 pixels above their sort key.
constexpr int32_t cell_sprite_rise = 57;
constexpr int32_t goal_picture_count = 10;

}  // namespace

int32_t goal_image_slot(int32_t stage) {
    // Stages beyond the tenth reuse the tenth picture.
    const int32_t n = std::clamp<int32_t>(stage, 0, goal_picture_count - 1);
    return slot_goal_first + n;
}

void fill_sprite_list() {
    // Room for the largest possible list: the player, every enemy slot and every cell.
    stage_state.sprite_list.reserve(1 + enemy_slot_count + grid_size * grid_size);
    stage_state.sprite_list.push_back(
        {stage_state.player.screen_x, stage_state.player.screen_y, draw_player_sprite, 0});
    for (int32_t slot = 0; slot < enemy_slot_count; ++slot) {
        if (const Enemy* e = enemy_in_slot(slot)) {
            stage_state.sprite_list.push_back({e->screen_x, e->screen_y, draw_enemy_sprite, slot});
        }
    }
    for (int32_t row = 0; row < grid_size; ++row) {
        for (int32_t column = 0; column < grid_size; ++column) {
            // The grid is indexed column first, while the loops run row by row.
            const StageCell& cell = stage_state.stage_grid[column][row];
            int32_t kind = 0;
            // Only the three tree codes and the goal code make entries; every other cell is
            // skipped.
            if (cell.code == cell_tree || cell.code == cell_tree_2 || cell.code == cell_tree_3) {
                kind = draw_tree;
            } else if (cell.code == cell_goal) {
                kind = draw_goal;
            } else {
                continue;
            }
            stage_state.sprite_list.push_back({cell.tile_x, cell.tile_y + cell_sprite_key, kind, 0});
        }
    }
}

void sort_sprite_list() {
    // stable_sort keeps the fill order among equal y, so at equal depth the player is drawn first,
    // then the enemies, then the cells.
    std::stable_sort(stage_state.sprite_list.begin(), stage_state.sprite_list.end(),
                     [](const DrawEntry& a, const DrawEntry& b) { return a.y < b.y; });
}

void draw_sprite_list() {
    for (const DrawEntry& entry : stage_state.sprite_list) {
        switch (entry.kind) {
            case draw_tree:
                DrawImage(entry.x, entry.y - cell_sprite_rise, assets.image_table[slot_tree], Transparency::keyed);
                break;
            case draw_goal:
                DrawImage(entry.x, entry.y - cell_sprite_rise, assets.image_table[goal_image_slot(game.stage_number)],
                          Transparency::keyed);
                break;
            case draw_enemy_sprite:
                // An enemy whose slot emptied between fill and draw is skipped.
                if (Enemy* e = enemy_in_slot(entry.index)) draw_enemy(*e);
                break;
            case draw_player_sprite:
                draw_player();
                break;
            default:
                break;
        }
    }
}

void clear_sprite_list() { stage_state.sprite_list.clear(); }
