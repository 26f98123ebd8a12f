// The drawing of a story scene, once per story tick.
#pragma once

// Counts the tick, handles the story keys, draws the scene's layers and ends
// with the text window frame and the wait icon.
void draw_story_scene();

// The same tick of the scene without drawing and without the keys: the tick
// is counted and the flip-books, glides and cross-fades step on.
void step_story_scene_unseen();
