// Key names and bindings: the names files use, and the game's keys read
// through the player's bindings (a rebound key acts, the old one does not).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/key_names.h"
#include "platform/platform.h"
#include "platform/player_settings.h"
#include "platform/port_settings.h"

namespace {

TEST(KeyNames, EveryNameReadsBackAsItsKey) {
    for (int code = 1; code < 256; ++code) {
        SCOPED_TRACE(code);
        const std::string name = key_file_name(code);
        EXPECT_EQ(key_code_from_name(name), code);
        EXPECT_NE(std::string(key_label(code)), "");
    }
    EXPECT_EQ(key_code_from_name("LCTRL"), 0x1D);
    EXPECT_EQ(key_code_from_name("F1"), 0x3B);
    EXPECT_EQ(key_code_from_name("0x3b"), 0x3B);
    for (const char* bad : {"", "0x", "0x100", "0x00", "0xzz", "nokey", "f13"})
        EXPECT_EQ(key_code_from_name(bad), -1) << bad;
    EXPECT_STREQ(key_label(0x39), "Space");
    EXPECT_STREQ(key_label(0), "");
    EXPECT_STREQ(key_label(256), "");
}

class KeyBindings : public ::testing::Test {
protected:
    void SetUp() override { use_player_settings(PortSettings{}); }
    void TearDown() override { use_player_settings(PortSettings{}); }

    static uint8_t game_key(std::initializer_list<int> held, int code) {
        uint8_t physical[256] = {}, game[256];
        for (int k : held) physical[k] = 1;
        translate_keys(physical, game);
        return game[code];
    }
};

TEST_F(KeyBindings, ReboundKeyActsAndTheOldOneDoesNot) {
    EXPECT_EQ(game_key({0x2C}, 0x2C), 1);
    ASSERT_EQ(SetKeyBinding(0x2C, 0x1E), 0);  // Z is the key A
    EXPECT_EQ(GetKeyBinding(0x2C), 0x1E);
    EXPECT_EQ(game_key({0x1E}, 0x2C), 1);
    EXPECT_EQ(game_key({0x2C}, 0x2C), 0);
    // keys that are no game keys are as they are
    EXPECT_EQ(game_key({0x01}, 0x01), 1);
    EXPECT_EQ(game_key({0x1E}, 0x1E), 1);
    ResetKeyBindings();
    EXPECT_EQ(game_key({0x2C}, 0x2C), 1);
    EXPECT_EQ(game_key({0x1E}, 0x2C), 0);
}

TEST_F(KeyBindings, TakingAnotherGameKeysKeySwapsThemAndFixedKeysAreRefused) {
    ASSERT_EQ(SetKeyBinding(0x2C, 0x2D), 0);  // Z takes X's key
    EXPECT_EQ(GetKeyBinding(0x2C), 0x2D);
    EXPECT_EQ(GetKeyBinding(0x2D), 0x2C);
    EXPECT_EQ(game_key({0x2D}, 0x2C), 1);
    EXPECT_EQ(game_key({0x2D}, 0x2D), 0);
    EXPECT_EQ(game_key({0x2C}, 0x2D), 1);
    for (int fixed : {0x01, 0x3B, 0x57, 0x58, 0, 256}) EXPECT_EQ(SetKeyBinding(0x2C, fixed), -1) << fixed;
    EXPECT_EQ(SetKeyBinding(0x1E, 0x2C), -1);  // A is no game key
    EXPECT_EQ(GetKeyBinding(0x1E), -1);
    EXPECT_EQ(GetGameKeyCount(), 16);
    EXPECT_EQ(GetGameKey(0), 0x2C);
    EXPECT_EQ(GetGameKey(16), -1);
}

}  // namespace
