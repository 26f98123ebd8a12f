// The reader's conveniences played through the headless runner: choices by
// key and pad, the text history, auto-advance, and the state log's "reader".
// Scene 0 starts in frame 52 after "1 tap Z"; clicks of the tests lie at
// least 500 ms apart so that none makes a double click.
#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace {

constexpr int first_story_frame = 52;

// Shift-JIS "あいうえお" for the scripts, and the same in UTF-8 as the state log shows them.
const std::string a = "\x82\xA0", i = "\x82\xA2", u = "\x82\xA4", e = "\x82\xA6", o = "\x82\xA8";
const std::string a8 = "あ", i8 = "い", u8 = "う", e8 = "え", o8 = "お";

HeadlessRun play(const DataFolder& data, const std::string& script, const std::string& input, int frames,
                 std::vector<std::string> more = {}) {
    data.put("adv/firstload0", "start.txt");
    data.put("adv/start.txt", script);
    std::vector<std::string> arguments = {"--frames", std::to_string(frames)};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return run_headless(data.path, "1 tap Z\n" + input, arguments);
}

const nlohmann::json& reader(const HeadlessRun& run, int frame) { return run.frames.at(frame)["reader"]; }
const nlohmann::json& story(const HeadlessRun& run, int frame) { return run.frames.at(frame)["story"]; }

// A menu of `count` lines after a page "あ"; line k jumps to label Lk, which
// sets flag 1 to k + 1 and shows "い".
std::string menu_script(int count) {
    std::string s = a + "@@cp@@mn ";
    for (int k = 0; k < count; ++k) s += (k ? " " : "") + u + u + ",L" + std::to_string(k) + ";";
    s += ";";
    for (int k = 0; k < count; ++k)
        s += "@@*L" + std::to_string(k) + ";@@ds flag1=" + std::to_string(k + 1) + ";@@go E;";
    return s + "@@*E;" + i + "@@pl";
}

// The flag a menu left, 0 for none.
int taken_flag(const HeadlessRun& run) {
    const nlohmann::json& flags = run.frames.back()["script_flags"];
    return flags.contains("1") ? flags["1"].get<int>() : 0;
}

TEST(ReaderReplay, TheReaderKeyIsInTheStateLogAtRest) {
    DataFolder data;
    const HeadlessRun run = play(data, a + "@@pl", "", first_story_frame + 2);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    for (int f : {0, first_story_frame + 1}) {
        const nlohmann::json& r = reader(run, f);
        EXPECT_EQ(r["history"], 0);
        EXPECT_EQ(r["history_back"], 0);
        EXPECT_EQ(r["history_text"], "");
        EXPECT_EQ(r["auto"], 0);
        EXPECT_EQ(r["skip"], 0);
        EXPECT_EQ(r["choice"], -1);
    }
}

TEST(ReaderReplay, UpAndDownMoveAHighlightThatZOrThePadTakes) {
    // The menu shows from frame 73 on (the page "あ" is clicked away at 72).
    struct Case {
        int lines;
        std::string keys;  // from frame 76 on
        int highlighted;   // reader.choice before the take
        int taken;         // the flag the menu left: line + 1
    } cases[] = {
        {3, "76 tap DOWN\n", 0, 1},                                             // the first press shows line 1
        {3, "76 tap DOWN\n78 tap DOWN\n80 tap DOWN\n", 2, 3},                   // down to the last
        {3, "76 tap DOWN\n78 tap DOWN\n80 tap UP\n", 0, 1},                     // and back up
        {1, "76 tap DOWN\n78 tap DOWN\n80 tap UP\n", 0, 1},                     // a menu of one stays on it
        {10, "76 tap UP\n78 pad 0x1\n79 pad 0\n80 pad 0x1\n81 pad 0\n", 2, 3},  // the pad's d-pad
        {10, std::string(), -1, 0},
    };
    for (int n = 0; n < 9; ++n) cases[5].keys += std::to_string(76 + 2 * n) + " tap DOWN\n";
    cases[5].highlighted = 8;
    cases[5].taken = 9;
    for (const Case& c : cases) {
        for (bool pad : {false, true}) {
            DataFolder data;
            const std::string take = pad ? "96 pad 0x10\n97 pad 0\n" : "96 tap Z\n";
            const HeadlessRun run = play(data, menu_script(c.lines), "72 tap Z\n" + c.keys + take, 100);
            ASSERT_EQ(run.exit_code, 0) << run.error_output;
            SCOPED_TRACE(c.keys + take);
            EXPECT_EQ(reader(run, 75)["choice"], -1);
            EXPECT_EQ(reader(run, 95)["choice"], c.highlighted);
            EXPECT_EQ(taken_flag(run), c.taken);
            EXPECT_EQ(reader(run, 99)["choice"], -1);
            EXPECT_EQ(story(run, 99)["text"], i8);
        }
    }
}

