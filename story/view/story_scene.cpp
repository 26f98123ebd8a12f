#include "story/view/story_scene.h"

#include <cstdint>
#include <limits>

#include "platform/platform.h"
#include "story/view/story_input.h"
#include "story/view/story_presentation.h"
#include "story/view/text_window.h"

void draw_story_scene() {
    int32_t& tick = story_presentation.story_tick;
    tick = tick < std::numeric_limits<int32_t>::max() ? tick + 1 : 0;
    handle_story_keys();
    SetBlendMode(0, 0);
    // The background, the free pictures, the character slots and the rain and
    // star effects, with their per-tick animations, are still to come here.
    draw_text_window();
    SetBlendMode(0, 0);
}
