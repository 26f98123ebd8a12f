// Window, presentation, events, input devices and the real clock on SDL2.
#include "platform/window_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/compositor.h"
#include "platform/frame_upload.h"
#include "platform/command_line.h"
#include "platform/icon_drawing.h"
#include "platform/key_names.h"
#include "platform/picture_fit.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/player_settings.h"
#include "platform/scancodes.h"
#include "platform/stderr_capture.h"
#include "platform/tap_latch.h"
#include "platform/text_draw.h"

namespace {

// Everything the SDL window keeps between calls: one record, one instance.
struct SdlWindowState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_GameController* pad = nullptr;

    // The sharp filter shows the picture through the window's own surface (on X11
    // shared memory, no GL at all): each frame only the rows that changed since
    // the frame before are converted and sent. The smooth filter, or a window
    // whose surface is not 8 bits a channel, goes through SDL's renderer. One
    // window never uses both.
    bool surface_path = false;
    SDL_Surface* window_surface = nullptr;  // as last used; SDL makes a new one on resizing
    PixelLayout surface_layout;
    std::vector<uint16_t> shown_frame;  // the frame the window shows
    std::vector<uint32_t> scaled_row;   // a row of the picture shown smaller than its size
    bool repaint_all = true;            // the next present sends the whole window
    bool closed = false;
    bool minimised = false;
    bool focus_lost = false;

    // The picture's place in the renderer's output (black bars around it).
    PictureRect picture_rect{0, 0, 800, 600};
    int picture_width = 800, picture_height = 600;
    bool smooth_filter = false;

    // Quick taps of keys (by scan code) and mouse buttons (by bit 1, 2, 4).
    TapLatch key_taps;
    TapLatch button_taps;
    // Keys the port itself answers (F11, F12, Enter with Alt) are kept from the
    // game until they are released, so that Alt+Enter never ends a story scene.
    uint8_t port_keys[256] = {};
    bool screenshot_requested = false;  // F12: write the next presented frame
    // While the opening movie plays, a key, button or pad button that skipped
    // it is kept from the game until it is released.
    uint8_t swallowed_buttons = 0;  // mouse button bits 1, 2, 4
    bool pad_a_swallowed = false;
    int wheel = 0;  // wheel notches turned since the game last read the mouse, up positive

    // The note F12 leaves on the window for about a second (never in the
    // picture it saves): the frame with the note drawn over it is what shows.
    std::string note;
    uint32_t note_until = 0;
    FontPtr note_font;
    bool note_font_tried = false;
    Surface565 noted_frame;
    // A picture shown at a size that is no whole multiple (smaller than 1x, or
    // the smooth filter) is filtered linearly from a 32-bit copy of the frame.
    SDL_Surface* stretch_source = nullptr;

    // The window's size while it is not fullscreen: as it opened, as it was when
    // fullscreen began, or as it is when it closes; kept in the port settings when
    // the player changed it.
    int opened_width = 0, opened_height = 0;
    int windowed_width = 0, windowed_height = 0;
};

SdlWindowState g_sdl;

constexpr int kScanEnter = 0x1C, kScanPadEnter = 0x9C, kScanF11 = 0x57, kScanF12 = 0x58;

// The program's icon (icon_drawing.h), as an SDL surface of size x size.
SDL_Surface* make_icon(int size) {
    const std::vector<uint32_t> pixels = draw_program_icon(size);
    if (pixels.empty()) return nullptr;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return nullptr;
    for (int y = 0; y < size; ++y) {
        std::memcpy(static_cast<uint8_t*>(icon->pixels) + static_cast<size_t>(y) * icon->pitch,
                    pixels.data() + static_cast<size_t>(y) * size, static_cast<size_t>(size) * 4);
    }
    return icon;
}

bool is_fullscreen() { return g_sdl.window && (SDL_GetWindowFlags(g_sdl.window) & SDL_WINDOW_FULLSCREEN) != 0; }

// The window's size in pixels as the picture is drawn into it.
bool output_size(int& width, int& height) {
    if (g_sdl.surface_path) {
        if (!g_sdl.window) return false;
        SDL_GetWindowSizeInPixels(g_sdl.window, &width, &height);
        return width > 0 && height > 0;
    }
    return g_sdl.renderer && SDL_GetRendererOutputSize(g_sdl.renderer, &width, &height) == 0;
}

