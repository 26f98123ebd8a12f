// The music and sound commands. So far only their arguments and their place
// in the flow of a script are here ("bgm_stop" completes at once); playing the
// music and the sounds is still to come.
#include "story/engine/command_handlers.h"
#include "story/engine/script_readers.h"

void start_bgm(ScriptStep& step, int32_t) {
    read_name();
    step.kind = StepKind::uses_turn;
    step.fast_forward = false;
}

void stop_bgm(ScriptStep& step, int32_t) {
    step.kind = StepKind::ends_step;
    step.fast_forward = false;
}

void play_sound(ScriptStep& step, int32_t) {
    read_name();
    step.kind = StepKind::uses_turn;
    step.fast_forward = false;
}
