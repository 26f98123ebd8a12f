// The stage's hot keys, read at the start of every player update, and the
// stage-clear shortcut near its end.
#pragma once

// Returns true when the player update ends here (the options overlay is open).
bool run_stage_hot_keys();

// Both Ctrl keys: the stage is won at once.
void run_stage_clear_shortcut();
