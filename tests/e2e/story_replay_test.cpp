// Story scenes played through the headless runner with scripts written for
// the tests: the state log's story fields, the reader's input, and the
// hand-over when a scene ends. Scene 0 starts in frame 52 after "1 tap Z".
#include <gtest/gtest.h>

#include <string>

#include "tests/support/headless_run.h"

namespace {

constexpr int first_story_frame = 52;

// Shift-JIS "あいうえお" one by one, and "あ" n times.
const std::string a = "\x82\xA0", i = "\x82\xA2", u = "\x82\xA4", e = "\x82\xA6", o = "\x82\xA8";
std::string many(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += a;
    return s;
}

HeadlessRun play_scene_zero(const std::string& script, const std::string& input, int frames) {
    DataFolder data;
    data.put("adv/firstload0", "start.txt");
    data.put("adv/start.txt", script);
    return run_headless(data.path, "1 tap Z\n" + input, {"--frames", std::to_string(frames)});
}

const nlohmann::json& story(const HeadlessRun& run, int frame) { return run.frames.at(frame)["story"]; }

TEST(StoryReplay, ASceneRevealsItsTextWaitsForTheReaderAndHandsOverToTheStage) {
    const HeadlessRun run = play_scene_zero(a + i + "@@cr" + u + "@@pl" + e + o + "@@end ", "60 tap Z\n", 63);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    ASSERT_EQ(run.frames.size(), 63u);
    // Four story ticks a frame: three characters and a line break, then the pause.
    EXPECT_EQ(run.frames[first_story_frame]["mode"], 5);
    EXPECT_EQ(story(run, first_story_frame)["text"], "あい\nう");
    EXPECT_EQ(story(run, first_story_frame)["cursor"], 72);
    EXPECT_EQ(story(run, first_story_frame + 1)["click_wait"], 1);
    EXPECT_EQ(story(run, 59)["text"], "あい\nう");
    EXPECT_EQ(story(run, 59)["pos"], 10);  // held at the pause's "@@"
    // Z acts one tick after its press: the pause ends, "えお" follow.
    EXPECT_EQ(story(run, 60)["text"], "あい\nうえお");
    EXPECT_EQ(story(run, 60)["result"], 0);
    EXPECT_EQ(run.frames[60]["mode"], 5);
    // "end" in the next frame's first tick: result 1, the stage starts.
    EXPECT_EQ(story(run, 61)["result"], 1);
    EXPECT_EQ(story(run, 61)["text"], "");
    EXPECT_EQ(run.frames[61]["mode"], 2);
}

TEST(StoryReplay, EnterAbandonsTheSceneInTheMiddleOfAPage) {
    const HeadlessRun run = play_scene_zero("@@ts 20;" + many(100), "58 tap ENTER\n", 60);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[57]["mode"], 5);
    EXPECT_NE(story(run, 57)["text"], "");
    EXPECT_EQ(story(run, 58)["result"], 1);
    EXPECT_EQ(run.frames[58]["mode"], 2);
}

TEST(StoryReplay, AMissingScriptWaitsUntilEnter) {
    DataFolder data;
    const HeadlessRun run = run_headless(data.path, "1 tap Z\n70 tap ENTER\n", {"--frames", "72"});
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(story(run, first_story_frame)["length"], 0);
    EXPECT_EQ(story(run, 69)["click_wait"], 1);
    EXPECT_EQ(run.frames[69]["mode"], 5);
    EXPECT_EQ(run.frames[70]["mode"], 2);
}

TEST(StoryReplay, ATimedWaitCompletesAtTheFirstStepPastItsTimeAndIgnoresTheReader) {
    // Enter during the wait has no effect.
    const HeadlessRun run = play_scene_zero("@@tw 100;" + a + "@@pl", "53 tap ENTER\n", 60);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    // The wait began in the first story tick; work in frame f runs at the
    // clock reading the log gives for frame f-1.
    const int start_ms = run.frames[first_story_frame - 1]["ms"];
    int first_text_frame = -1;
    for (int f = first_story_frame; f < 60 && first_text_frame < 0; ++f) {
        if (story(run, f)["text"] != "") first_text_frame = f;
    }
    ASSERT_GT(first_text_frame, first_story_frame);
    EXPECT_GT(run.frames[first_text_frame - 1]["ms"].get<int>() - start_ms, 100);
    EXPECT_LE(run.frames[first_text_frame - 2]["ms"].get<int>() - start_ms, 100);
    EXPECT_EQ(story(run, first_text_frame - 1)["pos"], 0);  // held at its "@@"
    for (int f = first_story_frame; f < 60; ++f) EXPECT_EQ(run.frames[f]["mode"], 5) << f;
}

TEST(StoryReplay, AClickOnTheHiddenWindowOnlyShowsIt) {
    const HeadlessRun run =
        play_scene_zero("@@bar_off" + a + i + "@@pl" + u,
                        "56 mouse-button left down\n57 mouse-button left up\n60 mouse-button right down\n"
                        "61 mouse-button right up\n64 tap LCTRL\n66 tap Z\n",
                        68);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(story(run, 55)["bar_mode"], 2);
    EXPECT_EQ(story(run, 57)["bar_mode"], 0);   // shown by the release...
    EXPECT_EQ(story(run, 57)["text"], "あい");  // ...which does not end the pause
    EXPECT_EQ(story(run, 61)["bar_mode"], 2);   // the right button hides it
    EXPECT_EQ(story(run, 64)["bar_mode"], 0);   // Ctrl shows it
    EXPECT_EQ(story(run, 65)["text"], "あい");
    EXPECT_EQ(story(run, 66)["text"], "あいう");
}

TEST(StoryReplay, ADoubleClickFillsThePage) {
    const HeadlessRun run = play_scene_zero("@@ts 30;" + many(200), "60 tap Z\n62 tap Z\n", 64);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_LT(story(run, 61)["cursor"].get<int>(), 40);
    EXPECT_EQ(story(run, 62)["cursor"], 280);
    EXPECT_EQ(story(run, 63)["click_wait"], 1);
}

TEST(StoryReplay, AClickedChoiceSetsAVariableThatTheStateLogShows) {
    const std::string script = "@@ds data2=5;@@mn " + a + ",left; " + i + ",right;;" + "@@*left;@@ds flag3=1;@@end " +
                               "@@*right;@@ds data4=data2+2;@@end ";
    const HeadlessRun run =
        play_scene_zero(script, "55 mouse 300 185\n56 mouse-button left down\n57 mouse-button left up\n", 60);
    ASSERT_EQ(run.exit_code, 0) << run.error_output;
    EXPECT_EQ(run.frames[56]["mode"], 5);
    EXPECT_EQ(run.frames[56]["script_data"], nlohmann::json({{"2", 5}}));
    EXPECT_EQ(run.frames[58]["mode"], 2);
    EXPECT_EQ(run.frames[58]["script_data"], nlohmann::json({{"2", 5}, {"4", 7}}));
    EXPECT_EQ(run.frames[58]["script_flags"], nlohmann::json::object());
}

}  // namespace