// Places the picture in the renderer's output as it is now: presenting copies
// the frame into the viewport, and clearing blackens the whole output.
void place_picture() {
    if (g_sdl.surface_path) {
        int width = 0, height = 0;
        if (!output_size(width, height)) return;
        g_sdl.picture_rect = fit_picture(width, height, g_sdl.picture_width, g_sdl.picture_height, g_sdl.smooth_filter);
        g_sdl.repaint_all = true;
        return;
    }
    if (!g_sdl.renderer) return;
    g_sdl.repaint_all = true;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(g_sdl.renderer, &width, &height) != 0) return;
    g_sdl.picture_rect = fit_picture(width, height, g_sdl.picture_width, g_sdl.picture_height, g_sdl.smooth_filter);
    const SDL_Rect viewport{g_sdl.picture_rect.x, g_sdl.picture_rect.y, g_sdl.picture_rect.width,
                            g_sdl.picture_rect.height};
    SDL_RenderSetViewport(g_sdl.renderer, &viewport);
    // Sharp pixels from 1x up; smaller than that (or smooth), linear filtering
    // keeps every column and row of the picture in sight.
    const bool linear = g_sdl.smooth_filter || g_sdl.picture_rect.width < g_sdl.picture_width ||
                        g_sdl.picture_rect.height < g_sdl.picture_height;
    if (g_sdl.texture) SDL_SetTextureScaleMode(g_sdl.texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void note_windowed_size() {
    if (!g_sdl.window || is_fullscreen()) return;
    SDL_GetWindowSize(g_sdl.window, &g_sdl.windowed_width, &g_sdl.windowed_height);
}

void toggle_fullscreen() {
    if (!g_sdl.window) return;
    const bool to_fullscreen = !is_fullscreen();
    note_windowed_size();
    if (SDL_SetWindowFullscreen(g_sdl.window, to_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        LogMessage(LogCategory::video, "cannot switch fullscreen %s: %s", to_fullscreen ? "on" : "off", SDL_GetError());
        return;
    }
    DesktopChanges& changes = platform_state().desktop_changes;
    changes.fullscreen_changed = true;
    changes.fullscreen = to_fullscreen;
    platform_state().desktop.fullscreen = to_fullscreen;
    player_settings_state().kept.fullscreen = to_fullscreen;
    place_picture();
    LogMessage(LogCategory::video, "fullscreen %s", to_fullscreen ? "on" : "off");
}

void open_first_pad() {
    if (g_sdl.pad) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            g_sdl.pad = SDL_GameControllerOpen(i);
            if (g_sdl.pad) {
                LogMessage(LogCategory::system, "joypad: %s", SDL_GameControllerName(g_sdl.pad));
                return;
            }
        }
    }
}

int button_bit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 4;
        default:
            return 0;
    }
}

void handle_key_down(const SDL_KeyboardEvent& key) {
    const int code = scan_code_from_sdl(key.keysym.scancode);
    if (key.repeat) return;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (code == kScanF11 || (alt && (code == kScanEnter || code == kScanPadEnter))) {
        g_sdl.port_keys[code] = 1;
        toggle_fullscreen();
        return;
    }
    if (code == kScanF12) {
        g_sdl.port_keys[code] = 1;
        g_sdl.screenshot_requested = true;
        return;
    }
    PlatformState& platform = platform_state();
    if (platform.movie_playing && code > 0) {
        // Escape quits as anywhere else; Enter, Z and Space (as the player
        // bound them) skip the movie and are kept from the game until released.
        if (code == 0x01) {
            g_sdl.closed = true;
            return;
        }
        uint8_t physical[256] = {}, game_keys[256];
        physical[code] = 1;
        translate_keys(physical, game_keys);
        if (game_keys[0x1C] || game_keys[0x2C] || game_keys[0x39]) {
            platform.movie_skip = true;
            g_sdl.port_keys[code] = 1;
            return;
        }
    }
    if (code > 0) tap_went_down(g_sdl.key_taps, code);
}

