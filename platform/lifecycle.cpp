// Platform configuration, start and end, window messages, presentation and the
// clock; what differs between the windowed game and the headless runner is
// the backend's (backend.h).
#include <chrono>

#include "platform/archive_files.h"
#include "platform/audio_system.h"
#include "platform/backend.h"
#include "platform/data_files.h"
#include "platform/diagnostics_log.h"
#include "platform/draw_list.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/text_draw.h"

PlatformState& platform_state() {
    static PlatformState state;
    return state;
}

int SetScreenMode(int width, int height, int colour_depth, int refresh) {
    PlatformState& p = platform_state();
    if (p.initialised || width <= 0 || height <= 0 || width > 8192 || height > 8192) return -1;
    p.screen_width = width;
    p.screen_height = height;
    p.colour_depth = colour_depth;
    return 0;
}

int SetWindowIconResource(int resource_id) {
    platform_state().icon_resource = resource_id;
    return 0;
}

int SetWindowCaption(const char* text) {
    platform_state().caption = text ? text : "";
    return 0;
}

// The platform writes no log file at all, so there is nothing to switch off.
int SetLogOutput(int) { return 0; }

int ChangeWindowMode(int windowed) {
    platform_state().windowed = windowed != 0;
    return 0;
}

int SetImageColourDepth(int) { return 0; }  // pictures are always kept at 32 bits
int SetOffscreenAlpha(int) { return 0; }    // render targets always carry alpha

int SetTransparentColour(int r, int g, int b) {
    platform_state().colour_key = ((r & 255) << 16) | ((g & 255) << 8) | (b & 255);
    return 0;
}

int InitPlatform() {
    PlatformState& p = platform_state();
    if (p.initialised) return 0;
    p.started = std::chrono::steady_clock::now();
    p.back_buffer.width = p.screen_width;
    p.back_buffer.height = p.screen_height;
    p.back_buffer.pixels.assign(static_cast<size_t>(p.screen_width) * p.screen_height, 0);
    p.draw = DrawParams{};
    p.window_closed = false;
    const PlatformBackend& backend = platform_backend();
    if (!backend.open(p)) return -1;
    backend.start_audio(p);
    set_drawing_deferred(true);
    p.initialised = true;
    return 0;
}

int ShutdownPlatform() {
    PlatformState& p = platform_state();
    if (!p.initialised) return -1;
    discard_drawing();
    set_drawing_deferred(false);
    close_audio();
    platform_backend().close(p);
    close_all_data_files();
    reset_archive_cache();
    delete_all_fonts();
    p.initialised = false;
    return 0;
}

int PresentFrame() {
    PlatformState& p = platform_state();
    if (!p.initialised) return -1;
    finish_drawing();
    const int64_t frame = p.frames_presented++;
    p.mouse_wheel = 0;  // notches nothing took in this frame
    platform_backend().present(p, frame);
    if (diagnostics_frame() >= 0) set_diagnostics_frame(p.frames_presented);
    return 0;
}

int PumpMessages() {
    PlatformState& p = platform_state();
    platform_backend().pump_messages(p);
    return p.window_closed ? 1 : 0;
}

int32_t GetTickMs() { return platform_backend().tick_ms(); }

void SleepMs(int32_t ms) {
    if (ms <= 0) return;
    platform_backend().sleep_ms(ms);
}
