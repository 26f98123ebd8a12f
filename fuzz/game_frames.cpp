// The input of a game frame for the fuzz targets, set straight into the
// headless platform; the frame itself is the shell's run_game_frame.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "platform/platform_state.h"

namespace fuzz {

void set_input(const FrameInput& input) {
    PlatformState& p = platform_state();
    p.mouse_x = input.mouse_x;
    p.mouse_y = input.mouse_y;
    p.mouse_buttons = input.mouse_buttons;
    p.pad_bits = input.pad_bits;
    std::memset(p.keys, 0, sizeof p.keys);
    for (int code : input.keys) {
        if (code > 0 && code < 256) p.keys[code] = 1;
    }
}

}  // namespace fuzz
