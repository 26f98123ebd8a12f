#pragma once

// Folds joypad 1 into key_table: directions into the arrows, button 1 into Z,
// button 2 into X; then Space counts as Z. Entries are only ever set.
void merge_joypad(int pad_bits);
// Per key: one more frame held while its key_table entry is 1, else 0.
void update_key_hold_frames();
