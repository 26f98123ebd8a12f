// The stage select and ranking screens, replayed through the headless runner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/image_codec.h"
#include "tests/support/headless_run.h"

namespace {

// Confirming start at frame 1 with progress saved reaches the stage select at
// frame 52, fully dark, and the fade-in ends at frame 103.
constexpr int select_frame = 52;

// Each case saves a progress, taps keys and reads the final highlight. The cases allow only item 0
// for progress 1, items 0 to 2 for progress 3 and items 0 to 9 for progress 10. LEFT moves 0 to 1,
// and DOWN moves two items on but never past the last reachable one.
TEST(StageSelectReplay, MovesAreClampedToTheReachedStages) {
    struct Case {
        int progress;
        std::vector<std::string> keys;
        int item;
    } cases[] = {
        {1, {"DOWN", "LEFT", "DOWN"}, 0},
        {3, {"LEFT"}, 1},
        {3, {"LEFT", "DOWN"}, 2},          // 1 -> 3 is clamped to 2
        {3, {"LEFT", "DOWN", "LEFT"}, 2},  // left from 2 stays
        {3, {"LEFT", "DOWN", "DOWN"}, 2},  // down from 2 stays
        {10, {"DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "LEFT"}, 9},
        {10, {"LEFT", "RIGHT", "UP"}, 0},
        {10, {"DOWN", "DOWN", "LEFT", "UP"}, 3},
    };
    for (const Case& c : cases) {
        DataFolder data;
        data.put("save/save00.dat", int32_bytes({c.progress}));
        std::string input = at(1, "tap Z");
        // Taps start the frame after the select appears and are two frames apart, so each is a
        // separate press. With three keys they fall on 53, 55 and 57, frame ends at 59, and the
        // run lasts 60 frames.
        int frame = select_frame + 1;
        for (const std::string& key : c.keys) {
            input += at(frame, "tap " + key);
            frame += 2;
        }
        const HeadlessRun run = run_headless(data.path, input, {"--frames", std::to_string(frame + 1)});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        EXPECT_EQ(run.frames.back()["mode"], 8);
        EXPECT_EQ(run.frames.back()["select_item"], c.item) << "progress " << c.progress;
    }
}

// With progress 4, LEFT then DOWN moves 0 to 1 to 3, and Z at frame 57 starts story 3 on stage 3
// in that same frame.
TEST(StageSelectReplay, ChoosingAStageStartsItsSceneDuringTheFadeIn) {
    DataFolder data;
    data.put("save/save00.dat", int32_bytes({4}));
    const std::string input = at(1, "tap Z") + at(53, "tap LEFT") + at(55, "tap DOWN") + at(57, "tap Z");
    const HeadlessRun run = run_headless(data.path, input, {"--frames", "120"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[56]["mode"], 8);
    EXPECT_EQ(run.frames[57]["mode"], 5);
    EXPECT_EQ(run.frames[57]["story"]["number"], 3);
    EXPECT_EQ(run.frames[57]["stage"], 3);
    // The fade drops 5 a frame from 255 at frame 52, so frame 58 gives 255 - 5 * 6 = 225, and it
    // reaches 0 at 52 + 51 = 103.
    EXPECT_EQ(run.frames[58]["fade"], 255 - 5 * (58 - select_frame));
    EXPECT_EQ(run.frames[119]["fade"], 0);  // the story finishes the fade-in
}

// Both runs tap during the fade-in at frame 60. X alone returns to the title (mode 0), but X with
// Z on the same frame starts a story (mode 5).
TEST(StageSelectReplay, XGoesBackButXAndZTogetherStartTheStory) {
    {
        DataFolder data;
        data.put("save/save00.dat", int32_bytes({2}));
        const HeadlessRun run = run_headless(data.path, at(1, "tap Z") + at(60, "tap X"), {"--frames", "62"});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        EXPECT_EQ(run.frames[60]["mode"], 0);
    }
    {
        DataFolder data;
        data.put("save/save00.dat", int32_bytes({2}));
        const HeadlessRun run =
            run_headless(data.path, at(1, "tap Z") + at(60, "tap X") + at(60, "tap Z"), {"--frames", "62"});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        EXPECT_EQ(run.frames[60]["mode"], 5);
    }
}

// A negative progress or one far above ten must still keep the highlight within 0 to 9.
TEST(StageSelectReplay, AProgressOutsideTheBoardNeverMovesTheCursorOffIt) {
    for (int progress : {-7, 1000000}) {
        DataFolder data;
        data.put("save/save00.dat", int32_bytes({progress}));
        const std::string input = at(1, "tap Z") + at(55, "tap UP") + at(57, "tap DOWN") + at(59, "tap LEFT");
        const HeadlessRun run = run_headless(data.path, input, {"--frames", "62"});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        const int item = run.frames.back()["select_item"];
        EXPECT_GE(item, 0) << progress;
        EXPECT_LE(item, 9) << progress;
    }
}

// A save00.dat holding INT_MIN (00 00 00 80) once wrapped round in the clamp
// and opened the last stage: now only stage 0 can be chosen, it is the stage
// that starts, and the file keeps its bytes.
TEST(StageSelectReplay, AProgressOfIntMinOpensOnlyTheFirstStage) {
    DataFolder data;
    // The explicit length is needed; built from the literal alone, the string would stop at the
    // first zero byte.
    const std::string file("\x00\x00\x00\x80", 4);
    data.put("save/save00.dat", file);
    const std::string input =
        at(1, "tap Z") + at(53, "tap DOWN") + at(55, "tap LEFT") + at(57, "tap DOWN") + at(60, "tap Z");
    const HeadlessRun run = run_headless(data.path, input, {"--frames", "62"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[52]["mode"], 8);
    // DOWN, LEFT and DOWN must all leave item 0, so Z at frame 60 can only start stage 0.
    for (int f = 53; f < 60; ++f) EXPECT_EQ(run.frames[f]["select_item"], 0) << f;
    EXPECT_EQ(run.frames[60]["mode"], 5);
    EXPECT_EQ(run.frames[60]["story"]["number"], 0);
    EXPECT_EQ(run.frames[60]["stage"], 0);
    // The run must leave the save's four bytes as they were.
    EXPECT_EQ(data.read("save/save00.dat"), file);
}

// LEFT at frame 2 and Z at frame 4 open the ranking (mode 7). Pad button 0x20 at frame 6 keeps the
// ranking open at frame 8. Keyboard X or a held right mouse button returns to the title, even when
// the button was pressed at frame 3.
TEST(RankingReplay, KeyboardXOrTheRightButtonHeldLeavesButPadButtonTwoDoesNot) {
    struct Case {
        std::string input;
        int mode_at_8;
    } cases[] = {
        {"6 pad 0x20\n", 7},
        {"6 key X down\n", 0},
        {"6 mouse-button right down\n", 0},
        // Held while the ranking item is chosen: back on the next frame.
        {"3 mouse-button right down\n", 0},
    };
    for (const Case& c : cases) {
        DataFolder data;
        const HeadlessRun run = run_headless(data.path, "2 tap LEFT\n4 tap Z\n" + c.input, {"--frames", "9"});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        EXPECT_EQ(run.frames[4]["mode"], 7) << c.input;
        EXPECT_EQ(run.frames[8]["mode"], c.mode_at_8) << c.input;
    }
}

TEST(RankingReplay, ColumnsShowEightDigitsBestOnTheRight) {
    DataFolder data;
    // The digit pictures gra/0.png to gra/9.png come from the sample data, so without it the test
    // skips.
    if (!data.copy_sample_data()) GTEST_SKIP() << "the sample data has not been generated";
    data.put("save/HiScore.dat", int32_bytes({12345678, 907, 0, 0, 0, 0, 0, 0, 0, 0}));
    const std::string shot = (data.path / "ranking.png").string();
    const HeadlessRun run =
        run_headless(data.path, "2 tap LEFT\n4 tap Z\n", {"--frames", "7", "--screenshot", "5:" + shot});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    const std::string png = data.read("ranking.png");
    Picture screen;
    ASSERT_TRUE(decode_picture(reinterpret_cast<const uint8_t*>(png.data()), png.size(), -1, screen));
    Picture digits[10];
    for (int d = 0; d < 10; ++d) {
        const std::string bytes = data.read("gra/" + std::to_string(d) + ".png");
        ASSERT_TRUE(decode_picture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), -1, digits[d]));
    }
    // The screen holds 5-6-5 colour: compare each digit picture as the screen would hold it.
    auto column_matches = [&](int x, const char* text) {
        // Digit k is drawn at row 330 + 32 * k, with its left edge at x.
        for (int k = 0; k < 8; ++k) {
            const Picture& digit = digits[text[k] - '0'];
            for (int y = 0; y < digit.height; ++y) {
                for (int dx = 0; dx < digit.width; ++dx) {
                    const uint32_t p = digit.pixels[y * digit.width + dx];
                    int r, g, b;
                    // A round trip through 5-6-5 gives the colour as the screen stores it, so low
                    // bits lost on screen still match.
                    unpack_565(pack_565((p >> 16) & 255, (p >> 8) & 255, p & 255), r, g, b);
                    const uint32_t s = screen.pixels[(330 + 32 * k + y) * screen.width + x + dx];
                    // Only the red, green and blue bytes are compared; the top byte of each screen
                    // pixel is ignored.
                    if (((s >> 16) & 255) != static_cast<uint32_t>(r) || ((s >> 8) & 255) != static_cast<uint32_t>(g) ||
                        (s & 255) != static_cast<uint32_t>(b)) {
                        return false;
                    }
                }
            }
        }
        return true;
    };
    // The best score is in the column at x 608 and the second at 546, 62 pixels left, each padded
    // to eight digits. The tenth column, at 608 - 9 * 62 = 50, holds a zero score.
    EXPECT_TRUE(column_matches(608, "12345678"));
    EXPECT_TRUE(column_matches(546, "00000907"));
    EXPECT_TRUE(column_matches(50, "00000000"));
}

}  // namespace
