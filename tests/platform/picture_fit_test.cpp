// Where the 800 x 600 picture goes in a window or on a screen.
#include "platform/picture_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureFit, TableOfOutputs) {
    struct Case {
        int width, height;
        bool smooth;
        PictureRect expected;
    };
    const Case cases[] = {
        // sharp: whole multiples where they fit, centred with black bars
        {800, 600, false, {0, 0, 800, 600}},
        {1024, 768, false, {112, 84, 800, 600}},
        {1920, 1080, false, {560, 240, 800, 600}},
        {1600, 1200, false, {0, 0, 1600, 1200}},
        {2560, 1440, false, {480, 120, 1600, 1200}},
        {3840, 2160, false, {720, 180, 2400, 1800}},
        {1700, 1300, false, {50, 50, 1600, 1200}},
        // sharp, but not even once: the largest size of the same shape
        {640, 480, false, {0, 0, 640, 480}},
        {700, 400, false, {83, 0, 533, 400}},
        {400, 700, false, {0, 200, 400, 300}},
        // smooth: the largest size of the same shape
        {1024, 768, true, {0, 0, 1024, 768}},
        {1920, 1080, true, {240, 0, 1440, 1080}},
        {1000, 1000, true, {0, 125, 1000, 750}},
        {800, 600, true, {0, 0, 800, 600}},
        // nothing to draw on
        {0, 600, false, {0, 0, 0, 0}},
        {800, -1, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.smooth ? " smooth" : " sharp"));
        const PictureRect r = fit_picture(c.width, c.height, 800, 600, c.smooth);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

}  // namespace
