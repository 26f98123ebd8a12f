// The input of a game frame for the fuzz targets, set straight into the
// headless platform; the frame itself is the shell's run_game_frame.
#include "fuzz/fuzz_support.h"
#include "platform/test_hooks.h"

namespace fuzz {

void set_input(const FrameInput& input) {
    set_test_mouse(input.mouse_x, input.mouse_y, input.mouse_buttons);
    set_test_pad(input.pad_bits);
    release_all_test_keys();
    for (int code : input.keys) {
        if (code > 0 && code < 256) hold_test_key(code);
    }
}

}  // namespace fuzz
