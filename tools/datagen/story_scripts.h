// The story: the scene name files "adv\firstload%d", the gallery name files
// "adv\set\gly\g_load%d" and every script they lead to.
#pragma once

#include "data_set.h"

// Everything below, in one go.
void write_story_scripts(DataSet& data);

// Scenes 0 to 3: the prologue and the intros of the first three stages of a game.
void write_scenes_0_to_3(DataSet& data);
// Scenes 4 to 9: the intros of the stages played from the stage select.
void write_scenes_4_to_9(DataSet& data);
// Scene 10, the ending, and scene 100, the lost stage.
void write_scenes_10_and_100(DataSet& data);
// The gallery's 54 entries: short animated pieces, scene replays and side stories,
// and the picture album.
void write_gallery_scripts(DataSet& data);
