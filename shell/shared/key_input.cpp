/*
 * Builds each frame's input. merge_joypad sets key_table entries from pad bits, and
 * update_key_hold_frames then turns key_table into the hold counts that key_pressed reads. The
 * merge must come first for pad presses to count that frame.
 */
#include "shell/shared/key_input.h"

#include <cstdint>

#include "shell/shared/game_state.h"

void merge_joypad(int pad_bits) {
    if (pad_bits & 0x1) game.key_table[scan_down] = 1;
    if (pad_bits & 0x8) game.key_table[scan_up] = 1;
    if (pad_bits & 0x2) game.key_table[scan_left] = 1;
    if (pad_bits & 0x4) game.key_table[scan_right] = 1;
    if (pad_bits & 0x10) game.key_table[scan_z] = 1;
    if (pad_bits & 0x20) game.key_table[scan_x] = 1;
    // This check runs after the pad bits, so Space sets Z whether or not the pad did.
    if (game.key_table[scan_space] == 1) game.key_table[scan_z] = 1;
}

void update_key_hold_frames() {
    for (int code = 0; code < 256; ++code) {
        if (game.key_table[code] == 1) {
            // The count stops at INT32_MAX rather than overflowing on a key held for very long.
            if (game.key_hold_frames[code] < INT32_MAX) ++game.key_hold_frames[code];
        } else {
            game.key_hold_frames[code] = 0;
        }
    }
}
