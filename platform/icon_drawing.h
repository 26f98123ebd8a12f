// The program's icon, drawn in code at any size: a quill leaf on a round green
// badge. The window's icon and the installed PNG icons both come from here.
#pragma once

#include <cstdint>
#include <vector>

// size x size pixels, row by row, as 0xAARRGGBB (not premultiplied); edges
// are smoothed by sampling each pixel 4 x 4 times. Empty for a size below 1
// or above 1024.
std::vector<uint32_t> draw_program_icon(int size);