TEST(ReaderReplay, MovingTheMouseHandsTheHighlightBackAndAClickWorksAsBefore) {
    DataFolder data;
    // Highlight on line 1, then the mouse moves onto line 2 (y 192..208) and Z
    // clicks where it is; a plain click without keys does the same.
    const HeadlessRun run = play(data, menu_script(3), "72 tap Z\n76 tap DOWN\n80 mouse 300 200\n90 tap Z\n", 96);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(reader(run, 79)["choice"], 0);
    EXPECT_EQ(reader(run, 81)["choice"], -1);
    EXPECT_EQ(taken_flag(run), 3);

    DataFolder clicked;
    const HeadlessRun click =
        play(clicked, menu_script(3),
             "72 tap Z\n80 mouse 300 185\n90 mouse-button left down\n91 mouse-button left up\n", 96);
    EXPECT_EQ(taken_flag(click), 2);
}

TEST(ReaderReplay, TheHistoryShowsEarlierPagesAndClosesWithoutReachingTheScene) {
    DataFolder data;
    const std::string input =
        "72 tap Z\n"                                          // "あ" goes, the menu shows
        "76 tap DOWN\n78 tap DOWN\n80 tap Z\n"                // line 2 taken: "い" waits at the pause
        "90 wheel up\n92 tap PAGEUP\n94 tap UP\n96 tap UP\n"  // back: the menu page, "あ", no further
        "98 wheel down\n"                                     // forward to the menu page
        "102 tap Z\n"                                         // closes it; the pause stays
        "106 tap UP\n108 mouse-button right down\n109 mouse-button right up\n"  // a right click closes
        "112 tap UP\n114 tap DOWN\n"                                            // forward past the newest closes
        "118 tap PAGEDOWN\n120 tap BACKSPACE\n";                                // nothing open: nothing happens
    const HeadlessRun run =
        play(data, menu_script(3), input, 124, {"--screenshot", "91:" + (data.path / "h.png").string()});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(taken_flag(run), 2);
    struct Expect {
        int frame;
        int open;
        int back;
        std::string text;
    } expected[] = {
        {89, 0, 0, ""},  {90, 1, 1, ""},  {92, 1, 2, a8},  {95, 1, 2, a8},  {97, 1, 2, a8},
        {98, 1, 1, ""},  {101, 1, 1, ""}, {102, 0, 0, ""}, {106, 1, 1, ""}, {108, 1, 1, ""},
        {109, 0, 0, ""}, {112, 1, 1, ""}, {114, 0, 0, ""}, {118, 0, 0, ""}, {123, 0, 0, ""},
    };
    for (const Expect& x : expected) {
        SCOPED_TRACE(x.frame);
        EXPECT_EQ(reader(run, x.frame)["history"], x.open);
        EXPECT_EQ(reader(run, x.frame)["history_back"], x.back);
        EXPECT_EQ(reader(run, x.frame)["history_text"], x.text);
    }
    // No input that opened, moved or closed it reached the scene: still at the
    // pause, the window shown.
    for (int f = 89; f < 124; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(story(run, f)["text"], i8);
        EXPECT_EQ(story(run, f)["bar_mode"], 0);
        EXPECT_EQ(story(run, f)["click_wait"], 1);
    }
    // The menu page shows its lines with a mark left of the one taken.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (data.path / "h.png").string().c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    auto bright = [&](int x, int y) { return pixels[static_cast<size_t>(3 * (y * 800 + x))] > 200; };
    EXPECT_FALSE(bright(152, 160 + 8));
    EXPECT_TRUE(bright(152, 176 + 8));
    EXPECT_FALSE(bright(152, 192 + 8));
}

