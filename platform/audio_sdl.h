// The audio device of the windowed game, on SDL2: 44100 Hz 16-bit stereo,
// pulling its samples from a fill function on SDL's own audio thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"  // AudioFill, which runs on SDL's audio thread

// Opens and starts the default output device. False when there is none or it
// does not open; nothing is left open then. `report` says, in one line, what
// was opened or why nothing was; `noise` gets what the audio libraries wrote
// on stderr meanwhile ("library: ..." lines), kept off the terminal.
bool sdl_open_audio(AudioFill fill, std::string& report, std::string& noise);

// Stops the device (waiting for a running fill to return) and closes it.
void sdl_close_audio();

// Gives back what SDL keeps for the calling thread (its error text). A thread
// that SDL did not start and that calls SDL calls this before it ends.
void sdl_forget_thread_state();
