// The opening movie of the sample data in the headless runner: it plays before
// the game's first frame, moves the virtual clock by its length and can be
// looked at with --movie-screenshot.
#include <gtest/gtest.h>

#include <string>

#include "platform/compositor.h"
#include "platform/image_codec.h"
#include "tests/support/headless_run.h"
#include "tools/datagen/movie_logo.h"

namespace {

struct Lit {
    int64_t inside = 0;   // non-black pixels in the movie's centred rectangle
    int64_t outside = 0;  // and outside it
};

bool count_lit(const std::string& png, Lit& lit) {
    Picture shot;
    if (!decode_picture(reinterpret_cast<const uint8_t*>(png.data()), png.size(), -1, shot)) return false;
    if (shot.width != 800 || shot.height != 600) return false;
    const int left = (800 - kLogoMovieWidth) / 2, top = (600 - kLogoMovieHeight) / 2;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if ((shot.pixels[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF) == 0) continue;
            const bool inside = x >= left && x < left + kLogoMovieWidth && y >= top && y < top + kLogoMovieHeight;
            ++(inside ? lit.inside : lit.outside);
        }
    }
    return true;
}

TEST(MovieReplay, TheLogoMoviePlaysBeforeFrameZeroAndMovesTheClockByItsLength) {
    DataFolder data;
    if (!data.copy_sample_data() || !data.exists("gra/logo.mpg")) {
        GTEST_SKIP() << "the sample data (with its movie) has not been generated";
    }
    const std::string middle = (data.path / "movie40.png").string();
    const std::string last = (data.path / "movie74.png").string();
    const std::string beyond = (data.path / "movie75.png").string();
    const std::string frame0 = (data.path / "frame0.png").string();
    const HeadlessRun run =
        run_headless(data.path, "",
                     {"--frames", "2", "--movie-screenshot", "40:" + middle, "--movie-screenshot", "74:" + last,
                      "--movie-screenshot", "75:" + beyond, "--screenshot", "0:" + frame0});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    ASSERT_EQ(run.frames.size(), 2u);

    // 75 pictures at 25 a second: three seconds, all before the game's frame 0.
    const int movie_ms = kLogoMovieFrames * 1000 / kLogoMovieFps;
    EXPECT_EQ(run.frames[0]["frame"], 0);
    EXPECT_EQ(run.frames[0]["ms"], 10000 + movie_ms);
    EXPECT_EQ(run.frames[1]["ms"], 10000 + movie_ms + 32);
    EXPECT_TRUE(data.exists("movie74.png"));
    EXPECT_FALSE(data.exists("movie75.png"));

    // Mid-movie the logo is on screen, centred at the movie's size on black.
    Lit lit;
    ASSERT_TRUE(count_lit(data.read("movie40.png"), lit));
    EXPECT_GT(lit.inside, int64_t{kLogoMovieWidth} * kLogoMovieHeight / 10);
    EXPECT_EQ(lit.outside, 0);
    // The game's own frame 0 is the title screen, not the movie.
    EXPECT_NE(data.read("frame0.png"), data.read("movie40.png"));
}

}  // namespace
