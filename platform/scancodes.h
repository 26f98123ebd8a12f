#pragma once

// The keyboard scan code (0x01 Escape, 0x2C Z, 0xC8 Up ...) of an SDL scan
// code (a USB usage number), or 0 for a key without one.
int scan_code_from_sdl(int sdl_scancode);
