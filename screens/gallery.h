// The gallery (mode 6): replays of story scenes.
#pragma once

#include <cstdint>

struct GalleryState {
    int32_t selected_item = 0;
    int32_t page = 0;
};

void load_gallery(GalleryState& state);
void update_gallery(GalleryState& state);
void draw_gallery(const GalleryState& state);