void handle_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            g_sdl.closed = true;
            break;
        case SDL_KEYDOWN:
            handle_key_down(e.key);
            break;
        case SDL_KEYUP: {
            const int code = scan_code_from_sdl(e.key.keysym.scancode);
            if (code > 0) g_sdl.port_keys[code] = 0;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (platform_state().movie_playing && button_bit(e.button.button) != 0) {
                platform_state().movie_skip = true;
                g_sdl.swallowed_buttons |= static_cast<uint8_t>(button_bit(e.button.button));
                break;
            }
            tap_went_down(g_sdl.button_taps, button_bit(e.button.button));
            break;
        case SDL_MOUSEWHEEL:
            g_sdl.wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (platform_state().movie_playing && e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                platform_state().movie_skip = true;
                g_sdl.pad_a_swallowed = true;
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    g_sdl.closed = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    g_sdl.minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    g_sdl.minimised = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    g_sdl.focus_lost = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    g_sdl.focus_lost = false;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // The surface still holds the frame shown last: send it again, and
                    // the whole of the next frame too.
                    if (g_sdl.surface_path && g_sdl.window_surface) SDL_UpdateWindowSurface(g_sdl.window);
                    g_sdl.repaint_all = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    place_picture();
                    LogMessage(LogCategory::video, "window %dx%d%s: picture %dx%d at %d,%d", e.window.data1,
                               e.window.data2, is_fullscreen() ? " (fullscreen)" : "", g_sdl.picture_rect.width,
                               g_sdl.picture_rect.height, g_sdl.picture_rect.x, g_sdl.picture_rect.y);
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            place_picture();
            break;
        case SDL_CONTROLLERDEVICEADDED:
            open_first_pad();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (g_sdl.pad && e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_sdl.pad))) {
                SDL_GameControllerClose(g_sdl.pad);
                g_sdl.pad = nullptr;
                open_first_pad();
            }
            break;
        default:
            break;
    }
}

// After the events of one pump: latch what went down and up again since the last.
void latch_taps() {
    uint8_t keys_down[256] = {};
    int count = 0;
    if (const Uint8* state = SDL_GetKeyboardState(&count)) {
        for (int sc = 0; sc < count; ++sc) {
            const int code = scan_code_from_sdl(sc);
            if (state[sc] && code > 0 && code < 256) keys_down[code] = 1;
        }
    }
    tap_pump_done(g_sdl.key_taps, keys_down);
    uint8_t buttons_down[256] = {};
    const Uint32 b = SDL_GetMouseState(nullptr, nullptr);
    buttons_down[1] = (b & SDL_BUTTON(SDL_BUTTON_LEFT)) ? 1 : 0;
    buttons_down[2] = (b & SDL_BUTTON(SDL_BUTTON_RIGHT)) ? 1 : 0;
    buttons_down[4] = (b & SDL_BUTTON(SDL_BUTTON_MIDDLE)) ? 1 : 0;
    tap_pump_done(g_sdl.button_taps, buttons_down);
}

void log_video_setup() {
    if (!LogEnabled()) return;
    SDL_RendererInfo info{};
    if (g_sdl.renderer) SDL_GetRendererInfo(g_sdl.renderer, &info);
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(g_sdl.window);
    const bool have_mode = display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0;
    int width = 0, height = 0;
    SDL_GetWindowSize(g_sdl.window, &width, &height);
    LogMessage(LogCategory::video, "video driver %s, display %s (%dx%d at %d Hz)", SDL_GetCurrentVideoDriver(),
               display >= 0 && SDL_GetDisplayName(display) ? SDL_GetDisplayName(display) : "unknown",
               have_mode ? mode.w : 0, have_mode ? mode.h : 0, have_mode ? mode.refresh_rate : 0);
    if (g_sdl.surface_path) {
        LogMessage(LogCategory::video, "renderer none: the window's own surface (%s), window %dx%d%s, filter %s",
                   SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(g_sdl.window)), width, height,
                   is_fullscreen() ? " fullscreen" : "", g_sdl.smooth_filter ? "smooth" : "sharp");
        return;
    }
    LogMessage(LogCategory::video, "renderer %s (%s%s), window %dx%d%s, filter %s", info.name ? info.name : "?",
               (info.flags & SDL_RENDERER_ACCELERATED) ? "accelerated" : "software",
               (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "", width, height,
               is_fullscreen() ? " fullscreen" : "", g_sdl.smooth_filter ? "smooth" : "sharp");
}

