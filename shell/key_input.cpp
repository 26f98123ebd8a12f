/*
 * Folds the pad's bits into key_table, then counts how many frames each key has been down, so a
 * hold count of 1 marks a fresh press.
 */
#include "shell/key_input.h"

#include <cstdint>

#include "shell/game_state.h"

void merge_joypad(int pad_bits) {
    if (pad_bits & 0x1) key_table[scan_down] = 1;
    if (pad_bits & 0x8) key_table[scan_up] = 1;
    if (pad_bits & 0x2) key_table[scan_left] = 1;
    if (pad_bits & 0x4) key_table[scan_right] = 1;
    if (pad_bits & 0x10) key_table[scan_z] = 1;
    if (pad_bits & 0x20) key_table[scan_x] = 1;
    // Space then counts as Z everywhere.
    if (key_table[scan_space] == 1) key_table[scan_z] = 1;
}

void update_key_hold_frames() {
    for (int code = 0; code < 256; ++code) {
        if (key_table[code] == 1) {
            if (key_hold_frames[code] < INT32_MAX) ++key_hold_frames[code];
        } else {
            key_hold_frames[code] = 0;
        }
    }
}
