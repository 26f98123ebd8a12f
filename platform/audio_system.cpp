#include "platform/audio_system.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/diagnostics_log.h"
#include "platform/platform.h"
#include "platform/wave_writer.h"

namespace {

enum class ClockKind { stopped, device, real, virtual_clock };

// The silent clock ticks this often when there is no device. Whatever the game
// asks of the mixer brings it up to the clock first, so the tick only spreads
// the mixing out; ten a second cost less than a hundred wake-ups.
constexpr auto kSilentTick = std::chrono::milliseconds(100);
// Frames mixed per step when catching up with the clock.
constexpr int kCatchUpBlock = 4096;

struct AudioSystem {
    std::mutex mutex;
    Mixer mixer;
    ClockKind clock = ClockKind::stopped;
    int64_t base_frames = 0;  // the mixer's position when the clock started
    // the virtual clock
    int64_t last_virtual_ms = 0;
    int64_t elapsed_virtual_ms = 0;
    // the real clock
    std::chrono::steady_clock::time_point origin;
    // the silent clock's thread
    std::thread ticker;
    std::condition_variable ticker_wake;
    bool ticker_stop = false;
    // the audio device, opened by a thread of its own so that start-up never
    // waits for the audio driver; until it is open the silent clock runs
    std::thread opener;
    std::string device_report;   // what the opener found, logged by the game's thread
    std::string device_noise;    // what the audio libraries wrote on stderr meanwhile
    bool device_failed = false;  // the device did not open (said once on stderr)
    std::string device_failure;  // why
    // the mixed output as a file
    WaveWriter capture;
    bool capturing = false;
    std::vector<int16_t> block;
};

// Never destroyed: the device's thread may still look at it while the program exits.
AudioSystem& audio() {
    static AudioSystem* const system = new AudioSystem;
    return *system;
}

void start_clock(AudioSystem& a, ClockKind kind) {
    a.clock = kind;
    a.base_frames = a.mixer.frames_mixed;
    a.last_virtual_ms = kind == ClockKind::virtual_clock ? platform_backend().virtual_ms() : 0;
    a.elapsed_virtual_ms = 0;
    a.origin = std::chrono::steady_clock::now();
}

// Mixes `frames` frames; they go to the capture file when one is open.
void render(AudioSystem& a, int64_t frames) {
    while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, kCatchUpBlock));
        if (a.capturing) {
            a.block.resize(static_cast<size_t>(n) * kMixChannels);
            mixer_render(a.mixer, a.block.data(), n);
            wave_writer_append(a.capture, a.block.data(), static_cast<size_t>(n));
        } else {
            mixer_render(a.mixer, nullptr, n);
        }
        frames -= n;
    }
}

// Brings the mixer up to the clock (the lock is held).
void catch_up(AudioSystem& a) {
    int64_t target = a.mixer.frames_mixed;
    if (a.clock == ClockKind::virtual_clock) {
        const int64_t now = platform_backend().virtual_ms();
        if (now > a.last_virtual_ms) a.elapsed_virtual_ms += now - a.last_virtual_ms;
        a.last_virtual_ms = now;
        target = a.base_frames + a.elapsed_virtual_ms * kMixRate / 1000;
    } else if (a.clock == ClockKind::real) {
        const int64_t us =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - a.origin).count();
        target = a.base_frames + us * (kMixRate / 100) / 10000;
    }
    if (target > a.mixer.frames_mixed) render(a, target - a.mixer.frames_mixed);
}

void ensure_started(AudioSystem& a) {
    if (a.clock == ClockKind::stopped) {
        start_clock(a, platform_backend().on_virtual_clock() ? ClockKind::virtual_clock : ClockKind::real);
    }
}

void device_fill(int16_t* out, int frames) {
    AudioSystem& a = audio();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (a.clock != ClockKind::device) {
        std::fill(out, out + static_cast<size_t>(frames) * kMixChannels, int16_t{0});
        return;
    }
    mixer_render(a.mixer, out, frames);
    if (a.capturing) wave_writer_append(a.capture, out, static_cast<size_t>(frames));
}

// Runs on the opener thread: opens the device and, once it plays, hands the
// mixer over to it from the silent clock, at the position the clock reached.
void open_device(AudioSystem* a, const PlatformBackend& backend) {
    const auto began = std::chrono::steady_clock::now();
    std::string report, noise;
    const bool opened = backend.open_audio_device(device_fill, report, noise);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
    std::lock_guard<std::mutex> lock(a->mutex);
    a->device_report = report + " (" + std::to_string(ms) + " ms)";
    a->device_noise = noise;
    if (!opened) {
        a->device_report += "; sounds keep time on the real clock";
        a->device_failed = true;
        a->device_failure = report;
        return;
    }
    if (a->clock != ClockKind::real || a->ticker_stop) return;
    catch_up(*a);
    start_clock(*a, ClockKind::device);
}

