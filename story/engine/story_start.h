// Starting a story scene.
#pragma once

#include <cstdint>

extern int32_t story_number;
extern bool gallery_replay;

// Starts scene n; a negative n replays scene -n from the gallery.
void start_story(int32_t n);
