// The SDL backend: the windowed game's window, input devices and real clock
// (window_sdl.h) and its audio device (audio_sdl.h).
#include <chrono>
#include <ctime>

#include "platform/audio_sdl.h"
#include "platform/audio_system.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/random.h"
#include "platform/screenshots.h"
#include "platform/sound_events.h"
#include "platform/window_sdl.h"

namespace {

// The window opens first; if it fails, nothing is seeded. The seed is the wall clock in seconds,
// so each run draws different numbers.
bool windowed_open(PlatformState& p) {
    if (!sdl_open_window(p)) return false;
    seed_random(static_cast<uint64_t>(std::time(nullptr)));
    return true;
}

// A muted game opens no audio device.
void windowed_start_audio(PlatformState& p) {
    // A muted game still starts the audio clock, only without a device, so sounds keep ending on
    // time.
    open_audio(!p.desktop.mute);
    if (p.desktop.mute) LogMessage(LogCategory::audio, "muted: no audio device opened");
}

void windowed_close(PlatformState&) { sdl_close_window(); }

// Measures the time from p.started to the first present.
void log_first_frame(const PlatformState& p) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - p.started).count();
    LogMessage(LogCategory::system, "first frame presented %lld ms after the platform started",
               static_cast<long long>(ms));
}

void windowed_present(PlatformState& p, int64_t frame) {
    sdl_present(p.back_buffer);
    if (frame == 0) log_first_frame(p);
    // The request is checked after the frame is shown, and the back buffer still holds that
    // picture when it is saved.
    if (sdl_take_screenshot_request()) {
        // the note shows from the next frame on, never in the picture saved
        const bool saved = !write_screenshot(p.desktop.screenshot_folder, p.back_buffer).empty();
        sdl_show_note(saved ? "Screenshot saved" : "Screenshot not saved");
    }
}

void windowed_present_movie_picture(PlatformState& p, int64_t) { sdl_present(p.back_buffer); }

void windowed_pump_messages(PlatformState& p) {
    // Sound events are drained on every call, even before the platform is initialised.
    take_sound_events();  // only the headless runner reads them: never let them pile up
    if (p.initialised && sdl_pump_messages()) p.window_closed = true;
}

// The mask keeps the counter at 31 bits, so it stays non-negative and wraps after about 24.8 days.
int32_t windowed_tick_ms() { return static_cast<int32_t>(sdl_ticks_ms() & 0x7FFFFFFF); }

void windowed_sleep_ms(int32_t ms) { sdl_sleep_ms(static_cast<uint32_t>(ms)); }

bool windowed_on_virtual_clock() { return false; }

// Never asked, because on_virtual_clock is always false here.
int64_t windowed_virtual_ms() { return 0; }

void windowed_read_keyboard(PlatformState& p) {
    if (p.initialised) sdl_read_keyboard(p.keys);
}

void windowed_read_mouse(PlatformState& p) {
    if (!p.initialised) return;
    sdl_read_mouse(p.mouse_x, p.mouse_y, p.mouse_buttons);
    // The wheel is added to mouse_wheel rather than set, the same way the headless wheel events
    // add to it.
    p.mouse_wheel += sdl_take_wheel();
}

// Until the platform is initialised, the pad reads as no bits.
int windowed_read_pad(PlatformState& p) { return p.initialised ? sdl_read_pad() : 0; }

}  // namespace

const PlatformBackend kSdlBackend{
    .open = windowed_open,
    .start_audio = windowed_start_audio,
    .close = windowed_close,
    .present = windowed_present,
    .present_movie_picture = windowed_present_movie_picture,
    .pump_messages = windowed_pump_messages,
    .tick_ms = windowed_tick_ms,
    .sleep_ms = windowed_sleep_ms,
    .on_virtual_clock = windowed_on_virtual_clock,
    .virtual_ms = windowed_virtual_ms,
    .read_keyboard = windowed_read_keyboard,
    .read_mouse = windowed_read_mouse,
    .read_pad = windowed_read_pad,
    .apply_display = sdl_apply_display,
    .largest_window_scale = sdl_largest_window_scale,
    .open_audio_device = sdl_open_audio,
    .close_audio_device = sdl_close_audio,
    .forget_thread_state = sdl_forget_thread_state,
};
