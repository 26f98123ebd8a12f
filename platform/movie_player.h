// The opening movie: PlayMovie(path, 1, 1) plays an MPEG file from the data
// files (loose or packed) to its end, blocking. In the windowed game the player
// may skip it (Enter, Z, Space as bound, a click, the pad's A button); the
// headless runner always plays it whole, on its clock.
//
// Picture: each picture at the movie's own size, centred on black in the back
// buffer (a movie larger than the screen keeps its middle), shown when its time
// comes. Sound: through the mixer's pushed PCM stream, about half a second
// queued ahead of the clock.
//
// Clock: the movie runs on GetTickMs from the moment it starts; a picture is
// shown once the clock reaches its time, and the movie lasts until the end of
// its last picture (its time plus one nominal picture duration) or of its
// sound, whichever is later. Pictures are decoded ahead (within a memory
// bound) until the sound up to their time has been decoded and can be queued,
// so the sound does not run dry however the file interleaves the two. In the
// headless runner the waits are SleepMs calls on the virtual clock (at most
// 100 ms each), so the clock moves by exactly the movie's length in whole
// milliseconds and the mixer plays exactly the sound of that time.
//
// Presentation: in the game each picture goes to the window. In the headless
// runner movie pictures are not game frames (the game's frame 0 stays the first
// frame of its loop): each one is handed to HeadlessConfig::on_movie_frame
// with its number in the movie, counted from 0.
//
// A missing file, one that is not an MPEG movie, or one with no picture that
// decodes shows nothing, leaves the clock alone and returns -1 at once. A
// closed window ends the movie (the next PumpMessages reports it).
#pragma once

#include "platform/compositor.h"
#include "platform/movie_decode.h"

// The sound kept queued ahead of the clock, in frames.
constexpr size_t kMovieSoundAheadFrames = 44100 / 2;

// Draws a picture centred at its own size on black over the whole surface.
void place_movie_picture(Surface565& surface, const MoviePicture& picture);
