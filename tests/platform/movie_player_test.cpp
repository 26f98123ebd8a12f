// The movie player on the headless platform: movies made at test time by the
// ffmpeg command-line tool, played on the virtual clock with the mix captured.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/archive_files.h"
#include "platform/audio_system.h"
#include "platform/headless.h"
#include "platform/movie_player.h"
#include "platform/pcm_stream.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "tests/platform/sound_test_files.h"
#include "tests/support/scratch_folder.h"
#include "tools/kpz/archive_writer.h"

namespace {

using sound_test::read_file;
using sound_test::wave_samples;

struct MovieMaking {
    int width = 160, height = 120;
    double picture_seconds = 1.0;
    double sound_seconds = 0;  // 0: no sound track
    bool pictures = true;
};

// An MPEG-1 program stream, 25 pictures a second of ffmpeg's test pattern, with
// a 660 Hz tone at 48000 Hz as its sound.
bool make_movie(const std::string& path, const MovieMaking& m) {
    std::string command = "ffmpeg -nostdin -v error -y";
    if (m.pictures) {
        command += " -f lavfi -i testsrc=size=" + std::to_string(m.width) + "x" + std::to_string(m.height) +
                   ":rate=25:duration=" + std::to_string(m.picture_seconds);
    }
    if (m.sound_seconds > 0) {
        command += " -f lavfi -i sine=frequency=660:sample_rate=48000:duration=" + std::to_string(m.sound_seconds);
    }
    if (m.pictures) command += " -c:v mpeg1video -q:v 4";
    if (m.sound_seconds > 0) command += " -c:a mp2 -b:a 128k";
    command += " -fflags +bitexact -flags +bitexact -f mpeg '" + path + "' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool ffmpeg_available() { return sound_test::tool_available("ffmpeg"); }

// What the player showed of one picture.
struct Shown {
    int64_t number = 0;
    int32_t ms = 0;            // the clock when it was shown
    int64_t outside_lit = 0;   // non-black pixels outside the centred rectangle
    int64_t inside_black = 0;  // black pixels inside it
};

class MoviePlayerTest : public scratch::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        if (!ffmpeg_available()) GTEST_SKIP() << "ffmpeg is not installed";
        start(HeadlessConfig{});
    }

    void TearDown() override {
        finish_audio_capture();
        ShutdownPlatform();
        SetUseArchive(0);
        SetArchiveExtension("");
        ScratchFolderTest::TearDown();
    }

    void start(HeadlessConfig config) {
        config.on_movie_frame = [this](int64_t number) { shown_.push_back(look(number)); };
        config.on_present = [this](int64_t) { ++game_frames_; };
        config.on_frame_end = [this](int64_t) { ++game_frames_; };
        use_headless_platform(std::move(config));
        ASSERT_EQ(InitPlatform(), 0);
        ASSERT_TRUE(start_audio_capture((folder_ / "mix.wav").string()));
    }

    Shown look(int64_t number) const {
        const Surface565& bb = test_screen();
        Shown s;
        s.number = number;
        s.ms = GetTickMs();
        const int left = (bb.width - expected_width_) / 2, top = (bb.height - expected_height_) / 2;
        for (int y = 0; y < bb.height; ++y) {
            for (int x = 0; x < bb.width; ++x) {
                const bool inside = x >= left && x < left + expected_width_ && y >= top && y < top + expected_height_;
                const bool black = bb.pixels[static_cast<size_t>(y) * bb.width + x] == 0;
                if (inside && black) ++s.inside_black;
                if (!inside && !black) ++s.outside_lit;
            }
        }
        return s;
    }

    // The mixed output so far, interleaved stereo from the platform's start (10000 ms).
    std::vector<int16_t> mix() {
        finish_audio_capture();
        return wave_samples(read_file((folder_ / "mix.wav").string()));
    }

    // Mean absolute level of the left channel over [from_ms, to_ms) of the clock.
    static double level(const std::vector<int16_t>& mix, int from_ms, int to_ms) {
        double sum = 0;
        int64_t n = 0;
        for (int64_t f = int64_t{from_ms - 10000} * 441 / 10; f < int64_t{to_ms - 10000} * 441 / 10; ++f) {
            if (static_cast<size_t>(f * 2) >= mix.size()) break;
            sum += std::abs(mix[f * 2]);
            ++n;
        }
        return n ? sum / n : 0;
    }

    std::vector<Shown> shown_;
    int64_t game_frames_ = 0;
    int expected_width_ = 160, expected_height_ = 120;
};

