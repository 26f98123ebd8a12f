// The character slot commands: load a slot's picture, set or fade its opacity,
// cross-fade it to another picture, let it glide, play a flip-book in it.
#include "story/engine/command_handlers.h"
#include "story/engine/scene_records.h"
#include "story/engine/script_readers.h"
#include "story/engine/script_state.h"
#include "story/engine/story_pictures.h"
#include "story/engine/story_state.h"

namespace {

CharacterSlot* slot_at(int32_t slot) {
    return (slot >= 0 && slot < character_slot_count) ? &story_state.character_slots[slot] : nullptr;
}

// One step of a fade of `alpha` toward `goal`; the per-step change is worked
// out on the fade's first step (divided by `divisor`) and kept in effect_value.
// True once the goal is reached: a fade that starts on the wrong side of its
// goal reaches it at its first step.
bool fade_step(int32_t& alpha, int32_t mode, bool up, int32_t goal, int32_t divisor) {
    ScreenEffects& effects = story_state.screen_effects;
    if (effects.effect_kind != mode) {
        effects.effect_kind = mode;
        effects.effect_value = (up ? 256 - alpha : alpha) / divisor;
    }
    if (effects.effect_value <= 0) effects.effect_value = 1;
    if (up) {
        alpha += effects.effect_value;
        if (alpha > goal) {
            alpha = goal;
            return true;
        }
    } else {
        alpha -= effects.effect_value;
        if (alpha < goal) {
            alpha = goal;
            return true;
        }
    }
    return false;
}

}  // namespace

void load_slot_picture(ScriptStep& step, int32_t index) {
    step.kind = StepKind::uses_turn;
    step.fast_forward = false;
    story_state.character_anime.char_anime_active = false;  // whatever slot it plays in
    const AssetName name = read_name();
    const int32_t x = read_integer_token();
    const int32_t y = read_integer_token();
    CharacterSlot* slot = slot_at(index);
    if (!slot) return;
    release_story_picture(slot->picture);
    make_asset_path(name.text, slot->picture_path);
    slot->picture = load_story_picture(slot->picture_path);
    slot->x = static_cast<float>(x);
    slot->y = static_cast<float>(y);
}

void set_slot_alpha(ScriptStep& step, int32_t index) {
    step.kind = StepKind::ends_step;
    step.fast_forward = false;
    int32_t& pos = story_state.script_state.script_pos;
    const uint8_t digit = script_byte(pos);
    CharacterSlot* slot = slot_at(index);
    // Another byte than a mode digit stays where it is and is read as text.
    if (digit < '0' || digit > '5' || !slot) return;
    const int32_t mode = digit - '0';
    ScreenEffects& effects = story_state.screen_effects;
    bool done = true;
    switch (mode) {
        case 0:
            slot->alpha = 0;
            break;
        case 1:
            slot->alpha = 255;
            break;
        case 2:
            done = fade_step(slot->alpha, mode, false, 0, 32);
            break;
        case 3:
            done = fade_step(slot->alpha, mode, true, 255, 32);
            break;
        case 4:
            done = fade_step(slot->alpha, mode, false, 128, 64);
            break;
        default:
            done = fade_step(slot->alpha, mode, true, 128, 64);
            break;
    }
    if (!done) {
        pos = step.command_start;  // again at the next step
        return;
    }
    pos += 2;  // the digit and one more byte
    if (mode <= 1) {
        effects.effect_kind = mode;
    } else {
        effects.effect_kind = 0;
        effects.effect_value = 0;
    }
}

void load_slot_next_picture(ScriptStep&, int32_t index) {
    // The step's kind stays as the command before left it.
    story_state.character_anime.char_anime_active = false;
    const AssetName name = read_name();
    CharacterSlot* slot = slot_at(index);
    if (!slot) return;
    slot->cross_fading = true;
    make_asset_path(name.text, slot->picture_path);
    // A picture still fading in from an earlier "or_" is shown no more.
    release_story_picture(slot->next_picture);
    slot->next_picture = load_story_picture(slot->picture_path);
}

void set_slot_move(ScriptStep& step, int32_t index) {
    step.kind = StepKind::instant;
    const int32_t x = read_integer_token();
    const int32_t y = read_integer_token();
    const float speed = read_decimal_token();
    CharacterSlot* slot = slot_at(index);
    if (!slot) return;
    slot->moving = true;
    slot->target_x = static_cast<float>(x);
    slot->target_y = static_cast<float>(y);
    slot->move_speed = speed;
}

void start_char_anime(ScriptStep& step, int32_t index) {
    step.kind = StepKind::instant;
    const AssetName name = read_name();
    const int32_t interval = read_integer_token();
    if (!slot_at(index)) return;
    CharacterAnime& anime = story_state.character_anime;
    anime.char_anime_active = true;
    anime.char_anime_slot = index;
    anime.char_anime_number = 0;
    static_assert(sizeof anime.char_anime_name == sizeof name.text);
    for (int32_t i = 0; i < path_capacity; ++i) anime.char_anime_name[i] = name.text[i];
    // The frames change when the tick is a multiple of the interval: 0 or
    // less is taken as every tick.
    anime.char_anime_interval = interval > 0 ? interval : 1;
}