TEST(ReaderReplay, TheHistoryOpensOnlyWhileTheSceneWaitsAndReachesBackAcrossScripts) {
    DataFolder data;
    data.put("adv/next.txt", o + "@@cp" + e + "@@pl");
    const HeadlessRun run = play(
        data, "@@ts 20;" + a + i + "@@cp" + u + "@@cp@@ls next.txt;",
        "53 wheel up\n72 tap Z\n92 tap Z\n112 tap Z\n130 wheel up\n132 wheel up\n134 wheel up\n136 wheel up\n", 140);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(reader(run, 53)["history"], 0);  // still revealing: no wait, no history
    EXPECT_EQ(story(run, 129)["text"], e8);
    EXPECT_EQ(reader(run, 130)["history_text"], o8);
    EXPECT_EQ(reader(run, 132)["history_text"], u8);
    EXPECT_EQ(reader(run, 134)["history_text"], a8 + i8);
    EXPECT_EQ(reader(run, 136)["history_back"], 3);
    EXPECT_EQ(reader(run, 136)["history_text"], a8 + i8);
}

TEST(ReaderReplay, AutoAdvanceWaitsTheSettingsTimeAfterThePageAndStopsAtAMenuAndOnAClick) {
    DataFolder data;
    // One character on the first page: 1500 + 40 ms after the page is complete.
    const HeadlessRun run = play(data, menu_script(2), "53 tap A\n", 200);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(reader(run, 52)["auto"], 0);
    EXPECT_EQ(reader(run, 53)["auto"], 1);
    const int started = run.frames[52]["ms"];  // the clock frame 53's ticks read
    int went_on = -1;
    for (int f = 53; f < 200 && went_on < 0; ++f) {
        if (story(run, f)["text"] == "") went_on = f;
    }
    ASSERT_GT(went_on, 0);
    EXPECT_GE(run.frames[went_on - 1]["ms"].get<int>() - started, 1540);
    EXPECT_LT(run.frames[went_on - 2]["ms"].get<int>() - started, 1540);
    // At the menu it waits for the reader, on and on.
    EXPECT_EQ(story(run, 199)["pos"], story(run, went_on)["pos"]);
    EXPECT_EQ(reader(run, 199)["auto"], 1);

    DataFolder clicked;
    const HeadlessRun stopped = play(clicked, a + "@@cp" + i + "@@cp" + u + "@@pl", "53 tap A\n60 tap Z\n", 200);
    EXPECT_EQ(reader(stopped, 59)["auto"], 1);
    EXPECT_EQ(reader(stopped, 60)["auto"], 0);
    EXPECT_EQ(story(stopped, 199)["text"], i8);  // the click went on once; nothing after it
}

// Z every 20 frames from frame 60 on: enough clicks to read every page of a
// short scene, none of them a double click.
std::string read_through(int until) {
    std::string input;
    for (int f = 60; f < until; f += 20) input += std::to_string(f) + " tap Z\n";
    return input;
}

TEST(ReaderReplay, SkipRushesThroughPagesReadInAnEarlierPlayAndStopsAtTheFirstUnreadOne) {
    DataFolder data;
    const std::string script = a + "@@cp" + i + "@@cp" + u + "@@cp" + e + "@@pl";
    // The first play reads "あ" and "い" and quits at "う".
    const HeadlessRun first = play(data, script, "60 tap Z\n80 tap Z\n", 100);
    ASSERT_EQ(first.exit_code, 0) << first.error_output;
    EXPECT_EQ(story(first, 99)["text"], u8);
    ASSERT_TRUE(data.exists("save/readmark.dat"));
    EXPECT_EQ(data.read("save/readmark.dat").size(), 8u + 2 * 8u);  // two pages, eight bytes each

    // The second play skips both at once and stops at "う".
    const HeadlessRun second = play(data, script, "60 tap TAB\n", 70);
    ASSERT_EQ(second.exit_code, 0) << second.error_output;
    EXPECT_EQ(reader(second, 59)["skip"], 0);
    EXPECT_EQ(story(second, 59)["text"], a8);
    EXPECT_EQ(story(second, 60)["text"], u8);
    EXPECT_EQ(reader(second, 60)["skip"], 0);
    // The third play reads "う"; at the script's end Tab turns skip on and off at once.
    const HeadlessRun third = play(data, script, "60 tap TAB\n62 tap Z\n80 tap Z\n100 tap TAB\n", 104);
    EXPECT_EQ(story(third, 99)["text"], e8);
    EXPECT_EQ(reader(third, 101)["skip"], 0);
    EXPECT_EQ(story(third, 103)["text"], e8);
}

