#include <bit>

#include "shell/game_state.h"
#include "stage/player.h"
#include "stage/player_update.h"

int32_t held_direction_keys() {
    int32_t keys = 0;
    if (key_table[scan_right] == 1) keys |= key_bit_right;
    if (key_table[scan_down] == 1) keys |= key_bit_down;
    if (key_table[scan_left] == 1) keys |= key_bit_left;
    if (key_table[scan_up] == 1) keys |= key_bit_up;
    return keys;
}

int32_t take_direction(int32_t held_keys) {
    held_keys &= 15;
    int32_t taken = 0;
    if (held_keys == player.last_keys) {
        taken = player.chosen_key;
    } else {
        player.last_keys = held_keys;
        const int count = std::popcount(static_cast<uint32_t>(held_keys));
        if (count >= 3) {
            taken = 0;
            player.last_keys = 0;
        } else if (count == 2) {
            taken = held_keys ^ player.chosen_key;
        } else {
            taken = held_keys;
        }
    }
    player.chosen_key = 0;
    // Priority Right, Down, Left, Up; the bit number is the direction.
    for (int32_t direction = 0; direction < 4; ++direction) {
        const int32_t bit = 1 << direction;
        if (taken & bit) {
            player.facing = direction;
            player.chosen_key = bit;
            return direction;
        }
    }
    return -1;
}
