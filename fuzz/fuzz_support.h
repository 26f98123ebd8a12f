// What the fuzz targets that run game code share: a private working folder
// (in memory where the system has one) that the data-file layer reads from,
// and a headless platform with a small back buffer.
//
// The small back buffer is the fast path for drawing: every draw call still
// checks its handles and arguments and clips against the screen, but only a
// few pixels are touched, so thousands of frames run per second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Makes a fresh folder and makes it the working directory (once per process;
// the folder is removed at exit). Aborts when that is impossible.
void enter_scratch_folder();

// Writes the bytes to a path relative to the working directory, making its
// folders; aborts on failure (a full memory disk would make every run
// meaningless).
void put_file(const std::string& path, const uint8_t* data, size_t size);
void put_file(const std::string& path, const std::string& bytes);
void remove_file(const std::string& path);

// Starts the headless platform once per process with a back buffer of
// width x height and the game's colour key. The game's images and sounds are
// not loaded. Archives are off: looking for them costs more than the rest of
// a run, and the archive reader has its own target.
void start_platform(int width, int height);

// Drawing on or off. Off, the back buffer holds no pixels, so every draw call
// checks its handles and arguments and draws nothing: the fast path.
void set_drawing(bool on);

// The start of one run of a game target: drawing on for a quarter of the
// inputs (by the input's size), the virtual clock back at its start and the
// random generator at seed 1, so an input always runs the same way.
void begin_run(size_t input_size);

// A tiny 4 x 4 PNG (green corner, so the colour key applies) and a tiny WAVE,
// for scripts and stages that name pictures and sounds.
std::string tiny_png();
std::string tiny_wave();

}  // namespace fuzz

namespace fuzz {

// The input the game sees from the next frame on.
struct FrameInput {
    int mouse_x = 400, mouse_y = 300;
    int mouse_buttons = 0;  // 1 left, 2 right, 4 middle
    int pad_bits = 0;
    int keys[4] = {0, 0, 0, 0};  // scan codes held (0: none)
};
void set_input(const FrameInput& input);

}  // namespace fuzz
