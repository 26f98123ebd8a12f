// One game frame for the fuzz targets, exactly as the shell's frame loop does
// it, with the input set straight into the headless platform.
#include <cstring>

#include "data/asset_catalogue.h"
#include "fuzz/fuzz_support.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "shell/fade.h"
#include "shell/frame_pacing.h"
#include "shell/game_state.h"
#include "shell/key_input.h"
#include "shell/mode_dispatch.h"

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

bool run_game_frame() {
    if (ClearScreen() != 0) return false;
    if (PollKeyboard(key_table) != 0) return false;
    if (key_table[scan_escape] != 0) return false;
    merge_joypad(PollPadState(1));
    update_key_hold_frames();
    step_fade();
    const int brightness = 255 - fade_level;
    SetDrawBrightness(brightness, brightness, brightness);
    if (!run_mode()) return false;
    if (capture_screen_request != 0 &&
        GetDrawScreenGraph(0, 0, 800, 600, screen_capture_image(), 1) == 0) {
        capture_screen_request = 0;
    }
    PresentFrame();
    pace_frame();
    return true;
}

}  // namespace fuzz
