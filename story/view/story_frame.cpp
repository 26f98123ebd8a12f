#include "story/view/story_frame.h"

// The story presentation comes with the story engine; until then a scene never ends.
int run_story_frame() { return 0; }
