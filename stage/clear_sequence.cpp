#include "stage/stage_sequences.h"

// The clear sequence and the stage advance come with the stage sequences' own
// piece of work; until then a won stage stays on the field.
void step_clear_sequence(ClearSequence&) {}

void draw_clear_sequence(const ClearSequence&) {}
