// The SDL side of the platform: window, presentation, events, input devices
// and the real clock. Nothing else in the project includes SDL.
#pragma once

#include <cstdint>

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
uint32_t sdl_ticks_ms();
void sdl_sleep_ms(uint32_t ms);
