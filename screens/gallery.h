// The gallery (mode 6): three pages of 18 story scenes to replay. Each page is
// one picture that already shows its thumbnails; the gallery highlights the
// element under the mouse and acts on a release of the left button or on Z.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Elements of the gallery: 1..3 page buttons, 4 back, 5..22 the page's entries.
constexpr int32_t gallery_first_entry = 5;
constexpr int32_t gallery_last_element = 22;

struct GalleryState {
    int32_t page = 1;        // 1, 2 or 3
    int32_t hover_item = 5;  // element highlighted, 1..22
    int32_t mouse_x = 0;
    int32_t mouse_y = 0;
    int32_t left_down = 0;      // left button now
    int32_t left_was_down = 0;  // left button at the previous gallery frame
    ImageHandle page_picture = ImageHandle::none;
    // The page 1, 2, 3 buttons and the back button.
    ImageHandle button_pictures[4] = {ImageHandle::none, ImageHandle::none, ImageHandle::none, ImageHandle::none};
    ImageHandle entry_frame = ImageHandle::none;  // highlight frame over a thumbnail
};

// At start-up: page 1, element 5 highlighted, the pictures (re)loaded.
void load_gallery(GalleryState& state);
void update_gallery(GalleryState& state);
void draw_gallery(const GalleryState& state);
