/*
 * Advances the character slots one tick. Gliding slots step toward their targets, and cross-fading
 * slots lose alpha until the new picture replaces the old one; each loop touches only slots whose
 * flag is set.
 */
#include "story/view/slot_motion.h"

#include <cmath>

#include "story/engine/scene_records.h"
#include "story/engine/story_pictures.h"
#include "story/engine/story_state.h"

void step_slot_moves() {
    for (CharacterSlot& slot : story_state.character_slots) {
        if (!slot.moving) continue;
        // Positions and speed are 32-bit floats; the angle and the step are
        // worked out in double and the sums kept as floats.
        const float dx = slot.target_x - slot.x;
        const float dy = slot.target_y - slot.y;
        // The direction is recomputed each tick from the remaining offset. For example, at speed 4
        // from (0,0) toward (30,40), each step is (2.4,3.2).
        const double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
        slot.x = static_cast<float>(slot.x + std::cos(a) * slot.move_speed);
        slot.y = static_cast<float>(slot.y + std::sin(a) * slot.move_speed);
        // Steps rarely land exactly on the target, so the slot snaps instead. In the same example,
        // after 11 steps it stands at (26.4,35.2), 4.8 short on y, which is below a reach of 5, so
        // it snaps.
        const float reach = slot.move_speed + 1.0f;
        if (std::fabs(slot.target_x - slot.x) < reach && std::fabs(slot.target_y - slot.y) < reach) {
            slot.x = slot.target_x;
            slot.y = slot.target_y;
            slot.moving = false;
        }
    }
}

void step_cross_fades() {
    for (CharacterSlot& slot : story_state.character_slots) {
        if (!slot.cross_fading) continue;
        slot.alpha -= 10;
        // Starting from 255, the fade takes 26 ticks, ending at -5.
        if (slot.alpha > 0) continue;
        slot.cross_fading = false;
        slot.alpha = 255;
        release_story_picture(slot.picture);
        slot.picture = slot.next_picture;
        // The handle now belongs to picture alone.
        slot.next_picture = ImageHandle::unset;
    }
}
