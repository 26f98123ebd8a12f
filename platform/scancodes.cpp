// Keyboard scan codes by SDL scan code (USB HID usage numbers).
#include "platform/scancodes.h"

namespace {

struct Pair {
    int sdl;
    int scan;
};

// SDL scan code values are USB HID keyboard usages; listed by value.
constexpr Pair kPairs[] = {
    {4, 0x1E},   {5, 0x30},   {6, 0x2E},   {7, 0x20},   {8, 0x12},   {9, 0x21},   // A B C D E F
    {10, 0x22},  {11, 0x23},  {12, 0x17},  {13, 0x24},  {14, 0x25},  {15, 0x26},  // G H I J K L
    {16, 0x32},  {17, 0x31},  {18, 0x18},  {19, 0x19},  {20, 0x10},  {21, 0x13},  // M N O P Q R
    {22, 0x1F},  {23, 0x14},  {24, 0x16},  {25, 0x2F},  {26, 0x11},  {27, 0x2D},  // S T U V W X
    {28, 0x15},  {29, 0x2C},                                                      // Y Z
    {30, 0x02},  {31, 0x03},  {32, 0x04},  {33, 0x05},  {34, 0x06},  {35, 0x07},  // 1..6
    {36, 0x08},  {37, 0x09},  {38, 0x0A},  {39, 0x0B},                            // 7 8 9 0
    {40, 0x1C},  {41, 0x01},  {42, 0x0E},  {43, 0x0F},  {44, 0x39},               // Enter Esc Back Tab Space
    {45, 0x0C},  {46, 0x0D},  {47, 0x1A},  {48, 0x1B},  {49, 0x2B},  {50, 0x2B},  // - = [ ] \ (non-US #)
    {51, 0x27},  {52, 0x28},  {53, 0x29},  {54, 0x33},  {55, 0x34},  {56, 0x35},  // ; ' ` , . /
    {57, 0x3A},                                                                   // Caps Lock
    {58, 0x3B},  {59, 0x3C},  {60, 0x3D},  {61, 0x3E},  {62, 0x3F},  {63, 0x40},  // F1..F6
    {64, 0x41},  {65, 0x42},  {66, 0x43},  {67, 0x44},  {68, 0x57},  {69, 0x58},  // F7..F12
    {70, 0xB7},  {71, 0x46},  {72, 0xC5},                                         // PrtSc Scroll Pause
    {73, 0xD2},  {74, 0xC7},  {75, 0xC9},  {76, 0xD3},  {77, 0xCF},  {78, 0xD1},  // Ins Home PgUp Del End PgDn
    {79, 0xCD},  {80, 0xCB},  {81, 0xD0},  {82, 0xC8},                            // Right Left Down Up
    {83, 0x45},  {84, 0xB5},  {85, 0x37},  {86, 0x4A},  {87, 0x4E},  {88, 0x9C},  // NumLock / * - + KpEnter
    {89, 0x4F},  {90, 0x50},  {91, 0x51},  {92, 0x4B},  {93, 0x4C},  {94, 0x4D},  // Kp1..Kp6
    {95, 0x47},  {96, 0x48},  {97, 0x49},  {98, 0x52},  {99, 0x53},               // Kp7 Kp8 Kp9 Kp0 Kp.
    {100, 0x56}, {101, 0xDD}, {102, 0xDE}, {103, 0x8D},                           // <> Menu Power Kp=
    {104, 0x64}, {105, 0x65}, {106, 0x66},                                        // F13 F14 F15
    {127, 0xA0}, {128, 0xB0}, {129, 0xAE},                                        // Mute Vol+ Vol-
    {133, 0xB3},                                                                  // Kp,
    {135, 0x73}, {136, 0x70}, {137, 0x7D}, {138, 0x79}, {139, 0x7B},              // Ro Kana Yen Henkan Muhenkan
    {224, 0x1D}, {225, 0x2A}, {226, 0x38}, {227, 0xDB},                           // LCtrl LShift LAlt LGui
    {228, 0x9D}, {229, 0x36}, {230, 0xB8}, {231, 0xDC},                           // RCtrl RShift RAlt RGui
    {258, 0x99}, {259, 0x90}, {260, 0xA4}, {261, 0xA2},                           // Next Prev Stop Play (media)
    {282, 0xDF},                                                                  // Sleep
};

struct Table {
    unsigned char scan[512] = {};
    constexpr Table() {
        for (const Pair& p : kPairs) scan[p.sdl] = static_cast<unsigned char>(p.scan);
    }
};

constexpr Table kTable;

}  // namespace

int scan_code_from_sdl(int sdl_scancode) {
    if (sdl_scancode < 0 || sdl_scancode >= 512) return 0;
    return kTable.scan[sdl_scancode];
}
