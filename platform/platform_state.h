// The platform's own state: one record for the whole run, shared by the
// platform's source files (never seen by game code).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/compositor.h"

// How the windowed game presents itself and sounds, as the launcher set it
// from the command line and the port settings (the headless runner ignores it).
struct DesktopSettings {
    int window_width = 800;  // the window's size when it opens
    int window_height = 600;
    int scale = 1;                                  // the window scale the window's size came from (or the nearest)
    bool size_from_scale = true;                    // the size is the scale's (else the window size the file keeps)
    bool fullscreen = false;                        // desktop fullscreen at start
    bool smooth = false;                            // linear filtering instead of sharp whole multiples
    int volume = 100;                               // master volume 0..100
    bool mute = false;                              // no audio device at all
    std::string screenshot_folder = "screenshots";  // where F12 writes
};

// What the player changed in the window while playing, for the port settings.
struct DesktopChanges {
    bool fullscreen_changed = false;
    bool fullscreen = false;
    bool size_changed = false;  // the window was resized while not fullscreen
    int window_width = 0;
    int window_height = 0;
};

struct PlatformState {
    // configuration given before InitPlatform
    int screen_width = 800;
    int screen_height = 600;
    int colour_depth = 16;
    std::string caption = "Quillondra";
    int icon_resource = 0;
    bool windowed = true;
    bool initialised = false;
    std::chrono::steady_clock::time_point started;  // when InitPlatform ran

    // picture loading
    int32_t colour_key = -1;  // 0xRRGGBB, -1 none

    // drawing
    Surface565 back_buffer;
    DrawParams draw;

    // input: the state seen by the game
    uint8_t keys[256] = {};
    int mouse_x = 0, mouse_y = 0;
    int mouse_buttons = 0;
    int mouse_wheel = 0;  // wheel notches not yet taken in this frame, up positive
    int pad_bits = 0;
    bool window_closed = false;
    // the opening movie: while it plays, and whether the player skipped it
    bool movie_playing = false;
    bool movie_skip = false;

    // frames presented since the start (or since use_headless_platform)
    int64_t frames_presented = 0;

    // the windowed game
    DesktopSettings desktop;
    DesktopChanges desktop_changes;
    std::string start_error;  // why the window could not open
};

PlatformState& platform_state();
