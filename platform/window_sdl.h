// The SDL side of the platform: window, presentation, events, input devices
// and the real clock. Nothing else in the project includes SDL.
#pragma once

#include <cstdint>
#include <string>

struct PlatformState;
struct Surface565;

bool sdl_open_window(PlatformState& platform);
void sdl_close_window();
// Answers window messages; waits while the window is minimised or inactive.
// Returns true once the window has been closed.
bool sdl_pump_messages();
void sdl_present(const Surface565& back_buffer);
// Reads keyboard (as scan codes), mouse and joypad 1 into the platform state.
void sdl_read_keyboard(uint8_t keys[256]);
void sdl_read_mouse(int& x, int& y, int& buttons);
int sdl_read_pad();
// The wheel notches turned since the last call, up positive.
int sdl_take_wheel();
// True once after F12 was pressed: the frame presented next is written as a screenshot.
bool sdl_take_screenshot_request();
// Shows a short note over the window for about a second, never in the frame
// itself (nor in a screenshot of it).
void sdl_show_note(const std::string& text);
// The largest window scale that fits the screen's usable area, borders included.
int sdl_largest_window_scale();
// Puts the desktop settings' filter, fullscreen and window size in force.
void sdl_apply_display(PlatformState& platform);
uint32_t sdl_ticks_ms();
void sdl_sleep_ms(uint32_t ms);

// Before the game starts: an empty string when a display can show the window;
// otherwise why not (SDL's own error, or that only an off-screen driver was
// found without being asked for). Leaves SDL's video shut again.
std::string sdl_display_problem();

// Shows an error message box (blocks until the player closes it); does nothing
// when it cannot be shown.
void sdl_show_error_box(const std::string& title, const std::string& message);
