/*
 * Turns the held arrow keys into one walking direction per frame. The previous key set and choice
 * are kept in the player record, so a newly pressed second key takes over from the one already
 * held.
 */
#include <bit>

#include "shell/shared/game_state.h"
#include "stage/player.h"
#include "stage/player_update.h"
#include "stage/stage_state.h"

int32_t held_direction_keys() {
    int32_t keys = 0;
    // Only a key_table value of 1 counts as held.
    if (game.key_table[scan_right] == 1) keys |= key_bit_right;
    if (game.key_table[scan_down] == 1) keys |= key_bit_down;
    if (game.key_table[scan_left] == 1) keys |= key_bit_left;
    if (game.key_table[scan_up] == 1) keys |= key_bit_up;
    return keys;
}

int32_t take_direction(int32_t held_keys) {
    held_keys &= 15;
    int32_t taken = 0;
    // An unchanged key set keeps the previous choice.
    if (held_keys == stage_state.player.last_keys) {
        taken = stage_state.player.chosen_key;
    } else {
        stage_state.player.last_keys = held_keys;
        const int count = std::popcount(static_cast<uint32_t>(held_keys));
        if (count >= 3) {
            taken = 0;
            // Clearing the remembered set makes the same three keys count as new next frame, which
            // again gives nothing.
            stage_state.player.last_keys = 0;
        } else if (count == 2) {
            // Of two keys, the one not chosen before wins: e.g. right held (chosen 1), then right
            // and down (3) gives 3 ^ 1 = 2, which is down. If neither key was chosen, both bits
            // remain and the priority below picks one.
            taken = held_keys ^ stage_state.player.chosen_key;
        } else {
            taken = held_keys;
        }
    }
    // Cleared first, so a frame with no direction leaves chosen_key at 0 and the facing unchanged.
    stage_state.player.chosen_key = 0;
    // Priority Right, Down, Left, Up; the bit number is the direction.
    for (int32_t direction = 0; direction < 4; ++direction) {
        const int32_t bit = 1 << direction;
        if (taken & bit) {
            stage_state.player.facing = direction;
            stage_state.player.chosen_key = bit;
            return direction;
        }
    }
    return -1;
}
