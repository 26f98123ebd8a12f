// The headless backend: no window and no audio device; a virtual clock that
// moves only when the game sleeps (or, with HeadlessConfig::realtime, the real
// clock); input from the scripted events and the frame_input hook; and the
// runner's hooks called as frames are presented and end.
#include "platform/backend_headless.h"

#include <chrono>
#include <thread>
#include <utility>

#include "platform/audio_system.h"
#include "platform/backend.h"
#include "platform/command_line.h"
#include "platform/draw_list.h"
#include "platform/file_watch.h"
#include "platform/image_codec.h"
#include "platform/platform_state.h"
#include "platform/player_settings.h"
#include "platform/random.h"
#include "platform/sound_events.h"

namespace {

void apply_input_event(PlatformState& p, const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::key:
            if (e.code >= 0 && e.code < 256) p.keys[e.code] = e.down ? 1 : 0;
            break;
        case InputEventKind::mouse_move:
            p.mouse_x = e.x;
            p.mouse_y = e.y;
            break;
        case InputEventKind::mouse_button:
            if (e.down)
                p.mouse_buttons |= e.code;
            else
                p.mouse_buttons &= ~e.code;
            break;
        case InputEventKind::pad:
            p.pad_bits = e.bits;
            break;
        case InputEventKind::wheel:
            p.mouse_wheel += e.code;
            break;
        case InputEventKind::close:
            p.window_closed = true;
            break;
        case InputEventKind::reload:
            request_data_reload();
            break;
    }
}

// Applies every scripted event due by the current frame, then (once a frame)
// the events the frame_input hook adds for it.
void apply_input(PlatformState& p) {
    HeadlessState& h = headless_state();
    const std::vector<InputEvent>& events = h.config.events;
    while (h.next_event < events.size() && events[h.next_event].frame <= p.frames_presented) {
        apply_input_event(p, events[h.next_event++]);
    }
    if (h.config.frame_input && h.frame_input_asked != p.frames_presented) {
        h.frame_input_asked = p.frames_presented;
        h.frame_events.clear();
        h.config.frame_input(p.frames_presented, h.frame_events);
        for (const InputEvent& e : h.frame_events) apply_input_event(p, e);
    }
}

bool headless_open(PlatformState&) {
    seed_random(headless_state().config.seed);
    return true;
}

// The headless runner never opens an audio device.
void headless_start_audio(PlatformState&) { open_audio(false); }

void headless_close(PlatformState&) {}

void headless_present(PlatformState&, int64_t frame) {
    const HeadlessState& h = headless_state();
    if (h.config.on_present) h.config.on_present(frame);
}

void headless_present_movie_picture(PlatformState&, int64_t number) {
    const HeadlessState& h = headless_state();
    if (h.config.on_movie_frame) h.config.on_movie_frame(number);
}

void headless_pump_messages(PlatformState& p) {
    HeadlessState& h = headless_state();
    // The frame that was presented last ends here. Sound events its end did
    // not take (no state log) are dropped, so a long run does not collect them.
    if (p.frames_presented > h.frames_ended) {
        const int64_t frame = p.frames_presented - 1;
        h.frames_ended = p.frames_presented;
        if (h.config.on_frame_end) h.config.on_frame_end(frame);
        take_sound_events();
        if (h.config.frames >= 0 && p.frames_presented >= h.config.frames) {
            p.window_closed = true;
        }
    } else if (h.config.frames == 0) {
        p.window_closed = true;
    }
}

int32_t headless_tick_ms() {
    HeadlessState& h = headless_state();
    if (!h.config.realtime) return static_cast<int32_t>(h.virtual_ms & 0x7FFFFFFF);
    if (!h.real_start) h.real_start = std::chrono::steady_clock::now();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *h.real_start).count();
    return static_cast<int32_t>((ms + 10000) & 0x7FFFFFFF);
}

void headless_sleep_ms(int32_t ms) {
    HeadlessState& h = headless_state();
    if (h.config.realtime) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    h.virtual_ms += ms;
    advance_audio_to_clock();  // the mixer plays exactly the frames of that time
}

bool headless_on_virtual_clock() { return !headless_state().config.realtime; }

int64_t headless_virtual_ms() { return headless_state().virtual_ms; }

void headless_read_input(PlatformState& p) { apply_input(p); }

int headless_read_pad(PlatformState& p) {
    apply_input(p);
    return p.pad_bits;
}

bool headless_open_audio_device(AudioFill, std::string& report, std::string&) {
    report = "no audio device in the headless runner";
    return false;
}

void headless_close_audio_device() {}

// No window: the display settings are only kept.
void headless_apply_display(PlatformState&) {}

int headless_largest_window_scale() { return kMaxWindowScale; }

void headless_forget_thread_state() {}

}  // namespace

const PlatformBackend kHeadlessBackend{
    .open = headless_open,
    .start_audio = headless_start_audio,
    .close = headless_close,
    .present = headless_present,
    .present_movie_picture = headless_present_movie_picture,
    .pump_messages = headless_pump_messages,
    .tick_ms = headless_tick_ms,
    .sleep_ms = headless_sleep_ms,
    .on_virtual_clock = headless_on_virtual_clock,
    .virtual_ms = headless_virtual_ms,
    .read_keyboard = headless_read_input,
    .read_mouse = headless_read_input,
    .read_pad = headless_read_pad,
    .apply_display = headless_apply_display,
    .largest_window_scale = headless_largest_window_scale,
    .open_audio_device = headless_open_audio_device,
    .close_audio_device = headless_close_audio_device,
    .forget_thread_state = headless_forget_thread_state,
};

HeadlessState& headless_state() {
    static HeadlessState state;
    return state;
}

void use_headless_platform(HeadlessConfig config) {
    HeadlessState& h = headless_state();
    h.config = std::move(config);
    h.next_event = 0;
    h.frame_input_asked = -1;
    h.frames_ended = 0;
    h.virtual_ms = 10000;
    PlatformState& platform = platform_state();
    platform.frames_presented = 0;
    platform.desktop = DesktopSettings{};
    select_platform_backend(kHeadlessBackend);
    // the runner plays with the default settings and never reads or keeps a file
    use_player_settings(PortSettings{});
}

void copy_back_buffer(FrameCopy& copy) {
    finish_drawing();
    const Surface565& bb = platform_state().back_buffer;
    copy.width = bb.width;
    copy.height = bb.height;
    copy.pixels.assign(bb.pixels.begin(), bb.pixels.end());
}

bool save_frame_png(const FrameCopy& copy, const std::string& path) {
    std::vector<uint8_t> rgb(copy.pixels.size() * 3);
    for (size_t i = 0; i < copy.pixels.size(); ++i) {
        int r, g, b;
        unpack_565(copy.pixels[i], r, g, b);
        rgb[i * 3] = static_cast<uint8_t>(r);
        rgb[i * 3 + 1] = static_cast<uint8_t>(g);
        rgb[i * 3 + 2] = static_cast<uint8_t>(b);
    }
    return write_png_rgb(path, copy.width, copy.height, rgb.data());
}

bool save_back_buffer_png(const std::string& path) {
    FrameCopy copy;
    copy_back_buffer(copy);
    return save_frame_png(copy, path);
}
