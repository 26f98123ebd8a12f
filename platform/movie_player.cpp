#include "platform/movie_player.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/data_files.h"
#include "platform/draw_list.h"
#include "platform/mixer.h"
#include "platform/pcm_stream.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {

// After the movie's end the game waits at most this long for its queued sound.
constexpr int32_t kSoundDrainMs = 1000;
// Pictures decoded ahead of the sound take at most this much memory (one
// picture always fits).
constexpr size_t kMaxHeldPictureBytes = 64u << 20;

struct Playback {
    MovieDecoder decoder;
    int32_t start_ms = 0;
    bool virtual_clock = false;
    bool sound_open = false;
    std::vector<int16_t> pending;  // decoded sound not yet queued
    int64_t queued_total = 0;      // frames handed to the mixer
    int64_t shown = 0;             // pictures shown
    int64_t last_time_ms = 0;      // the last shown picture's time
    bool closed = false;           // the window was closed, or the player skipped the movie
};

// Answers the window's messages: false once the window is closed or the
// player skipped the movie (the windowed game only: Enter, Z, Space, a click,
// the pad's A button).
bool carry_on(Playback& play) {
    if (PumpMessages() != 0 || platform_state().movie_skip) {
        play.closed = true;
        return false;
    }
    return true;
}

int64_t elapsed_ms(const Playback& play) {
    return static_cast<int64_t>((static_cast<uint32_t>(GetTickMs()) - static_cast<uint32_t>(play.start_ms)) &
                                0x7FFFFFFFu);
}

// Sound decoded so far (queued or pending), in whole milliseconds.
int64_t sound_decoded_ms(const Playback& play) {
    const int64_t frames = play.queued_total + static_cast<int64_t>(play.pending.size() / 2);
    return frames * 1000 / kMixRate;
}

// Tops the mixer's queue up to kMovieSoundAheadFrames.
void queue_sound(Playback& play) {
    if (!play.sound_open) {
        play.pending.clear();
        return;
    }
    const size_t queued = pcm_stream_queued_frames();
    const size_t available = play.pending.size() / 2;
    if (queued >= kMovieSoundAheadFrames || available == 0) return;
    const size_t taken = pcm_stream_push(play.pending.data(), std::min(available, kMovieSoundAheadFrames - queued));
    play.pending.erase(play.pending.begin(), play.pending.begin() + static_cast<ptrdiff_t>(taken * 2));
    play.queued_total += static_cast<int64_t>(taken);
}

// Waits, queueing sound and answering window messages, until the movie's clock
// reaches time_ms. False when the window was closed meanwhile.
bool wait_until(Playback& play, int64_t time_ms) {
    for (;;) {
        queue_sound(play);
        const int64_t now = elapsed_ms(play);
        if (now >= time_ms) return true;
        if (!carry_on(play)) return false;
        // The virtual clock moves in steps the queued sound always covers.
        SleepMs(static_cast<int32_t>(std::min<int64_t>(time_ms - now, play.virtual_clock ? 100 : 5)));
    }
}

bool show_picture(Playback& play, const MoviePicture& picture) {
    if (!wait_until(play, picture.time_ms)) return false;
    PlatformState& p = platform_state();
    finish_drawing();
    place_movie_picture(p.back_buffer, picture);
    back_buffer_written();
    const int64_t number = play.shown++;
    play.last_time_ms = picture.time_ms;
    platform_backend().present_movie_picture(p, number);
    return carry_on(play);
}

void play(Playback& play) {
    // Pictures decoded ahead, waiting for the sound up to their time.
    std::deque<MoviePicture> held;
    size_t held_bytes = 0;
    MoviePicture next;
    for (;;) {
        const MovieStep step = movie_step(play.decoder, next, play.pending);
        if (step == MovieStep::end) break;
        if (step == MovieStep::picture) {
            held_bytes += next.rgb.size();
            held.push_back(std::move(next));
            next = MoviePicture{};
        }
        while (!held.empty() && (!play.decoder.has_sound || sound_decoded_ms(play) >= held.front().time_ms ||
                                 held_bytes > kMaxHeldPictureBytes)) {
            if (!show_picture(play, held.front())) return;
            held_bytes -= held.front().rgb.size();
            held.pop_front();
        }
    }
    for (; !held.empty(); held.pop_front()) {
        if (!show_picture(play, held.front())) return;
    }
    if (play.shown == 0) return;
    const int64_t end_ms =
        std::max(play.last_time_ms + play.decoder.picture_ms, play.decoder.has_sound ? sound_decoded_ms(play) : 0);
    if (!wait_until(play, end_ms)) return;
    if (play.virtual_clock || !play.sound_open) return;
    // The device runs a little behind the clock: let the queued sound finish.
    const int32_t drain_start = GetTickMs();
    while (pcm_stream_queued_frames() > 0 &&
           ((static_cast<uint32_t>(GetTickMs()) - static_cast<uint32_t>(drain_start)) & 0x7FFFFFFFu) <
               static_cast<uint32_t>(kSoundDrainMs)) {
        if (!carry_on(play)) return;
        SleepMs(5);
    }
}

}  // namespace

void place_movie_picture(Surface565& surface, const MoviePicture& picture) {
    fill_surface(surface, 0);
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() < static_cast<size_t>(picture.width) * picture.height * 3) {
        return;
    }
    const int left = (surface.width - picture.width) / 2;
    const int top = (surface.height - picture.height) / 2;
    const int x_from = std::max(0, left), x_to = std::min(surface.width, left + picture.width);
    const int y_from = std::max(0, top), y_to = std::min(surface.height, top + picture.height);
    for (int y = y_from; y < y_to; ++y) {
        const uint8_t* src = picture.rgb.data() + (static_cast<size_t>(y - top) * picture.width + (x_from - left)) * 3;
        uint16_t* dst = surface.pixels.data() + static_cast<size_t>(y) * surface.width;
        for (int x = x_from; x < x_to; ++x, src += 3) dst[x] = pack_565(src[0], src[1], src[2]);
    }
}

int PlayMovie(const char* path, int, int) {
    PlatformState& p = platform_state();
    if (!p.initialised || !path) return -1;
    std::vector<uint8_t> bytes;
    if (!read_whole_data_file(path, bytes)) return -1;
    Playback playback;
    if (!movie_open(playback.decoder, std::move(bytes))) {
        LogMessage(LogCategory::video, "%s: cannot play: not an MPEG movie whose pictures decode", path);
        return -1;
    }
    playback.virtual_clock = platform_backend().on_virtual_clock();
    if (playback.decoder.has_sound) playback.sound_open = pcm_stream_open(kMixRate);
    playback.start_ms = GetTickMs();
    p.movie_playing = true;
    p.movie_skip = false;
    play(playback);
    p.movie_playing = false;
    if (p.movie_skip) LogMessage(LogCategory::video, "%s: skipped by the player", path);
    p.movie_skip = false;
    if (playback.sound_open) pcm_stream_close();
    movie_close(playback.decoder);
    if (playback.shown == 0) LogMessage(LogCategory::video, "%s: no picture of the movie could be shown", path);
    return playback.shown > 0 ? 0 : -1;
}
