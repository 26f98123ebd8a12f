// The depth-sorted list through which trees, goal pictures, enemies and the
// player are drawn: filled, sorted by screen y, drawn and emptied each frame.
#pragma once

#include <cstdint>
#include <vector>

enum DrawKind : int32_t { draw_tree = 4, draw_goal = 5, draw_enemy_sprite = 6, draw_player_sprite = 30 };

struct DrawEntry {
    int32_t x = 0;
    int32_t y = 0;  // also the sort key
    int32_t kind = 0;
    int32_t index = 0;  // enemy slot for an enemy entry
};

// The player, the enemies by slot, then the trees and goals row by row.
void fill_sprite_list();
// By y ascending; entries with equal y keep their order.
void sort_sprite_list();
void draw_sprite_list();
void clear_sprite_list();

// The image_table slot of the goal picture of a stage.
int32_t goal_image_slot(int32_t stage);
