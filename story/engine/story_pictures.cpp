#include "story/engine/story_pictures.h"

#include "platform/platform.h"

namespace {

int32_t held[story_picture_capacity];
int32_t held_count = 0;

}  // namespace

int32_t load_story_picture(const char* path) {
    const int32_t handle = LoadImageFile(path, 0);
    if (handle <= 0) return -1;
    if (held_count == story_picture_capacity) {
        // More than a scene can show: the picture is not kept.
        FreeImage(handle, 0);
        return -1;
    }
    held[held_count++] = handle;
    return handle;
}

void release_story_picture(int32_t& handle) {
    for (int32_t i = 0; i < held_count; ++i) {
        if (held[i] == handle) {
            FreeImage(handle, 0);
            held[i] = held[--held_count];
            break;
        }
    }
    handle = 0;
}

int32_t story_pictures_held() { return held_count; }