// Where the channels of a 32-bit window format sit; false for any other format.
bool layout_of(Uint32 format, PixelLayout& layout) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_BYTESPERPIXEL(format) != 4 || !SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a)) return false;
    auto shift_of = [](Uint32 mask, int& shift) {
        for (int s = 0; s <= 24; s += 8) {
            if (mask == 0xFFu << s) {
                shift = s;
                return true;
            }
        }
        return false;
    };
    return shift_of(r, layout.red_shift) && shift_of(g, layout.green_shift) && shift_of(b, layout.blue_shift);
}

// Chooses the window's own surface for a sharp picture when its pixels are 8
// bits a channel.
bool open_surface_path() {
    PixelLayout layout;
    if (g_sdl.smooth_filter || !layout_of(SDL_GetWindowPixelFormat(g_sdl.window), layout)) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(g_sdl.window);
    if (!surface || !surface->format || !layout_of(surface->format->format, layout)) return false;
    g_sdl.surface_layout = layout;
    g_sdl.window_surface = surface;
    g_sdl.surface_path = true;
    g_sdl.shown_frame.clear();
    g_sdl.repaint_all = true;
    return true;
}

// Writes frame rows y0 .. y1 - 1, columns x0 .. x1 - 1 into the surface where
// the picture sits, each frame pixel a square of scale pixels.
void convert_into_surface(SDL_Surface* surface, const Surface565& frame, const FrameRect& r, int scale) {
    auto* base = static_cast<uint8_t*>(surface->pixels);
    const size_t row_bytes = static_cast<size_t>(r.x1 - r.x0) * static_cast<size_t>(scale) * 4;
    for (int y = r.y0; y < r.y1; ++y) {
        uint8_t* out = base +
                       static_cast<size_t>(g_sdl.picture_rect.y + y * scale) * static_cast<size_t>(surface->pitch) +
                       static_cast<size_t>(g_sdl.picture_rect.x + r.x0 * scale) * 4;
        convert_565_row(frame.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width) + r.x0,
                        r.x1 - r.x0, reinterpret_cast<uint32_t*>(out), scale, g_sdl.surface_layout);
        for (int i = 1; i < scale; ++i) {
            std::memcpy(out + static_cast<size_t>(i) * static_cast<size_t>(surface->pitch), out, row_bytes);
        }
    }
}

// The picture at a size that is no whole multiple of it (a window smaller
// than 800 x 600, or the smooth filter): filtered linearly, so that no column
// or row of the picture drops out and text stays legible. The surface is not
// locked here (SDL locks what it stretches between).
void stretch_into_surface(SDL_Surface* surface, const Surface565& frame) {
    SDL_Surface*& source = g_sdl.stretch_source;
    if (source &&
        (source->w != frame.width || source->h != frame.height || source->format->format != surface->format->format)) {
        SDL_FreeSurface(source);
        source = nullptr;
    }
    if (!source) source = SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32, surface->format->format);
    if (!source || SDL_LockSurface(source) != 0) return;
    for (int y = 0; y < frame.height; ++y) {
        convert_565_row(frame.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(frame.width), frame.width,
                        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(source->pixels) +
                                                    static_cast<size_t>(y) * static_cast<size_t>(source->pitch)),
                        1, g_sdl.surface_layout);
    }
    SDL_UnlockSurface(source);
    SDL_Rect to{g_sdl.picture_rect.x, g_sdl.picture_rect.y, g_sdl.picture_rect.width, g_sdl.picture_rect.height};
    SDL_SoftStretchLinear(source, nullptr, surface, &to);
}

