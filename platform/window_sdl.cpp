// Window, presentation, events, input devices and the real clock on SDL2.
#include "platform/window_sdl.h"

#include <SDL.h>

#include <cstring>

#include "platform/compositor.h"
#include "platform/platform_state.h"
#include "platform/scancodes.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
SDL_GameController* pad = nullptr;
bool closed = false;
bool minimised = false;
bool focus_lost = false;

// The program's icon: a quill leaf on a round green badge, drawn at start-up.
SDL_Surface* make_icon() {
    const int size = 32;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return nullptr;
    auto* px = static_cast<uint32_t*>(icon->pixels);
    const int pitch = icon->pitch / 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int dx = 2 * x - 31, dy = 2 * y - 31;
            uint32_t c = 0;
            if (dx * dx + dy * dy <= 31 * 31) c = 0xFF1E6B3A;  // badge
            // a leaf along the diagonal: |u| small, v along the axis
            const int u = dx + dy, v = dx - dy;
            if (v > -24 && v < 24 && u * u * 24 < (24 * 24 - v * v) * 10) c = 0xFFF2E6B0;
            if (u >= -1 && u <= 1 && v > -26 && v < 24) c = 0xFF7A5A2A;  // the quill's shaft
            px[y * pitch + x] = c;
        }
    }
    return icon;
}

void open_first_pad() {
    if (pad) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            pad = SDL_GameControllerOpen(i);
            if (pad) return;
        }
    }
}

void handle_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        closed = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closed = true; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focus_lost = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focus_lost = false; break;
        default: break;
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        open_first_pad();
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad && e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
            open_first_pad();
        }
        break;
    default:
        break;
    }
}

}  // namespace

bool sdl_open_window(PlatformState& platform) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return false;
    // A missing joypad subsystem only means no joypad.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    window = SDL_CreateWindow(platform.caption.c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, platform.screen_width,
                              platform.screen_height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        SDL_Quit();
        return false;
    }
    if (SDL_Surface* icon = make_icon()) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        sdl_close_window();
        return false;
    }
    SDL_RenderSetLogicalSize(renderer, platform.screen_width, platform.screen_height);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                platform.screen_width, platform.screen_height);
    if (!texture) {
        sdl_close_window();
        return false;
    }
    open_first_pad();
    closed = minimised = focus_lost = false;
    return true;
}

void sdl_close_window() {
    if (pad) SDL_GameControllerClose(pad);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    pad = nullptr;
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_Quit();
}

bool sdl_pump_messages() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e);
    // An inactive window waits for the player to come back.
    while (!closed && (minimised || focus_lost)) {
        if (SDL_WaitEventTimeout(&e, 100)) handle_event(e);
    }
    return closed;
}

void sdl_present(const Surface565& back_buffer) {
    if (!renderer || !texture) return;
    // A window nobody can see costs no upload and no present.
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) return;
    SDL_UpdateTexture(texture, nullptr, back_buffer.pixels.data(),
                      back_buffer.width * static_cast<int>(sizeof(uint16_t)));
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

void sdl_read_keyboard(uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (!state) return;
    for (int sc = 0; sc < count; ++sc) {
        if (!state[sc]) continue;
        const int code = scan_code_from_sdl(sc);
        if (code > 0 && code < 256) keys[code] = 1;
    }
}

void sdl_read_mouse(int& x, int& y, int& buttons) {
    int wx = 0, wy = 0;
    const Uint32 b = SDL_GetMouseState(&wx, &wy);
    float lx = static_cast<float>(wx), ly = static_cast<float>(wy);
    if (renderer) SDL_RenderWindowToLogical(renderer, wx, wy, &lx, &ly);
    x = static_cast<int>(lx);
    y = static_cast<int>(ly);
    buttons = 0;
    if (b & SDL_BUTTON(SDL_BUTTON_LEFT)) buttons |= 1;
    if (b & SDL_BUTTON(SDL_BUTTON_RIGHT)) buttons |= 2;
    if (b & SDL_BUTTON(SDL_BUTTON_MIDDLE)) buttons |= 4;
}

int sdl_read_pad() {
    if (!pad) return 0;
    int bits = 0;
    const int dead = 16000;
    const int ax = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    const int ay = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || ay > dead) bits |= 0x1;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || ax < -dead) bits |= 0x2;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || ax > dead) bits |= 0x4;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) || ay < -dead) bits |= 0x8;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A)) bits |= 0x10;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B)) bits |= 0x20;
    return bits;
}

uint32_t sdl_ticks_ms() { return SDL_GetTicks(); }

void sdl_sleep_ms(uint32_t ms) { SDL_Delay(ms); }
