// The screen effect commands "w0".."w9", rain and stars. "w2".."w9" hold the
// script at their "@@" for a fixed number of steps; each starts on the step
// that finds another effect number in effect_kind.
#include "platform/platform.h"
#include "story/engine/command_handlers.h"
#include "story/engine/scene_records.h"
#include "story/engine/script_state.h"
#include "story/engine/scene_reset.h"
#include "story/engine/story_state.h"

namespace {

void set_brightness(int32_t v) { SetDrawBrightness(v, v, v); }

// 38 black bars of the given height, 16 pixels apart, over the whole screen.
void draw_blinds(int32_t height) {
    const Colour black = MakeColour(0, 0, 0);
    for (int32_t i = 0; i < 38; ++i) DrawBox(0, 16 * i, 800, 16 * i + height, black, BoxFill::filled);
}

// The shake's background offsets by step, from the second step on.
constexpr int32_t shake_offsets[10] = {0, 8, -8, -24, -8, 0, 8, 4, 0, -4};

// One step of effect n (2..9); `first` when it starts in this step. True once
// the effect is complete.
bool effect_step(int32_t n, bool first) {
    ScreenEffects& e = story_state.screen_effects;
    switch (n) {
        case 2:  // fade to black from the current brightness
            if (first) {
                e.effect_value = e.screen_brightness;
                e.effect_step = e.screen_brightness / 32;
            }
            if (e.effect_step < 1) e.effect_step = 1;
            set_brightness(e.effect_value);
            e.effect_value -= e.effect_step;
            if (e.effect_value >= 0) return false;
            set_brightness(0);
            e.screen_brightness = 0;
            return true;
        case 3:  // fade up from the current brightness
            if (first) {
                e.effect_value = e.screen_brightness;
                e.effect_step = (256 - e.screen_brightness) / 32;
            }
            if (e.effect_step < 1) e.effect_step = 1;
            set_brightness(e.effect_value);
            e.effect_value += e.effect_step;
            if (e.effect_value <= 255) return false;
            set_brightness(255);
            e.screen_brightness = 255;
            return true;
        case 4:  // blinds close: bar heights 0..16, then black
            if (first) e.effect_value = 0;
            draw_blinds(e.effect_value);
            if (e.effect_value < 16) {
                e.effect_value += 1;
                return false;
            }
            set_brightness(0);
            e.screen_brightness = 0;
            return true;
        case 5:  // blinds open from full brightness: bar heights 16..0
            if (first) {
                set_brightness(255);
                e.screen_brightness = 255;
                e.effect_value = 16;
            }
            draw_blinds(e.effect_value);
            if (e.effect_value > 0) {
                e.effect_value -= 1;
                return false;
            }
            return true;
        case 6:  // white flash: four white steps, then one that draws nothing
            if (first) e.effect_value = 0;
            if (e.effect_value < 4) {
                DrawBox(0, 0, 800, 600, MakeColour(255, 255, 255), BoxFill::filled);
                e.effect_value += 1;
                return false;
            }
            return true;
        case 7:  // shake: 24, then the table, then back to 0
            if (first) {
                story_state.story_background.bg_offset_x = 24;
                e.effect_value = 1;
                return false;
            }
            if (e.effect_value >= 1 && e.effect_value <= 9) {
                story_state.story_background.bg_offset_x = shake_offsets[e.effect_value];
                e.effect_value += 1;
                return false;
            }
            story_state.story_background.bg_offset_x = 0;
            story_state.story_background.bg_offset_y = 0;
            return true;
        case 8:  // dim from full to half
            if (first) e.effect_value = 255;
            set_brightness(e.effect_value);
            e.effect_value -= 4;
            if (e.effect_value >= 128) return false;
            set_brightness(128);
            e.screen_brightness = 128;
            return true;
        default:  // 9: half brightness from black
            if (first) e.effect_value = 0;
            set_brightness(e.effect_value);
            e.effect_value += 4;
            if (e.effect_value <= 128) return false;
            set_brightness(128);
            e.screen_brightness = 128;
            return true;
    }
}

}  // namespace

void run_screen_effect(ScriptStep& step, int32_t number) {
    step.fast_forward = false;
    ScreenEffects& e = story_state.screen_effects;
    if (number <= 1) {
        // "w0" and "w1": black or full brightness at once; the step goes on.
        const int32_t v = number == 1 ? 255 : 0;
        set_brightness(v);
        e.screen_brightness = v;
        e.effect_kind = number;
        step.kind = StepKind::uses_turn;
        return;
    }
    step.kind = StepKind::ends_step;
    const bool first = e.effect_kind != number;
    if (first) e.effect_kind = number;
    if (effect_step(number, first)) {
        e.effect_kind = 0;  // script_pos already stands past the keyword
    } else {
        story_state.script_state.script_pos = step.command_start;  // again at the next step
    }
}

void set_rain(ScriptStep& step, int32_t on) {
    story_state.screen_effects.rain_active = on != 0;
    step.kind = StepKind::instant;
}

void set_stars(ScriptStep& step, int32_t on) {
    story_state.screen_effects.star_active = on != 0;
    if (on == 0) clear_stars();
    step.kind = StepKind::instant;
}
