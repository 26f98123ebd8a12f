// The pictures a story scene loads and releases. Every story picture goes
// through here, so the story releases only pictures it loaded itself (never a
// handle that the platform has since given to someone else) and can tell how
// many it holds: a scene holds no more pictures than it can show.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// At most this many story pictures are held at once; the scene itself never
// needs more than 31 (6 x 2 slot pictures, the background, ten free pictures,
// the window, the choice plate, two wait icons and four star pictures).
constexpr int32_t story_picture_capacity = 64;

// The pictures loaded and not yet released.
struct HeldPictures {
    ImageHandle held[story_picture_capacity] = {};
    int32_t held_count = 0;
};

// Loads a picture (LoadImageFile with the colour key in force); none when the
// file does not load.
ImageHandle load_story_picture(const char* path);

// Releases a picture loaded by load_story_picture and sets the handle to unset
// (no picture). A handle the story does not hold (unset, none, a start-up
// picture) is only forgotten, never freed.
void release_story_picture(ImageHandle& handle);

// Pictures loaded and not yet released.
int32_t story_pictures_held();
