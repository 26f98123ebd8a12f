#include "platform/audio_sdl.h"

#include <SDL.h>

#include "platform/mixer.h"
#include "platform/stderr_capture.h"

namespace {

// The open device, one record, one instance.
struct SdlAudioState {
    SDL_AudioDeviceID device = 0;
    AudioFill fill = nullptr;
};

SdlAudioState g_audio;

void sdl_callback(void*, Uint8* stream, int length) {
    const int frames = length / static_cast<int>(sizeof(int16_t) * kMixChannels);
    if (g_audio.fill && frames > 0) {
        g_audio.fill(reinterpret_cast<int16_t*>(stream), frames);
    } else {
        SDL_memset(stream, 0, static_cast<size_t>(length));
    }
}

}  // namespace

bool sdl_open_audio(AudioFill fill, std::string& report, std::string& noise) {
    if (g_audio.device != 0) return true;
    if (!fill) return false;
    // the audio libraries' own lines (no card, no server) go to the log
    const StderrCapture quiet(LogCategory::audio, &noise);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        report = std::string("no audio device: SDL could not start its audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = kMixChannels;
    want.samples = 1024;  // about 23 ms a block
    want.callback = sdl_callback;
    g_audio.fill = fill;
    // No changes allowed: SDL converts to whatever the hardware wants.
    SDL_AudioSpec have{};
    g_audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    if (g_audio.device == 0) {
        report = std::string("no audio device: driver ") + (driver ? driver : "none") + ": " + SDL_GetError();
        g_audio.fill = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL names the default device only when it can tell which one it is.
    const char* name = SDL_GetNumAudioDevices(0) > 0 ? SDL_GetAudioDeviceName(0, 0) : nullptr;
    report = std::string("audio driver ") + (driver ? driver : "?") + ", default device" +
             (name ? std::string(" (first: ") + name + ")" : std::string()) + ", " + std::to_string(have.freq) +
             " Hz, " + std::to_string(have.channels) + " channels, " + std::to_string(have.samples) + " frames a block";
    SDL_PauseAudioDevice(g_audio.device, 0);
    return true;
}

void sdl_close_audio() {
    if (g_audio.device == 0) return;
    SDL_CloseAudioDevice(g_audio.device);
    g_audio.device = 0;
    g_audio.fill = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sdl_forget_thread_state() { SDL_TLSCleanup(); }
