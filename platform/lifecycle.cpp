// Platform configuration, start and end, window messages, presentation and the
// clock, for the windowed game and the headless runner alike.
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/archive_files.h"
#include "platform/audio_system.h"
#include "platform/data_files.h"
#include "platform/diagnostics_log.h"
#include "platform/draw_list.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/random.h"
#include "platform/sound_events.h"
#include "platform/screenshots.h"
#include "platform/text_draw.h"
#include "platform/window_sdl.h"

namespace {

// When the platform started, for the start-up time in the log.
std::chrono::steady_clock::time_point g_start_time;

void log_first_frame() {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_start_time).count();
    LogMessage(LogCategory::system, "first frame presented %lld ms after the platform started",
               static_cast<long long>(ms));
}

}  // namespace

PlatformState& platform_state() {
    static PlatformState state;
    return state;
}

void use_headless_platform(HeadlessConfig config) {
    PlatformState& p = platform_state();
    p.headless = true;
    p.headless_config = std::move(config);
    p.next_event = 0;
    p.frame_input_asked = -1;
    p.frames_presented = 0;
    p.frames_ended = 0;
    p.virtual_ms = 10000;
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
    g_start_time = std::chrono::steady_clock::now();
    p.back_buffer.width = p.screen_width;
    p.back_buffer.height = p.screen_height;
    p.back_buffer.pixels.assign(static_cast<size_t>(p.screen_width) * p.screen_height, 0);
    p.draw = DrawParams{};
    p.window_closed = false;
    if (p.headless) {
        seed_random(p.headless_config.seed);
    } else {
        if (!sdl_open_window(p)) return -1;
        seed_random(static_cast<uint64_t>(std::time(nullptr)));
    }
    // The headless runner never opens an audio device, nor does a muted game.
    open_audio(!p.headless && !p.desktop.mute);
    if (!p.headless && p.desktop.mute) LogMessage(LogCategory::audio, "muted: no audio device opened");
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
    if (!p.headless) sdl_close_window();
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
    if (p.headless) {
        if (p.headless_config.on_present) p.headless_config.on_present(frame);
    } else {
        sdl_present(p.back_buffer);
        if (frame == 0) log_first_frame();
        if (p.screenshot_requested) {
            p.screenshot_requested = false;
            write_screenshot(p.desktop.screenshot_folder, p.back_buffer);
        }
    }
    if (diagnostics_frame() >= 0) set_diagnostics_frame(p.frames_presented);
    return 0;
}

int PumpMessages() {
    PlatformState& p = platform_state();
    if (!p.headless) {
        take_sound_events();  // only the headless runner reads them: never let them pile up
        if (p.initialised && sdl_pump_messages()) p.window_closed = true;
        return p.window_closed ? 1 : 0;
    }
    // The frame that was presented last ends here. Sound events its end did
    // not take (no state log) are dropped, so a long run does not collect them.
    if (p.frames_presented > p.frames_ended) {
        const int64_t frame = p.frames_presented - 1;
        p.frames_ended = p.frames_presented;
        if (p.headless_config.on_frame_end) p.headless_config.on_frame_end(frame);
        take_sound_events();
        if (p.headless_config.frames >= 0 && p.frames_presented >= p.headless_config.frames) {
            p.window_closed = true;
        }
    } else if (p.headless_config.frames == 0) {
        p.window_closed = true;
    }
    return p.window_closed ? 1 : 0;
}

int32_t GetTickMs() {
    PlatformState& p = platform_state();
    if (p.headless && !p.headless_config.realtime) {
        return static_cast<int32_t>(p.virtual_ms & 0x7FFFFFFF);
    }
    if (p.headless) {
        static const auto start = std::chrono::steady_clock::now();
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        return static_cast<int32_t>((ms + 10000) & 0x7FFFFFFF);
    }
    return static_cast<int32_t>(sdl_ticks_ms() & 0x7FFFFFFF);
}

void SleepMs(int32_t ms) {
    if (ms <= 0) return;
    PlatformState& p = platform_state();
    if (p.headless && !p.headless_config.realtime) {
        p.virtual_ms += ms;
        advance_audio_to_clock();  // the mixer plays exactly the frames of that time
    } else if (p.headless) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else {
        sdl_sleep_ms(static_cast<uint32_t>(ms));
    }
}

bool save_back_buffer_png(const std::string& path) {
    finish_drawing();
    const Surface565& bb = platform_state().back_buffer;
    std::vector<uint8_t> rgb(static_cast<size_t>(bb.width) * bb.height * 3);
    for (size_t i = 0; i < bb.pixels.size(); ++i) {
        int r, g, b;
        unpack_565(bb.pixels[i], r, g, b);
        rgb[i * 3] = static_cast<uint8_t>(r);
        rgb[i * 3 + 1] = static_cast<uint8_t>(g);
        rgb[i * 3 + 2] = static_cast<uint8_t>(b);
    }
    return write_png_rgb(path, bb.width, bb.height, rgb.data());
}
