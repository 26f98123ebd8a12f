#include "story/view/story_frame.h"

#include "platform/platform.h"
#include "story/engine/interpreter.h"
#include "story/engine/script_state.h"
#include "story/view/story_input.h"
#include "story/view/story_scene.h"
#include "story/view/text_window.h"
#include "story/engine/story_state.h"

int run_story_frame() {
    ClearScreen();
    poll_story_input();
    draw_story_scene();
    run_script();
    if (story_state.bar_mode == 0) draw_story_text();
    return story_state.script_state.story_result;
}
