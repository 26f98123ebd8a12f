/*
 * Checks scan_code_from_sdl against a table of the keys the game reads, then sweeps SDL codes 0 to
 * 511 to show that no two map to one nonzero code except 0x2B, and that 0 and out-of-range inputs
 * give 0.
 */
#include "platform/scancodes.h"

#include <gtest/gtest.h>

// SDL scan codes are USB usage numbers: A = 4, Z = 29, Escape = 41, Up = 82 ...
TEST(ScanCodes, KeysTheGameUsesMapToTheirCodes) {
    struct Case {
        int sdl, scan;
        const char* key;
    } cases[] = {
        {41, 0x01, "Escape"},  {21, 0x13, "R"},      {23, 0x14, "T"},     {19, 0x19, "P"},       {40, 0x1C, "Enter"},
        {224, 0x1D, "LCtrl"},  {228, 0x9D, "RCtrl"}, {29, 0x2C, "Z"},     {27, 0x2D, "X"},       {6, 0x2E, "C"},
        {25, 0x2F, "V"},       {5, 0x30, "B"},       {44, 0x39, "Space"}, {82, 0xC8, "Up"},      {81, 0xD0, "Down"},
        {80, 0xCB, "Left"},    {79, 0xCD, "Right"},  {4, 0x1E, "A"},      {30, 0x02, "1"},       {39, 0x0B, "0"},
        {58, 0x3B, "F1"},      {67, 0x44, "F10"},    {68, 0x57, "F11"},   {69, 0x58, "F12"},     {225, 0x2A, "LShift"},
        {229, 0x36, "RShift"}, {226, 0x38, "LAlt"},  {230, 0xB8, "RAlt"}, {88, 0x9C, "KpEnter"}, {76, 0xD3, "Delete"},
    };
    for (const Case& c : cases) EXPECT_EQ(scan_code_from_sdl(c.sdl), c.scan) << c.key;
}

TEST(ScanCodes, EveryMappedCodeIsDistinctExceptBackslashTwins) {
    // owner[scan] keeps the last SDL code seen for each result; 0 marks none, which works because
    // SDL code 0 maps to 0 and is skipped.
    int owner[256] = {};
    for (int sdl = 0; sdl < 512; ++sdl) {
        const int scan = scan_code_from_sdl(sdl);
        if (scan == 0) continue;
        // 0x2B alone may come from two SDL codes, the backslash twins.
        if (owner[scan] != 0 && !(scan == 0x2B)) {
            ADD_FAILURE() << "scan code " << scan << " from " << owner[scan] << " and " << sdl;
        }
        owner[scan] = sdl;
    }
    EXPECT_EQ(scan_code_from_sdl(-1), 0);
    EXPECT_EQ(scan_code_from_sdl(100000), 0);
    EXPECT_EQ(scan_code_from_sdl(0), 0);
}