TEST(ReaderReplay, SkipStopsAtAChoiceAndAtTheReadersKey) {
    DataFolder data;
    // Slow text: a page of twenty characters takes 55 frames at normal speed.
    std::string page;
    for (int k = 0; k < 20; ++k) page += o;
    const std::string script = "@@ts 10;" + page + "@@cp" + page + "@@cp" + page + "@@cp" + menu_script(2);
    const HeadlessRun first = play(data, script, read_through(400) + "400 tap DOWN\n402 tap Z\n", 420);
    ASSERT_EQ(first.exit_code, 0) << first.error_output;
    EXPECT_EQ(taken_flag(first), 1);

    // Skipping from the start stops at the menu, past three read pages and
    // the page before the menu.
    const HeadlessRun to_menu = play(data, script, "53 tap TAB\n", 120);
    int menu_frame = -1;  // the first of three frames in a row without text: the menu
    for (int f = first_story_frame; f + 2 < 120 && menu_frame < 0; ++f) {
        if (story(to_menu, f)["text"] == "" && story(to_menu, f + 1)["text"] == "" &&
            story(to_menu, f + 2)["text"] == "")
            menu_frame = f;
    }
    ASSERT_GT(menu_frame, first_story_frame);
    EXPECT_LE(menu_frame - 53, 3 * 55 / 8 + 4);  // at least eight times as fast
    EXPECT_EQ(reader(to_menu, menu_frame + 2)["skip"], 0);
    EXPECT_EQ(reader(to_menu, 119)["skip"], 0);
    EXPECT_EQ(taken_flag(to_menu), 0);

    // A key in the middle stops it: the page goes on at normal speed.
    const HeadlessRun stopped = play(data, script, "53 tap TAB\n56 tap X\n", 70);
    EXPECT_EQ(reader(stopped, 55)["skip"], 1);
    EXPECT_EQ(reader(stopped, 56)["skip"], 0);
    const int cursor = story(stopped, 57)["cursor"];
    EXPECT_LE(story(stopped, 58)["cursor"].get<int>() - cursor, 2 * 2);  // a character every 11 ticks again
}

TEST(ReaderReplay, ADamagedOrMissingReadMarksFileMeansNothingReadAndIsReplaced) {
    const std::string script = a + "@@cp" + i + "@@cp" + u + "@@pl";
    for (const std::string& bytes : {std::string("no read marks at all"), std::string()}) {
        DataFolder data;
        if (!bytes.empty()) data.put("save/readmark.dat", bytes);
        const std::string log = (data.path / "log.txt").string();
        const HeadlessRun run = play(data, script, "60 tap TAB\n62 tap Z\n", 80, {"--log", log});
        ASSERT_EQ(run.exit_code, 0) << run.error_output;
        EXPECT_EQ(reader(run, 60)["skip"], 0);  // "あ" counts as unread
        EXPECT_EQ(story(run, 79)["text"], i8);
        // A damaged file is named in the log; a missing one is a first play.
        const std::string logged = data.read("log.txt");
        EXPECT_EQ(logged.find("readmark.dat") != std::string::npos, !bytes.empty()) << logged;
        const std::string written = data.read("save/readmark.dat");
        EXPECT_EQ(written.substr(0, 4), "QRM1");
        EXPECT_EQ(written.size(), 8u + 8u);  // the one page read since
        // The three save files hold nothing of it.
        EXPECT_EQ(data.read("save/save00.dat").size(), 4u);
    }
}

