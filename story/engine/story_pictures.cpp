/*
 * Loads and releases story pictures through the platform and records each held handle in
 * story_state.held_pictures, a packed array whose first held_count entries are live. Release frees
 * a handle only when it finds it there.
 */
#include "story/engine/story_pictures.h"

#include "platform/platform.h"
#include "story/engine/story_state.h"

ImageHandle load_story_picture(const char* path) {
    const ImageHandle handle = LoadImageFile(path, 0);
    if (handle_number(handle) <= 0) return ImageHandle::none;
    if (story_state.held_pictures.held_count == story_picture_capacity) {
        // More than a scene can show: the picture is not kept.
        FreeImage(handle, 0);
        return ImageHandle::none;
    }
    story_state.held_pictures.held[story_state.held_pictures.held_count++] = handle;
    return handle;
}

void release_story_picture(ImageHandle& handle) {
    for (int32_t i = 0; i < story_state.held_pictures.held_count; ++i) {
        if (story_state.held_pictures.held[i] == handle) {
            FreeImage(handle, 0);
            // The last entry fills the gap, so the array stays packed; the order of entries is not
            // kept.
            story_state.held_pictures.held[i] = story_state.held_pictures.held[--story_state.held_pictures.held_count];
            break;
        }
    }
    handle = ImageHandle::unset;
}

int32_t story_pictures_held() { return story_state.held_pictures.held_count; }
