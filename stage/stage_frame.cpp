#include "stage/stage_frame.h"

// Stage play comes with its own piece of work; until then a stage frame is empty.
void stage_frame() {}