// Logs what the opener found, once, on the game's thread (the lock is held).
void log_device_report(AudioSystem& a) {
    if (a.device_report.empty()) return;
    size_t start = 0;
    while (start < a.device_noise.size()) {
        size_t end = a.device_noise.find('\n', start);
        if (end == std::string::npos) end = a.device_noise.size();
        LogMessage(LogCategory::audio, "%s", a.device_noise.substr(start, end - start).c_str());
        start = end + 1;
    }
    LogMessage(LogCategory::audio, "%s", a.device_report.c_str());
    a.device_report.clear();
    a.device_noise.clear();
    if (a.device_failed) {
        // said once, in a line of its own, whether or not there is a log
        std::fprintf(stderr, "quillondra: playing without sound: %s\n", a.device_failure.c_str());
        a.device_failed = false;
    }
}

void silent_clock(AudioSystem* a) {
    std::unique_lock<std::mutex> lock(a->mutex);
    while (!a->ticker_stop) {
        a->ticker_wake.wait_for(lock, kSilentTick, [a] { return a->ticker_stop; });
        if (a->clock == ClockKind::real) catch_up(*a);
    }
}

}  // namespace

void open_audio(bool with_device) {
    AudioSystem& a = audio();
    std::lock_guard<std::mutex> lock(a.mutex);
    const PlatformBackend& backend = platform_backend();
    if (backend.on_virtual_clock()) {
        start_clock(a, ClockKind::virtual_clock);
        return;
    }
    start_clock(a, ClockKind::real);
    if (!a.ticker.joinable()) {
        a.ticker_stop = false;
        a.ticker = std::thread(silent_clock, &a);
    }
    if (with_device && !a.opener.joinable()) {
        a.opener = std::thread([&a, &backend] {
            open_device(&a, backend);
            backend.forget_thread_state();
        });
    }
}

namespace {

// On a square curve, closer to how loud it sounds than a straight line.
int32_t player_gain(int volume) {
    const int64_t v = std::clamp(volume, 0, 100);
    return static_cast<int32_t>(v * v * kUnitGain / 10000);
}

}  // namespace

void set_master_volume(int volume) {
    AudioSystem& a = audio();
    std::lock_guard<std::mutex> lock(a.mutex);
    catch_up(a);  // what is due up to now plays at the old volume
    a.mixer.master_gain = player_gain(volume);
}

void set_group_volume(SoundGroup group, int volume) {
    AudioSystem& a = audio();
    std::lock_guard<std::mutex> lock(a.mutex);
    catch_up(a);
    a.mixer.group_gain[group == SoundGroup::music ? kMusicGroup : kEffectsGroup] = player_gain(volume);
}

void close_audio() {
    AudioSystem& a = audio();
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        a.ticker_stop = true;
    }
    a.ticker_wake.notify_all();
    if (a.ticker.joinable()) a.ticker.join();
    if (a.opener.joinable()) a.opener.join();
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        log_device_report(a);
    }
    platform_backend().close_audio_device();
    release_music();
    release_sounds();
    std::lock_guard<std::mutex> lock(a.mutex);
    // the player's volumes outlast the sounds
    const int32_t master = a.mixer.master_gain;
    const int32_t music = a.mixer.group_gain[kMusicGroup], effects = a.mixer.group_gain[kEffectsGroup];
    a.mixer = Mixer{};
    a.mixer.master_gain = master;
    a.mixer.group_gain[kMusicGroup] = music;
    a.mixer.group_gain[kEffectsGroup] = effects;
    a.clock = ClockKind::stopped;
    a.ticker_stop = false;
}

void advance_audio_to_clock() {
    AudioSystem& a = audio();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (a.clock == ClockKind::virtual_clock) catch_up(a);
}

MixerAccess access_mixer() {
    AudioSystem& a = audio();
    std::unique_lock<std::mutex> lock(a.mutex);
    log_device_report(a);
    ensure_started(a);
    catch_up(a);
    return MixerAccess{std::move(lock), a.mixer};
}

bool audio_on_virtual_clock() {
    AudioSystem& a = audio();
    std::lock_guard<std::mutex> lock(a.mutex);
    ensure_started(a);
    return a.clock == ClockKind::virtual_clock;
}

void wait_for_sound_end(const std::function<int64_t(const Mixer&)>& remaining_frames) {
    const bool virtual_clock = audio_on_virtual_clock();
    for (;;) {
        int64_t left = 0;
        {
            MixerAccess access = access_mixer();
            left = remaining_frames(access.mixer);
        }
        if (left <= 0) return;
        if (PumpMessages() != 0) return;
        int64_t ms = (left * 1000 + kMixRate - 1) / kMixRate;
        if (!virtual_clock) ms = std::min<int64_t>(ms, 10);
        SleepMs(static_cast<int32_t>(std::min<int64_t>(ms, INT32_MAX)));
    }
}

bool start_audio_capture(const std::string& path) {
    AudioSystem& a = audio();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (a.capturing) wave_writer_close(a.capture);
    a.capturing = wave_writer_open(a.capture, path);
    return a.capturing;
}

bool finish_audio_capture() {
    AudioSystem& a = audio();
    std::lock_guard<std::mutex> lock(a.mutex);
    if (!a.capturing) return true;
    a.capturing = false;
    return wave_writer_close(a.capture);
}