void present_to_surface(const Surface565& frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(g_sdl.window);
    if (!surface || !surface->pixels) return;
    const bool whole = frame.width == g_sdl.picture_width && frame.height == g_sdl.picture_height;
    if (surface != g_sdl.window_surface || g_sdl.repaint_all || g_sdl.shown_frame.size() != frame.pixels.size() ||
        !whole) {
        g_sdl.window_surface = surface;
        g_sdl.picture_rect =
            fit_picture(surface->w, surface->h, g_sdl.picture_width, g_sdl.picture_height, g_sdl.smooth_filter);
        g_sdl.repaint_all = true;
    }
    const int scale = g_sdl.picture_width > 0 ? g_sdl.picture_rect.width / g_sdl.picture_width : 0;
    const bool multiple = scale >= 1 && g_sdl.picture_rect.width == g_sdl.picture_width * scale &&
                          g_sdl.picture_rect.height == g_sdl.picture_height * scale && whole;
    if (!multiple) {
        // filtered: the whole picture again whenever the frame changed
        if (!g_sdl.repaint_all && g_sdl.shown_frame == frame.pixels) return;
        if (g_sdl.repaint_all) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        if (frame.width > 0 && frame.height > 0) stretch_into_surface(surface, frame);
        SDL_UpdateWindowSurface(g_sdl.window);
        g_sdl.shown_frame = frame.pixels;
        g_sdl.repaint_all = false;
        return;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (g_sdl.repaint_all) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        convert_into_surface(surface, frame, FrameRect{0, 0, frame.width, frame.height}, scale);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        SDL_UpdateWindowSurface(g_sdl.window);
        g_sdl.shown_frame = frame.pixels;
        g_sdl.repaint_all = false;
        return;
    }
    // Only what changed since the frame shown last; nothing at all when nothing did.
    const std::vector<FrameRect> changed =
        changed_frame_rects(g_sdl.shown_frame.data(), frame.pixels.data(), frame.width, frame.height, 8);
    SDL_Rect rects[8];
    int count = 0;
    for (const FrameRect& r : changed) {
        convert_into_surface(surface, frame, r, scale);
        rects[count++] = SDL_Rect{g_sdl.picture_rect.x + r.x0 * scale, g_sdl.picture_rect.y + r.y0 * scale,
                                  (r.x1 - r.x0) * scale, (r.y1 - r.y0) * scale};
        for (int y = r.y0; y < r.y1; ++y) {
            const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(frame.width);
            std::memcpy(g_sdl.shown_frame.data() + offset + r.x0, frame.pixels.data() + offset + r.x0,
                        static_cast<size_t>(r.x1 - r.x0) * sizeof(uint16_t));
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (count > 0) SDL_UpdateWindowSurfaceRects(g_sdl.window, rects, count);
}

// Records why the window did not open, for the launcher's message.
bool fail(PlatformState& platform, const char* what) {
    platform.start_error = std::string(what) + ": " + SDL_GetError();
    LogMessage(LogCategory::video, "%s", platform.start_error.c_str());
    return false;
}

}  // namespace

bool sdl_open_window(PlatformState& platform) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The window's surface is the system's own (on X11 shared memory), never a
    // texture of a hidden renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    {
        const StderrCapture quiet(LogCategory::video);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return fail(platform, "SDL could not start its video");
    }
    // A missing joypad subsystem only means no joypad.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    DesktopSettings& desktop = platform.desktop;
    g_sdl.picture_width = platform.screen_width;
    g_sdl.picture_height = platform.screen_height;
    g_sdl.smooth_filter = desktop.smooth;
    // A window made from a scale never opens larger than the screen: the
    // largest scale that fits instead.
    const int largest = sdl_largest_window_scale();
    if (desktop.size_from_scale && desktop.scale > largest) {
        LogMessage(LogCategory::video, "scale %d does not fit the screen: the window opens at scale %d", desktop.scale,
                   largest);
        desktop.scale = largest;
        desktop.window_width = platform.screen_width * largest;
        desktop.window_height = platform.screen_height * largest;
    }
    const int width = desktop.window_width > 0 ? desktop.window_width : platform.screen_width;
    const int height = desktop.window_height > 0 ? desktop.window_height : platform.screen_height;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    // The smooth filter draws through SDL's renderer, which would otherwise
    // make the window again (with a new identity) to give it OpenGL: the
    // player would see a window flash and vanish.
    if (g_sdl.smooth_filter) flags |= SDL_WINDOW_OPENGL;
    if (desktop.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    g_sdl.window = SDL_CreateWindow(platform.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, flags);
    if (!g_sdl.window && (flags & SDL_WINDOW_OPENGL)) {
        // no OpenGL here: the renderer falls back to software drawing
        g_sdl.window = SDL_CreateWindow(platform.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, flags & ~static_cast<Uint32>(SDL_WINDOW_OPENGL));
    }
    if (!g_sdl.window) {
        fail(platform, "SDL could not open a window");
        SDL_Quit();
        return false;
    }
    if (SDL_Surface* icon = make_icon(32)) {
        SDL_SetWindowIcon(g_sdl.window, icon);
        SDL_FreeSurface(icon);
    }
    g_sdl.surface_path = false;
    g_sdl.window_surface = nullptr;
    if (!open_surface_path()) {
        g_sdl.renderer = SDL_CreateRenderer(g_sdl.window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!g_sdl.renderer) g_sdl.renderer = SDL_CreateRenderer(g_sdl.window, -1, SDL_RENDERER_SOFTWARE);
        if (!g_sdl.renderer) {
            fail(platform, "SDL could not draw into the window");
            sdl_close_window();
            return false;
        }
        g_sdl.texture = SDL_CreateTexture(g_sdl.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                          platform.screen_width, platform.screen_height);
        if (!g_sdl.texture) {
            fail(platform, "SDL could not make the picture's texture");
            sdl_close_window();
            return false;
        }
        SDL_SetTextureScaleMode(g_sdl.texture, g_sdl.smooth_filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    place_picture();
    g_sdl.opened_width = g_sdl.windowed_width = width;
    g_sdl.opened_height = g_sdl.windowed_height = height;
    open_first_pad();
    g_sdl.closed = g_sdl.minimised = g_sdl.focus_lost = false;
    g_sdl.key_taps = TapLatch{};
    g_sdl.button_taps = TapLatch{};
    std::memset(g_sdl.port_keys, 0, sizeof g_sdl.port_keys);
    log_video_setup();
    return true;
}

void sdl_close_window() {
    if (g_sdl.window) {
        note_windowed_size();
        DesktopChanges& changes = platform_state().desktop_changes;
        if (g_sdl.windowed_width != g_sdl.opened_width || g_sdl.windowed_height != g_sdl.opened_height) {
            changes.size_changed = true;
            changes.window_width = g_sdl.windowed_width;
            changes.window_height = g_sdl.windowed_height;
        }
    }
    if (g_sdl.pad) SDL_GameControllerClose(g_sdl.pad);
    if (g_sdl.stretch_source) SDL_FreeSurface(g_sdl.stretch_source);
    g_sdl.stretch_source = nullptr;
    g_sdl.note_font.reset();
    g_sdl.note_font_tried = false;
    g_sdl.note.clear();
    if (g_sdl.texture) SDL_DestroyTexture(g_sdl.texture);
    if (g_sdl.renderer) SDL_DestroyRenderer(g_sdl.renderer);
    if (g_sdl.window) SDL_DestroyWindow(g_sdl.window);
    g_sdl.pad = nullptr;
    g_sdl.texture = nullptr;
    g_sdl.renderer = nullptr;
    g_sdl.window = nullptr;
    g_sdl.surface_path = false;
    g_sdl.window_surface = nullptr;
    g_sdl.shown_frame.clear();
    g_sdl.shown_frame.shrink_to_fit();
    SDL_Quit();
}

bool sdl_pump_messages() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e);
    // An inactive window waits for the player to come back.
    while (!g_sdl.closed && (g_sdl.minimised || g_sdl.focus_lost)) {
        if (SDL_WaitEventTimeout(&e, 100)) handle_event(e);
    }
    latch_taps();
    return g_sdl.closed;
}