TEST(ReaderReplay, AChangedPageOfTheScriptCountsAsUnreadAndTheOthersStayRead) {
    DataFolder data;
    const HeadlessRun first = play(data, a + "@@cp" + i + "@@cp" + u + "@@cp" + e + "@@pl", read_through(120), 120);
    ASSERT_EQ(first.exit_code, 0) << first.error_output;
    EXPECT_EQ(story(first, 119)["text"], e8);
    // The second page changes: skipping stops there, and the first still skips.
    const HeadlessRun second = play(data, a + "@@cp" + o + "@@cp" + u + "@@cp" + e + "@@pl", "60 tap TAB\n", 64);
    EXPECT_EQ(story(second, 60)["text"], o8);
    EXPECT_EQ(reader(second, 60)["skip"], 0);
}

// A silent WAVE of `ms` milliseconds (mono, 16 bits, 22050 Hz).
std::string silence(int ms) {
    const uint32_t samples = static_cast<uint32_t>(22050 * ms / 1000);
    std::string w = "RIFF";
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) w += static_cast<char>((v >> (8 * k)) & 255);
    };
    auto u16 = [&](uint16_t v) {
        w += static_cast<char>(v & 255);
        w += static_cast<char>(v >> 8);
    };
    u32(36 + samples * 2);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    w += "data";
    u32(samples * 2);
    w += std::string(samples * 2, '\0');
    return w;
}

TEST(ReaderReplay, AutoAdvanceCountsFromTheEndOfThePagesVoice) {
    DataFolder data;
    data.put("adv/voice.wav", silence(2000));
    // Auto goes on with the page: its wait begins when the voice has ended.
    const HeadlessRun run = play(data, "@@sound_n voice.wav;" + a + "@@cp" + i + "@@pl", "52 tap A\n", 240);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    const int voice_started = run.frames[first_story_frame - 1]["ms"];
    int went_on = -1;
    for (int f = first_story_frame; f < 240 && went_on < 0; ++f) {
        if (story(run, f)["text"] == i8) went_on = f;
    }
    ASSERT_GT(went_on, 0);
    const int waited = run.frames[went_on - 1]["ms"].get<int>() - voice_started;
    EXPECT_GE(waited, 2000 + 1540);
    EXPECT_LE(waited, 2000 + 1540 + 3 * 32);
}

TEST(ReaderReplay, ThePadsShouldersTurnTheHistoryAndItsYAndXButtonsSwitchAutoAndSkip) {
    DataFolder data;
    const std::string input =
        "72 tap Z\n"                                        // "い" waits
        "80 pad 0x100\n81 pad 0\n83 pad 0x200\n84 pad 0\n"  // left shoulder opens, right closes
        "90 pad 0x80\n91 pad 0\n"                           // Y: auto on
        "94 pad 0x40\n95 pad 0\n";                          // X: skip on; "い" is unread, so off again
    const HeadlessRun run = play(data, a + "@@cp" + i + "@@cp" + u + "@@pl", input, 98);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(reader(run, 80)["history"], 1);
    EXPECT_EQ(reader(run, 80)["history_text"], a8);
    EXPECT_EQ(reader(run, 83)["history"], 0);
    EXPECT_EQ(reader(run, 89)["auto"], 0);
    EXPECT_EQ(reader(run, 90)["auto"], 1);
    EXPECT_EQ(reader(run, 94)["skip"], 0);
    EXPECT_EQ(story(run, 97)["text"], i8);
}

TEST(ReaderReplay, SkipRunsATimedWaitEightTimesAsFast) {
    DataFolder data;
    // A wait of 3.2 s (100 frames) between two pages, then an unread pause.
    const std::string script = a + "@@cp@@tw 3200;" + i + "@@cp" + u + "@@pl";
    const HeadlessRun first = play(data, script, read_through(240), 240);
    ASSERT_EQ(first.exit_code, 0) << first.error_output;
    EXPECT_EQ(story(first, 239)["text"], u8);
    const HeadlessRun second = play(data, script, "53 tap TAB\n", 100);
    int reached = -1;
    for (int f = first_story_frame; f < 100 && reached < 0; ++f) {
        if (story(second, f)["text"] == u8) reached = f;
    }
    ASSERT_GT(reached, 0);
    EXPECT_LE(reached - 53, 100 / 8 + 2);
    EXPECT_EQ(reader(second, reached)["skip"], 0);
}

}  // namespace
