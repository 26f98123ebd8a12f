#include "story/engine/story_start.h"

int32_t story_number = 0;
bool gallery_replay = false;

// The scripts come with the story engine; for now a scene is only numbered.
void start_story(int32_t n) {
    story_number = n < 0 ? -n : n;
    gallery_replay = n < 0;
}