void sdl_show_note(const std::string& text) {
    g_sdl.note = text;
    g_sdl.note_until = SDL_GetTicks() + 1000;
}

namespace {

// The frame with the note over it, while the note lasts; else the frame.
const Surface565& with_note(const Surface565& frame) {
    if (g_sdl.note.empty()) return frame;
    if (static_cast<int32_t>(SDL_GetTicks() - g_sdl.note_until) >= 0) {
        g_sdl.note.clear();
        return frame;
    }
    if (!g_sdl.note_font_tried) {
        g_sdl.note_font_tried = true;
        g_sdl.note_font = open_font(FontSpec{"", 16, 5, true});
    }
    g_sdl.noted_frame.width = frame.width;
    g_sdl.noted_frame.height = frame.height;
    g_sdl.noted_frame.pixels = frame.pixels;
    const DrawParams plain;
    const int right = frame.width - 8, left = right - 170;
    composite_box(g_sdl.noted_frame, left, 8, right, 36, 0x202838, true, plain);
    composite_box(g_sdl.noted_frame, left, 8, right, 36, 0xE0C070, false, plain);
    if (g_sdl.note_font) {
        draw_text_now(g_sdl.noted_frame, *g_sdl.note_font, left + 12, 14, g_sdl.note, 0xFFFFFF, 0x000000, plain);
    }
    return g_sdl.noted_frame;
}

}  // namespace

