#include "shell/frame_pacing.h"

#include <gtest/gtest.h>

TEST(FramePacing, WaitsOutTheRestOf32Ms) {
    struct Case {
        int32_t now, last, wait;
    } cases[] = {
        {10005, 10000, 27},                                          // a 5 ms frame waits 27 ms more
        {10040, 10000, 0},                                           // a 40 ms frame is followed at once
        {10032, 10000, 0},                                           // exactly 32 ms
        {10031, 10000, 1},       {10000, 10000, 32}, {10000, 0, 0},  // the first frame does not wait
        {3, 0x7FFFFFFF - 4, 24},                                     // the 31-bit counter wrapped: 8 ms have passed
        {0, 0x7FFFFFFF, 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame_wait_ms(c.now, c.last), c.wait) << c.now << " after " << c.last;
    }
}
