// The screen effect commands "w0".."w9", rain and stars. So far only their
// place in the flow of a script is here: each "w" command completes at once;
// the fades, bars, flash and shake with their step counts are still to come.
#include "story/engine/command_handlers.h"
#include "story/engine/scene_records.h"

void run_screen_effect(ScriptStep& step, int32_t number) {
    // "w0" and "w1" use their turn; "w2".."w9" hold the step.
    step.kind = number <= 1 ? StepKind::uses_turn : StepKind::ends_step;
    step.fast_forward = false;
}

void set_rain(ScriptStep& step, int32_t on) {
    screen_effects.rain_active = on != 0;
    step.kind = StepKind::instant;
}

void set_stars(ScriptStep& step, int32_t on) {
    screen_effects.star_active = on != 0;
    step.kind = StepKind::instant;
}
