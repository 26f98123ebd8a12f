// The headless platform: no window, no audio device, a virtual clock and
// scripted input. Used by the headless runner (tools/headless) before it
// starts the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class InputEventKind { key, mouse_move, mouse_button, pad, close, reload, wheel };

struct InputEvent {
    int64_t frame = 0;
    InputEventKind kind = InputEventKind::key;
    int code = 0;  // scan code (key), button bit 1/2/4 (mouse_button), +1 up or -1 down (wheel)
    bool down = false;
    int x = 0, y = 0;  // mouse_move
    int bits = 0;      // pad
};

struct HeadlessConfig {
    uint32_t seed = 1;
    int64_t frames = -1;             // -1: run until the game quits
    bool realtime = false;           // real clock and real sleeps instead of the virtual clock
    std::vector<InputEvent> events;  // sorted by frame (stable)
    // Called right after frame k was presented.
    std::function<void(int64_t frame)> on_present;
    // Called once the frame k is over (after its pacing wait), before the
    // window messages of its end are answered.
    std::function<void(int64_t frame)> on_frame_end;
    // Called right after picture k (counted from 0) of a movie was put into the
    // back buffer. Movie pictures are not game frames: they leave the frame
    // count, on_present and on_frame_end alone.
    std::function<void(int64_t movie_frame)> on_movie_frame;
    // Asked once per frame k, when the game first reads its input, for more
    // events of that frame (the random-input soak); they apply after the
    // scripted events of k and are not kept.
    std::function<void(int64_t frame, std::vector<InputEvent>& events)> frame_input;
};

// Switches the platform to headless running; call before the game starts.
void use_headless_platform(HeadlessConfig config);

// Writes the back buffer as presented last (what a 16-bit screen holds) as a PNG.
bool save_back_buffer_png(const std::string& path);

// A copy of the back buffer as presented last, to be written later.
struct FrameCopy {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;  // 5-6-5
};
void copy_back_buffer(FrameCopy& copy);
bool save_frame_png(const FrameCopy& copy, const std::string& path);
