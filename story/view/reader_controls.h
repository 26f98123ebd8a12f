// The reader's conveniences at each story tick: the text history, auto-advance
// and skip, with the mark in the corner that shows auto-advance or skip is on.
#pragma once

// At the start of a tick, after the input was read: opens, moves and closes the
// history. True when the history takes the tick (it is drawn and the scene
// stands still); the input that closes it never reaches the scene.
bool run_history_tick();

// Before the interpreter's step: A and Tab (the pad's Y and X) switch
// auto-advance and skip, the reader's own input ends them, and a page whose
// wait is over goes on as if clicked.
void step_reader_modes();

// After the text: the corner mark while auto-advance or skip is on.
void draw_reader_mark();
