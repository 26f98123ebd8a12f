#include "story/view/picture_layers.h"

#include "platform/platform.h"
#include "story/engine/scene_records.h"
#include "story/engine/story_state.h"

void draw_background() {
    const StoryBackground& bg = story_state.story_background;
    if (bg.bg_path[0] == 0) return;
    DrawImage(bg.bg_offset_x, bg.bg_offset_y, bg.bg_picture, 0);
}

void draw_free_pictures(int32_t first, int32_t last) {
    for (int32_t i = first; i <= last && i < foreground_picture_count; ++i) {
        if (i < 0) continue;
        const ForegroundPicture& p = story_state.foreground_pictures[i];
        if (p.blend_mode >= 0 && p.blend_mode <= 3) SetBlendMode(p.blend_mode, p.blend_param);
        if (p.state == 2) {
            DrawImageRotated(p.x, p.y, p.scale * 0.01, p.angle * 0.01745329238, p.picture, 1, p.flip != 0 ? 1 : 0);
        } else if (p.state == 3) {
            DrawImage(p.x, p.y, p.picture, 1);
        }
    }
}

int32_t slot_pixel(float v) {
    constexpr float far = 1.0e6f;  // beyond any picture's reach of the screen
    if (!(v > -far)) return -1000000;
    if (!(v < far)) return 1000000;
    return static_cast<int32_t>(v);
}

void draw_character_slots() {
    for (const CharacterSlot& slot : story_state.character_slots) {
        if (slot.alpha == 0) continue;
        SetBlendMode(1, slot.alpha);
        if (slot.picture_path[0] == 0) continue;
        const int32_t x = slot_pixel(slot.x);
        const int32_t y = slot_pixel(slot.y);
        DrawImage(x, y, slot.picture, 1);
        if (slot.cross_fading) {
            SetBlendMode(1, 255 - slot.alpha);
            DrawImage(x, y, slot.next_picture, 1);
        }
    }
}
