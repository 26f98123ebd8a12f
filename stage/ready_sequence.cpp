#include "shell/game_state.h"
#include "stage/stage_sequences.h"

// The wipes and the ready/go pictures come with the stage sequences' own piece
// of work; until then the sequence ends in its first frame and the stage starts
// moving in the next one.
void step_ready_sequence(ReadySequence& sequence) {
    sequence.phase = 255;
    ready_active = 0;
}

void draw_ready_sequence(const ReadySequence&) {}
