// The records of the screens and stage sequences, created once at start-up
// and kept for the whole run.
#pragma once

#include "screens/screen_states.h"
#include "stage/stage_state.h"

// Creates the records in their start-up order; the gallery and the ranking
// screen load their pictures, the ranking screen reads the hi-score table.
void create_screen_records();
