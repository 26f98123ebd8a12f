#include "shell/shared/key_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/shared/game_state.h"

namespace {

// One frame as the shell runs it: keyboard, joypad merge, hold counters.
void frame(std::vector<int> keys_down, int pad_bits) {
    std::memset(game.key_table, 0, sizeof game.key_table);
    for (int k : keys_down) game.key_table[k] = 1;
    merge_joypad(pad_bits);
    update_key_hold_frames();
}

class KeyInputTest : public ::testing::Test {
protected:
    void SetUp() override { reset_game_state(); }
};

TEST_F(KeyInputTest, HoldCounterCountsFramesAndRestartsAfterRelease) {
    const int expected[] = {1, 2, 3, 0, 1};
    const bool down[] = {true, true, true, false, true};
    for (int i = 0; i < 5; ++i) {
        frame(down[i] ? std::vector<int>{scan_x} : std::vector<int>{}, 0);
        EXPECT_EQ(game.key_hold_frames[scan_x], expected[i]) << "frame " << i;
    }
}

TEST_F(KeyInputTest, JoypadBitsSetTheirKeys) {
    struct Case {
        int bits;
        int key;
    } cases[] = {{0x1, scan_down}, {0x2, scan_left}, {0x4, scan_right}, {0x8, scan_up}, {0x10, scan_z}, {0x20, scan_x}};
    for (const Case& c : cases) {
        reset_game_state();
        frame({}, c.bits);
        EXPECT_EQ(game.key_table[c.key], 1) << "bits " << c.bits;
        int set = 0;
        for (int k = 0; k < 256; ++k) set += game.key_table[k];
        EXPECT_EQ(set, 1) << "bits " << c.bits << " set other keys too";
    }
}

TEST_F(KeyInputTest, SpaceCountsAsZ) {
    frame({scan_space}, 0);
    EXPECT_EQ(game.key_table[scan_z], 1);
    EXPECT_EQ(game.key_hold_frames[scan_z], 1);
}

TEST_F(KeyInputTest, KeyboardAndJoypadActAsOneDevice) {
    // Pad button 1 and Z (and Space) held together: one press on the first frame only.
    frame({scan_z, scan_space}, 0x10);
    EXPECT_EQ(game.key_hold_frames[scan_z], 1);
    frame({scan_z}, 0x10);
    EXPECT_EQ(game.key_hold_frames[scan_z], 2);
    // The arrow released on the keyboard but held on the pad stays held.
    frame({scan_up}, 0x8);
    frame({}, 0x8);
    EXPECT_EQ(game.key_hold_frames[scan_up], 2);
    // A clear pad bit never releases a key held on the keyboard.
    frame({scan_down}, 0);
    EXPECT_EQ(game.key_table[scan_down], 1);
}

TEST_F(KeyInputTest, OnlyExactlyOneCountsAsDown) {
    game.key_table[scan_c] = 2;
    update_key_hold_frames();
    EXPECT_EQ(game.key_hold_frames[scan_c], 0);
}

}  // namespace