void sdl_present(const Surface565& shown_buffer) {
    if (!g_sdl.window) return;
    const Surface565& back_buffer = with_note(shown_buffer);
    // A window nobody can see costs no upload and no present.
    if (SDL_GetWindowFlags(g_sdl.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) {
        g_sdl.repaint_all = true;
        return;
    }
    if (g_sdl.surface_path) {
        present_to_surface(back_buffer);
        return;
    }
    if (!g_sdl.renderer || !g_sdl.texture) return;
    // A frame the same as the one shown is not sent again.
    if (!g_sdl.repaint_all && g_sdl.shown_frame == back_buffer.pixels) return;
    g_sdl.shown_frame = back_buffer.pixels;
    g_sdl.repaint_all = false;
    SDL_UpdateTexture(g_sdl.texture, nullptr, back_buffer.pixels.data(),
                      back_buffer.width * static_cast<int>(sizeof(uint16_t)));
    SDL_SetRenderDrawColor(g_sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_sdl.renderer);
    SDL_RenderCopy(g_sdl.renderer, g_sdl.texture, nullptr, nullptr);
    SDL_RenderPresent(g_sdl.renderer);
}

void sdl_read_keyboard(uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (state) {
        for (int sc = 0; sc < count; ++sc) {
            if (!state[sc]) continue;
            const int code = scan_code_from_sdl(sc);
            if (code > 0 && code < 256) keys[code] = 1;
        }
    }
    for (int code = 1; code < 256; ++code) {
        keys[code] = tap_down(g_sdl.key_taps, code, keys[code] != 0) && !g_sdl.port_keys[code] ? 1 : 0;
    }
}

void sdl_read_mouse(int& x, int& y, int& buttons) {
    int wx = 0, wy = 0;
    const Uint32 b = SDL_GetMouseState(&wx, &wy);
    // window points -> output pixels -> the picture's own pixels
    double px = wx, py = wy;
    int window_w = 0, window_h = 0, output_w = 0, output_h = 0;
    if (g_sdl.window && output_size(output_w, output_h)) {
        SDL_GetWindowSize(g_sdl.window, &window_w, &window_h);
        if (window_w > 0 && window_h > 0) {
            px = px * output_w / window_w;
            py = py * output_h / window_h;
        }
    }
    if (g_sdl.picture_rect.width > 0 && g_sdl.picture_rect.height > 0) {
        px = (px - g_sdl.picture_rect.x) * g_sdl.picture_width / g_sdl.picture_rect.width;
        py = (py - g_sdl.picture_rect.y) * g_sdl.picture_height / g_sdl.picture_rect.height;
    }
    x = static_cast<int>(px);
    y = static_cast<int>(py);
    buttons = 0;
    if (tap_down(g_sdl.button_taps, 1, (b & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0)) buttons |= 1;
    if (tap_down(g_sdl.button_taps, 2, (b & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0)) buttons |= 2;
    if (tap_down(g_sdl.button_taps, 4, (b & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0)) buttons |= 4;
    // a button that skipped the movie counts from its next press on
    int held = 0;
    if (b & SDL_BUTTON(SDL_BUTTON_LEFT)) held |= 1;
    if (b & SDL_BUTTON(SDL_BUTTON_RIGHT)) held |= 2;
    if (b & SDL_BUTTON(SDL_BUTTON_MIDDLE)) held |= 4;
    g_sdl.swallowed_buttons &= static_cast<uint8_t>(held);
    buttons &= ~g_sdl.swallowed_buttons;
}

int sdl_take_wheel() {
    const int notches = g_sdl.wheel;
    g_sdl.wheel = 0;
    return notches;
}

int sdl_read_pad() {
    if (!g_sdl.pad) return 0;
    int bits = 0;
    const int dead = 16000;
    const int ax = SDL_GameControllerGetAxis(g_sdl.pad, SDL_CONTROLLER_AXIS_LEFTX);
    const int ay = SDL_GameControllerGetAxis(g_sdl.pad, SDL_CONTROLLER_AXIS_LEFTY);
    if (SDL_GameControllerGetButton(g_sdl.pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || ay > dead) bits |= 0x1;
    if (SDL_GameControllerGetButton(g_sdl.pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || ax < -dead) bits |= 0x2;
    if (SDL_GameControllerGetButton(g_sdl.pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || ax > dead) bits |= 0x4;
    if (SDL_GameControllerGetButton(g_sdl.pad, SDL_CONTROLLER_BUTTON_DPAD_UP) || ay < -dead) bits |= 0x8;
    if (SDL_GameControllerGetButton(g_sdl.pad, SDL_CONTROLLER_BUTTON_A)) {
        if (!g_sdl.pad_a_swallowed) bits |= 0x10;
    } else {
        g_sdl.pad_a_swallowed = false;  // the button that skipped the movie was released
    }
    if (SDL_GameControllerGetButton(g_sdl.pad, SDL_CONTROLLER_BUTTON_B)) bits |= 0x20;
    if (SDL_GameControllerGetButton(g_sdl.pad, SDL_CONTROLLER_BUTTON_X)) bits |= 0x40;
    if (SDL_GameControllerGetButton(g_sdl.pad, SDL_CONTROLLER_BUTTON_Y)) bits |= 0x80;
    if (SDL_GameControllerGetButton(g_sdl.pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER)) bits |= 0x100;
    if (SDL_GameControllerGetButton(g_sdl.pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)) bits |= 0x200;
    return bits;
}

int sdl_largest_window_scale() {
    SDL_Rect usable{};
    const int display = g_sdl.window ? std::max(0, SDL_GetWindowDisplayIndex(g_sdl.window)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return kMaxWindowScale;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (g_sdl.window) SDL_GetWindowBordersSize(g_sdl.window, &top, &left, &bottom, &right);
    const int width = usable.w - left - right, height = usable.h - top - bottom;
    const PlatformState& platform = platform_state();
    const int scale =
        std::min(width / std::max(1, platform.screen_width), height / std::max(1, platform.screen_height));
    return std::clamp(scale, 1, kMaxWindowScale);
}

void sdl_apply_display(PlatformState& platform) {
    if (!g_sdl.window) return;
    DesktopSettings& desktop = platform.desktop;
    if (desktop.smooth != g_sdl.smooth_filter) {
        g_sdl.smooth_filter = desktop.smooth;
        place_picture();
        LogMessage(LogCategory::video, "filter %s", desktop.smooth ? "smooth" : "sharp");
    }
    if (desktop.fullscreen != is_fullscreen()) toggle_fullscreen();
    if (!is_fullscreen()) {
        int width = 0, height = 0;
        SDL_GetWindowSize(g_sdl.window, &width, &height);
        if (width != desktop.window_width || height != desktop.window_height) {
            SDL_SetWindowSize(g_sdl.window, desktop.window_width, desktop.window_height);
            SDL_SetWindowPosition(g_sdl.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            LogMessage(LogCategory::video, "window %dx%d (scale %d)", desktop.window_width, desktop.window_height,
                       desktop.scale);
        }
    }
    // the size the player chose in the menu is kept as a scale, not as a window size
    g_sdl.opened_width = g_sdl.windowed_width = desktop.window_width;
    g_sdl.opened_height = g_sdl.windowed_height = desktop.window_height;
    g_sdl.repaint_all = true;
}

bool sdl_take_screenshot_request() {
    const bool requested = g_sdl.screenshot_requested;
    g_sdl.screenshot_requested = false;
    return requested;
}

uint32_t sdl_ticks_ms() { return SDL_GetTicks(); }

void sdl_sleep_ms(uint32_t ms) { SDL_Delay(ms); }

std::string sdl_display_problem() {
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const bool asked = requested && *requested;
    const StderrCapture quiet(LogCategory::video);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string problem = std::string("SDL found no display: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return problem;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const int displays = SDL_GetNumVideoDisplays();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Without a display SDL falls back on drivers that show nothing at all.
    if (!asked && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        return "SDL found no display (DISPLAY and WAYLAND_DISPLAY name none), only its \"" + driver +
               "\" video driver, which shows nothing";
    }
    if (displays < 1) return "SDL's " + driver + " video driver found no screen: " + SDL_GetError();
    return {};
}

void sdl_show_error_box(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}
