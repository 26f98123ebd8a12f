#include "screens/stage_select.h"

// The stage select comes with the front-end screens.
void update_stage_select(StageSelectState&) {}
void draw_stage_select(const StageSelectState&) {}
