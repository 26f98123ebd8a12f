#pragma once

// The floor tiles, row by row and within a row column by column.
void draw_floor();

// The image_table slot of a cell code's floor tile, or -1 for none.
int floor_tile_slot(int code);
