#pragma once

// Runs the current mode's work for one frame; false when the mode is quit.
bool run_mode();
