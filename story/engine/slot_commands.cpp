// The character slot commands. So far only their arguments and their place in
// the flow of a script are here ("cw_" completes at once); loading, fading,
// cross-fades, glides and flip-books are still to come.
#include "story/engine/command_handlers.h"
#include "story/engine/script_readers.h"
#include "story/engine/script_state.h"

void load_slot_picture(ScriptStep& step, int32_t) {
    read_name();
    read_integer_token();
    read_integer_token();
    step.kind = StepKind::uses_turn;
    step.fast_forward = false;
}

void set_slot_alpha(ScriptStep& step, int32_t) {
    const uint8_t mode = script_byte(script_state.script_pos);
    // Another byte than a mode digit stays where it is and is read as text.
    if (mode >= '0' && mode <= '5') script_state.script_pos += 2;
    step.kind = StepKind::ends_step;
    step.fast_forward = false;
}

void load_slot_next_picture(ScriptStep&, int32_t) {
    read_name();  // the step's kind stays as the command before left it
}

void set_slot_move(ScriptStep& step, int32_t) {
    read_integer_token();
    read_integer_token();
    read_decimal_token();
    step.kind = StepKind::instant;
}

void start_char_anime(ScriptStep& step, int32_t) {
    read_name();
    read_integer_token();
    step.kind = StepKind::instant;
}
