/*
 * Draws the scene's picture layers straight from their records in story_state: the background
 * opaque at its offsets, a range of free pictures each with its own blend mode, and the character
 * slots blended by alpha. draw_character_slots never resets the blend mode, so the last slot's
 * alpha mode stays in force for whatever is drawn next.
 */
#include "story/view/picture_layers.h"

#include <optional>

#include "platform/platform.h"
#include "story/engine/scene_records.h"
#include "story/engine/story_state.h"

void draw_background() {
    const StoryBackground& bg = story_state.story_background;
    // Whether anything is drawn depends on bg_path, while the image drawn is bg_picture.
    if (bg.bg_path[0] == 0) return;
    DrawImage(bg.bg_offset_x, bg.bg_offset_y, bg.bg_picture, Transparency::opaque);
}

void draw_free_pictures(int32_t first, int32_t last) {
    // A range reaching below 0 starts at 0, and one reaching past the end stops at
    // foreground_picture_count; for example, -2..3 draws pictures 0..3.
    for (int32_t i = first; i <= last && i < foreground_picture_count; ++i) {
        if (i < 0) continue;
        const ForegroundPicture& p = story_state.foreground_pictures[i];
        // A stored mode outside 0..3 leaves the mode in force.
        if (const std::optional<BlendMode> mode = blend_mode_from(p.blend_mode)) SetBlendMode(*mode, p.blend_param);
        // Any state other than rotated or plain draws nothing.
        if (p.state == PictureState::rotated) {
            DrawImageRotated(p.x, p.y, p.scale * 0.01, p.angle * 0.01745329238, p.picture, Transparency::keyed,
                             p.flip != 0 ? Mirror::left_right : Mirror::none);
        } else if (p.state == PictureState::plain) {
            DrawImage(p.x, p.y, p.picture, Transparency::keyed);
        }
    }
}

int32_t slot_pixel(float v) {
    constexpr float far = 1.0e6f;  // beyond any picture's reach of the screen
    // Clamping before the cast keeps out-of-range values away from the float-to-int conversion,
    // whose result is undefined. A NaN fails the first test and gives -1000000; 1e7 gives 1000000;
    // -3.7 gives -3.
    if (!(v > -far)) return -1000000;
    if (!(v < far)) return 1000000;
    return static_cast<int32_t>(v);
}

void draw_character_slots() {
    for (const CharacterSlot& slot : story_state.character_slots) {
        if (slot.alpha == 0) continue;
        // The mode is set before the path check, so a slot with an empty path still changes it.
        SetBlendMode(BlendMode::alpha, slot.alpha);
        if (slot.picture_path[0] == 0) continue;
        const int32_t x = slot_pixel(slot.x);
        const int32_t y = slot_pixel(slot.y);
        DrawImage(x, y, slot.picture, Transparency::keyed);
        if (slot.cross_fading) {
            // The incoming picture takes the remaining opacity; for example, alpha 200 draws it at
            // 55.
            SetBlendMode(BlendMode::alpha, 255 - slot.alpha);
            DrawImage(x, y, slot.next_picture, Transparency::keyed);
        }
    }
}
