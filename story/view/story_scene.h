// The drawing of a story scene, once per story tick.
#pragma once

// The scene's pictures as they stand, without stepping anything: background,
// free pictures and character slots (no rain or stars, which move as drawn).
void draw_story_still();

// Counts the tick, acts on the story keys (polled at the tick's start), draws the scene's layers and ends
// with the text window frame and the wait icon.
void draw_story_scene();

// The same tick of the scene without drawing and without the keys: the tick
// is counted and the flip-books, glides and cross-fades step on.
void step_story_scene_unseen();
