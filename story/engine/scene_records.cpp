/*
 * Defines the scene records' global instances, with the music volume starting at 255.
 */
#include "story/engine/scene_records.h"

CharacterSlot character_slots[character_slot_count]{};
CharacterAnime character_anime{};
StoryBackground story_background{};
ForegroundPicture foreground_pictures[foreground_picture_count]{};
ScreenEffects screen_effects{};
StorySound story_sound{255};
