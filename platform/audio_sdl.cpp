#include "platform/audio_sdl.h"

#include <SDL.h>

#include "platform/mixer.h"

namespace {

SDL_AudioDeviceID device = 0;
AudioFill device_fill = nullptr;

void sdl_callback(void*, Uint8* stream, int length) {
    const int frames = length / static_cast<int>(sizeof(int16_t) * kMixChannels);
    if (device_fill && frames > 0) {
        device_fill(reinterpret_cast<int16_t*>(stream), frames);
    } else {
        SDL_memset(stream, 0, static_cast<size_t>(length));
    }
}

}  // namespace

bool sdl_open_audio(AudioFill fill) {
    if (device != 0) return true;
    if (!fill || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = kMixChannels;
    want.samples = 1024;  // about 23 ms a block
    want.callback = sdl_callback;
    device_fill = fill;
    // No changes allowed: SDL converts to whatever the hardware wants.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        device_fill = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void sdl_close_audio() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    device_fill = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
