// Starting a story scene.
#pragma once

#include <cstdint>

// Starts scene n; a negative n replays scene -n from the gallery.
void start_story(int32_t n);
