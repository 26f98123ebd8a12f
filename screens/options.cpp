#include "screens/options.h"

// The options panel comes with the front-end screens.
void update_options(OptionsState&) {}
void draw_options(const OptionsState&) {}
