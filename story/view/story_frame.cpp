/*
 * Runs one story tick. Input is read, and the history may take the whole tick; otherwise the scene
 * is drawn, the reader modes are stepped, the script runs, and the text and corner mark are drawn
 * on top. While skipping, up to skip_ticks runs share the frame, and each clears the screen.
 */
#include "story/view/story_frame.h"

#include "platform/platform.h"
#include "story/engine/interpreter.h"
#include "story/engine/script_state.h"
#include "story/view/reader_controls.h"
#include "story/view/story_input.h"
#include "story/view/story_scene.h"
#include "story/view/text_window.h"
#include "story/engine/story_state.h"

namespace {

// While skipping, one run is this many ticks of the scene; only the last one's drawing shows.
constexpr int skip_ticks = 8;

}  // namespace

int run_story_frame() {
    poll_story_input();
    // Keys are not read during a timed wait.
    if (!story_state.timed_wait_active) poll_story_keys();
    if (run_history_tick()) return story_state.script_state.story_result;
    for (int tick = 1;; ++tick) {
        ClearScreen();
        draw_story_scene();
        step_reader_modes();
        run_script();
        if (story_state.bar_mode == 0) draw_story_text();
        draw_reader_mark();
        if (story_state.script_state.story_result != 0 || !story_state.reader.skip || tick == skip_ticks) break;
        // Spending the input between runs keeps one click from acting in every run.
        spend_story_input();
    }
    return story_state.script_state.story_result;
}