TEST_F(MoviePlayerTest, ShowsEveryPictureOnTimeCentredAndTheClockMovesByTheMovieLength) {
    struct Case {
        const char* name;
        MovieMaking making;
        int pictures;
        int min_advance_ms, max_advance_ms;
    } cases[] = {
        {"pictures and sound", {160, 120, 2.4, 2.4}, 60, 2400, 2400},
        {"pictures only", {320, 240, 1.0, 0}, 25, 1000, 1000},
        // The sound is placed by its own time stamps and keeps the movie going
        // after the last picture; sound before the first picture is not played.
        {"sound outlasts the pictures", {160, 120, 1.0, 2.4}, 25, 2360, 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(make_movie("movie.mpg", c.making));
        expected_width_ = c.making.width;
        expected_height_ = c.making.height;
        shown_.clear();
        const int32_t before = GetTickMs();
        EXPECT_EQ(PlayMovie("movie.mpg", 1, 1), 0);
        const int32_t advance = GetTickMs() - before;
        EXPECT_GE(advance, c.min_advance_ms);
        EXPECT_LE(advance, c.max_advance_ms);
        ASSERT_EQ(shown_.size(), static_cast<size_t>(c.pictures));
        for (size_t k = 0; k < shown_.size(); ++k) {
            EXPECT_EQ(shown_[k].number, static_cast<int64_t>(k));
            EXPECT_EQ(shown_[k].ms, before + 40 * static_cast<int32_t>(k)) << k;
            EXPECT_EQ(shown_[k].outside_lit, 0) << k;
            // the test pattern has a little black of its own
            EXPECT_LT(shown_[k].inside_black, c.making.width * c.making.height / 4) << k;
        }
    }
    // Movie pictures are not game frames.
    EXPECT_EQ(test_frames_presented(), 0);
    EXPECT_EQ(game_frames_, 0);
}

TEST_F(MoviePlayerTest, TheSoundPlaysThroughTheMixerForExactlyTheMovieTime) {
    ASSERT_TRUE(make_movie("movie.mpg", {160, 120, 2.0, 2.0}));
    const int32_t before = GetTickMs();
    ASSERT_EQ(PlayMovie("movie.mpg", 1, 1), 0);
    const int32_t after = GetTickMs();
    SleepMs(500);  // and then silence
    const std::vector<int16_t> m = mix();
    ASSERT_EQ(static_cast<int64_t>(m.size()), int64_t{after + 500 - 10000} * 441 / 10 * 2);
    // A 660 Hz tone of mp2 at its usual level sounds all through the movie...
    for (int ms = before + 40; ms + 200 <= after - 40; ms += 200) {
        EXPECT_GT(level(m, ms, ms + 200), 1000) << ms;
    }
    // ...and stops with it: the stream is closed, nothing is left queued.
    EXPECT_EQ(level(m, after + 10, after + 500), 0);
    EXPECT_EQ(pcm_stream_queued_frames(), 0u);
}

TEST_F(MoviePlayerTest, FilesThatAreNoMovieShowNothingAndLeaveTheClockAlone) {
    ASSERT_TRUE(make_movie("good.mpg", {160, 120, 1.0, 1.0}));
    const std::string good = file_bytes("good.mpg");
    ASSERT_GT(good.size(), 4096u);
    std::string garbage(100000, '\0');
    uint32_t seed = 12345;
    for (char& ch : garbage) {
        seed = seed * 1664525u + 1013904223u;
        ch = static_cast<char>(seed >> 24);
    }
    ASSERT_TRUE(make_movie("sound_only.mpg", {160, 120, 0, 1.0, false}));
    put_file("empty.mpg", "");
    put_file("garbage.mpg", garbage);
    put_file("text.mpg", std::string(5000, 'a'));
    put_file("headers_only.mpg", good.substr(0, 80));
    put_file("cut_in_first_picture.mpg", good.substr(0, 3000));
    // The movie's headers followed by noise.
    put_file("header_then_garbage.mpg", good.substr(0, 64) + garbage);
    for (const char* file : {"missing.mpg", "empty.mpg", "garbage.mpg", "text.mpg", "headers_only.mpg",
                             "cut_in_first_picture.mpg", "header_then_garbage.mpg", "sound_only.mpg"}) {
        SCOPED_TRACE(file);
        shown_.clear();
        const int32_t before = GetTickMs();
        EXPECT_EQ(PlayMovie(file, 1, 1), -1);
        EXPECT_EQ(GetTickMs(), before);
        EXPECT_TRUE(shown_.empty());
    }
    EXPECT_EQ(level(mix(), 10000, GetTickMs()), 0);
}

TEST_F(MoviePlayerTest, DamagedMoviesPlayWhatTheyCanAndEnd) {
    ASSERT_TRUE(make_movie("good.mpg", {160, 120, 2.4, 2.4}));
    const std::string good = file_bytes("good.mpg");
    // Cut in the middle, and noise sprinkled over the second half.
    std::string scrambled = good;
    for (size_t i = good.size() / 2; i < scrambled.size(); i += 61) {
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
    }
    put_file("half.mpg", good.substr(0, good.size() / 2));
    put_file("scrambled.mpg", scrambled);
    struct Case {
        const char* file;
        size_t min_pictures;
    } cases[] = {{"half.mpg", 20}, {"scrambled.mpg", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        shown_.clear();
        const int32_t before = GetTickMs();
        EXPECT_EQ(PlayMovie(c.file, 1, 1), 0);
        // Never longer than the whole movie; the pictures that decode keep
        // their times (lost ones leave gaps).
        EXPECT_LE(GetTickMs() - before, 2400);
        EXPECT_GE(shown_.size(), c.min_pictures);
        EXPECT_LE(shown_.size(), 60u);
        for (size_t k = 0; k < shown_.size(); ++k) {
            EXPECT_EQ((shown_[k].ms - before) % 40, 0) << k;
            if (k > 0) {
                EXPECT_GT(shown_[k].ms, shown_[k - 1].ms) << k;
            }
            if (k < c.min_pictures) {
                EXPECT_EQ(shown_[k].ms, before + 40 * static_cast<int32_t>(k)) << k;
            }
        }
    }
}

TEST_F(MoviePlayerTest, PlaysFromAPackedArchive) {
    ASSERT_TRUE(make_movie("logo.mpg", {160, 120, 1.0, 1.0}));
    const std::string bytes = file_bytes("logo.mpg");
    PackEntry root;
    root.directory = true;
    PackEntry file;
    file.name = "logo.mpg";
    file.data.assign(bytes.begin(), bytes.end());
    root.children.push_back(file);
    std::vector<uint8_t> archive;
    ArchiveSink sink;
    sink.memory = &archive;
    std::string error;
    ASSERT_TRUE(write_archive(root, PackOptions{}, sink, error)) << error;
    put_file("gra.kpz", std::string(archive.begin(), archive.end()));
    SetUseArchive(1);
    SetArchiveExtension("kpz");
    const int32_t before = GetTickMs();
    EXPECT_EQ(PlayMovie("gra\\logo.mpg", 1, 1), 0);
    EXPECT_EQ(shown_.size(), 25u);
    EXPECT_EQ(GetTickMs() - before, 1000);
}

TEST_F(MoviePlayerTest, AClosedWindowEndsTheMovie) {
    ASSERT_TRUE(make_movie("movie.mpg", {160, 120, 1.0, 1.0}));
    ShutdownPlatform();
    HeadlessConfig config;
    config.frames = 0;  // the headless window counts as closed at once
    start(config);
    const int32_t before = GetTickMs();
    EXPECT_EQ(PlayMovie("movie.mpg", 1, 1), 0);
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_EQ(GetTickMs(), before);
    EXPECT_NE(PumpMessages(), 0);
}

TEST(MoviePicturePlacement, CentresAtItsOwnSizeOnBlackAndKeepsTheMiddleOfALargeOne) {
    struct Case {
        int width, height;
    } cases[] = {{160, 120}, {800, 600}, {1001, 700}, {3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        MoviePicture picture;
        picture.width = c.width;
        picture.height = c.height;
        // Every pixel tells its own place: red x, green y (mod 256), blue 255.
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                picture.rgb.push_back(static_cast<uint8_t>(x));
                picture.rgb.push_back(static_cast<uint8_t>(y));
                picture.rgb.push_back(255);
            }
        }
        Surface565 screen;
        screen.width = 800;
        screen.height = 600;
        screen.pixels.assign(800 * 600, 0xFFFF);
        place_movie_picture(screen, picture);
        const int left = (800 - c.width) / 2, top = (600 - c.height) / 2;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const int sx = x - left, sy = y - top;
                const uint16_t expected =
                    sx >= 0 && sx < c.width && sy >= 0 && sy < c.height ? pack_565(sx & 255, sy & 255, 255) : 0;
                ASSERT_EQ(screen.pixels[static_cast<size_t>(y) * 800 + x], expected) << x << "," << y;
            }
        }
    }
}

}  // namespace
