// What differs between the two ways the platform runs, as one record of
// functions: the windowed game on SDL (backend_sdl.cpp) and the headless
// runner with no window, no audio device, a virtual clock and scripted input
// (backend_headless.cpp). The record is chosen once at start-up: the SDL one
// unless use_headless_platform picked the headless one. The rest of the
// platform calls through it and never asks which one runs.
#pragma once

#include <cstdint>
#include <string>

struct PlatformState;

// Writes `frames` interleaved stereo frames into out. Runs on the audio device's own thread.
using AudioFill = void (*)(int16_t* out, int frames);

struct PlatformBackend {
    // ---- start and end (InitPlatform, ShutdownPlatform) ----
    // Opens the display, if the backend has one, and seeds the random numbers.
    // False when the window cannot open (platform.start_error says why).
    bool (*open)(PlatformState& platform);
    // Starts the audio clock (audio_system.h's open_audio), with a device or not.
    void (*start_audio)(PlatformState& platform);
    // Closes what open opened; the audio is closed already.
    void (*close)(PlatformState& platform);

    // ---- frames ----
    // Frame `frame` (counted from 0) is in the back buffer: show it.
    void (*present)(PlatformState& platform, int64_t frame);
    // Picture `number` of a movie (counted from 0) is in the back buffer: show
    // it. Movie pictures are not game frames.
    void (*present_movie_picture)(PlatformState& platform, int64_t number);
    // Answers what happened since the last call; sets platform.window_closed
    // once the window is closed.
    void (*pump_messages)(PlatformState& platform);

    // ---- the clock ----
    int32_t (*tick_ms)();          // 31-bit millisecond counter
    void (*sleep_ms)(int32_t ms);  // ms > 0
    // True when the clock moves only by sleep_ms: the mixer and movies then
    // follow it exactly, and waits take steps as long as they like.
    bool (*on_virtual_clock)();
    // The virtual clock in milliseconds, counted on past 31 bits (asked only on it).
    int64_t (*virtual_ms)();

    // ---- input: brings the platform's input state up to date ----
    void (*read_keyboard)(PlatformState& platform);
    void (*read_mouse)(PlatformState& platform);
    int (*read_pad)(PlatformState& platform);  // joypad 1's bits

    // ---- the player's display settings (the menu) ----
    // Puts platform.desktop's fullscreen, window size and filter in force now.
    void (*apply_display)(PlatformState& platform);
    // The largest window scale (a multiple of 800 x 600) that fits the screen.
    int (*largest_window_scale)();

    // ---- the audio device (asked for only when start_audio wants one) ----
    // Opens and starts the default output device pulling from fill; false when
    // it does not open. `report` says in one line what was opened or why not;
    // `noise` gets the lines the audio libraries wrote meanwhile, kept off stderr.
    bool (*open_audio_device)(AudioFill fill, std::string& report, std::string& noise);
    void (*close_audio_device)();
    // A thread of ours that opened the device calls this before it ends.
    void (*forget_thread_state)();
};

// The backend in use.
const PlatformBackend& platform_backend();
// Chooses the backend; called once, before the platform starts.
void select_platform_backend(const PlatformBackend& backend);

extern const PlatformBackend kSdlBackend;       // the default
extern const PlatformBackend kHeadlessBackend;  // chosen by use_headless_platform
