/*
 * Draws and steps a story scene once per tick. draw_story_scene counts the tick, acts on keys
 * polled at the tick's start, draws the layers back to front, steps the motion and ends with the
 * text window, whose wait icon blinks by the same tick counter. step_story_scene_unseen only
 * counts and steps, and draw_story_still only draws.
 */
#include "story/view/story_scene.h"

#include <cstdint>
#include <limits>

#include "platform/platform.h"
#include "story/engine/scene_records.h"
#include "story/view/flip_books.h"
#include "story/view/picture_layers.h"
#include "story/view/rain_effect.h"
#include "story/view/slot_motion.h"
#include "story/view/star_effect.h"
#include "story/view/story_input.h"
#include "story/engine/scene_reset.h"
#include "story/view/text_window.h"
#include "story/engine/story_state.h"

namespace {

void count_story_tick() {
    int32_t& tick = story_state.story_presentation.story_tick;
    // Wraps to 0 at the int32 maximum instead of overflowing, so the blink's tick % 30 starts over
    // at 0.
    tick = tick < std::numeric_limits<int32_t>::max() ? tick + 1 : 0;
}

// What changes after the drawing shows at the next tick.
void step_scene_motion() {
    if (story_state.story_background.bg_anime_active) step_bg_anime();
    if (story_state.character_anime.char_anime_active) step_char_anime();
    step_slot_moves();
    step_cross_fades();
}

}  // namespace

void step_story_scene_unseen() {
    count_story_tick();
    step_scene_motion();
}

void draw_story_still() {
    SetBlendMode(BlendMode::none, 0);
    draw_background();
    draw_free_pictures(0, 4);
    draw_character_slots();
    draw_free_pictures(5, 9);
}

void draw_story_scene() {
    count_story_tick();
    // Skipped during a timed wait, as handle_story_keys also skips polling then.
    if (!story_state.timed_wait_active) act_on_story_keys();  // polled at the tick's start
    SetBlendMode(BlendMode::none, 0);

    // The layers, back to front.
    draw_background();
    draw_free_pictures(0, 4);
    // Stars sit between the back free pictures and the character slots; rain covers everything
    // except the text window.
    if (story_state.screen_effects.star_active) draw_stars();
    draw_character_slots();
    draw_free_pictures(5, 9);
    if (story_state.screen_effects.rain_active) draw_rain();

    step_scene_motion();

    draw_text_window();
    SetBlendMode(BlendMode::none, 0);
}
