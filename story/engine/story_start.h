// Starting a story scene.
#pragma once

#include <cstdint>

extern int32_t story_number;  // the scene being played (absolute value of the start argument)
extern bool gallery_replay;   // the scene was started from the gallery

// Starts scene n; a negative n replays scene -n from the gallery.
void start_story(int32_t n);
