// The audio device of the windowed game, on SDL2: 44100 Hz 16-bit stereo,
// pulling its samples from a fill function on SDL's own audio thread.
#pragma once

#include <cstdint>
#include <string>

// Writes `frames` interleaved stereo frames into out. Runs on SDL's audio thread.
using AudioFill = void (*)(int16_t* out, int frames);

// Opens and starts the default output device. False when there is none or it
// does not open; nothing is left open then. `report` says, in one line, what
// was opened or why nothing was.
bool sdl_open_audio(AudioFill fill, std::string& report);

// Stops the device (waiting for a running fill to return) and closes it.
void sdl_close_audio();
