// Where the text window places the characters of a page.
#include "story/view/text_window.h"

#include <gtest/gtest.h>

namespace {

TEST(StoryTextWindow, CharactersAreLaidOutByTheSizeTheyWereRevealedWith) {
    struct Case {
        int n;
        int size;
        int x, y;
    } cases[] = {
        {0, 16, 110, 551},   {34, 16, 688, 551}, {35, 16, 110, 571}, {70, 16, 110, 591}, {105, 16, 110, 611},
        {139, 16, 688, 611}, {0, 12, 110, 551},  {45, 12, 695, 551}, {46, 12, 110, 567}, {229, 12, 695, 615},
        {0, 28, 110, 551},   {19, 28, 661, 551}, {20, 28, 110, 583}, {39, 28, 661, 583},
    };
    for (const Case& c : cases) {
        const TextPlace p = text_place(c.n, c.size);
        EXPECT_EQ(p.x, c.x) << c.n << " at " << c.size;
        EXPECT_EQ(p.y, c.y) << c.n << " at " << c.size;
    }
}

}  // namespace
