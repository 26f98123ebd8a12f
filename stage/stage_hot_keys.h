// The stage's hot keys, read at the start of every player update, and the
// stage-clear shortcut near its end.
#pragma once

// P opens and closes the options overlay; B, V and C switch the stage music,
// the enemy voices and the sound effects; R retries the stage from its story
// scene with the score it began with; T returns to the title. Returns true
// when the player update ends here: the overlay has just opened or stays open.
// After R or T the update goes on; the new mode takes effect next frame.
bool run_stage_hot_keys();

// Leaves the stage for its own story scene again, with the score the stage
// began with (R, and the options panel's retry).
void retry_stage();
// Leaves the stage for the title, its music switched (T, and the options
// panel's title item).
void leave_stage_for_title();

// One Ctrl key held and the other pressed in this frame: the stage is won at
// once (without the all-finished bonus, the enemies still moving).
void run_stage_clear_shortcut();
