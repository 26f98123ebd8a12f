// Quick taps: down and up again between two pumps still counts as down until
// the next pump; holding is unaffected.
#include "platform/tap_latch.h"

#include <gtest/gtest.h>

namespace {

struct Pump {
    std::vector<int> went_down;  // down events during the pump
    std::vector<int> held;       // what is down when the pump ends
};

// Runs the pumps and returns, after each, whether `code` reads as down.
std::vector<bool> seen_down(const std::vector<Pump>& pumps, int code) {
    TapLatch latch;
    std::vector<bool> seen;
    for (const Pump& pump : pumps) {
        for (int c : pump.went_down) tap_went_down(latch, c);
        uint8_t down[256] = {};
        for (int c : pump.held) down[c] = 1;
        tap_pump_done(latch, down);
        seen.push_back(tap_down(latch, code, down[code] != 0));
    }
    return seen;
}

TEST(TapLatch, Cases) {
    const int z = 0x2C, x = 0x2D;
    struct Case {
        const char* name;
        std::vector<Pump> pumps;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"a tap between two pumps is down for one", {{{z}, {}}, {{}, {}}, {{}, {}}}, {true, false, false}},
        {"a held key stays down, then goes up", {{{z}, {z}}, {{}, {z}}, {{}, {}}}, {true, true, false}},
        {"a tap while the key is held changes nothing", {{{z}, {z}}, {{z}, {z}}, {{}, {}}}, {true, true, false}},
        {"two taps in a row are down twice", {{{z}, {}}, {{z}, {}}, {{}, {}}}, {true, true, false}},
        {"another key's tap is not this key", {{{x}, {}}, {{}, {}}}, {false, false}},
        {"a press released at the next pump is no tap", {{{z}, {z}}, {{}, {}}, {{}, {}}}, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seen_down(c.pumps, z), c.expected);
    }
}

TEST(TapLatch, OutOfRangeCodesAreIgnored) {
    TapLatch latch;
    tap_went_down(latch, -1);
    tap_went_down(latch, 256);
    uint8_t down[256] = {};
    tap_pump_done(latch, down);
    EXPECT_FALSE(tap_down(latch, -1, false));
    EXPECT_TRUE(tap_down(latch, 300, true));
}

}  // namespace
