// The music slot: one track at a time, decoded while it plays. Ogg Vorbis and
// WAVE files are decoded a piece at a time as the mixer pulls them; MIDI files
// are rendered by the synthesiser (midi_synth.h). The track is read into memory
// when it starts, so pulling it never touches the disk.
#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "platform/audio_system.h"
#include "platform/midi_synth.h"
#include "platform/music_state.h"
#include "platform/platform.h"
#include "platform/sound_decode.h"
#include "platform/sound_events.h"
#include "platform/sound_files.h"

namespace {

// Runs on whichever thread mixes, under the audio lock.
int pull_music(void* context, int16_t* out, int frames) {
    auto* track = static_cast<MusicTrack*>(context);
    if (track->midi) return midi_render(track->midi, out, frames);
    int made = 0;
    bool just_rewound = false;
    while (made < frames) {
        const int got = sound_stream_read(track->stream, out + static_cast<size_t>(made) * kMixChannels, frames - made);
        made += got;
        if (made == frames || !track->looping) break;
        // A track that gives nothing right after a rewind holds no sound: it ends.
        if (got == 0 && just_rewound) break;
        if (!sound_stream_rewind(track->stream)) break;
        just_rewound = true;
    }
    return made;
}

bool attached(const Mixer& mixer) {
    const std::unique_ptr<MusicTrack>& current = music_state().current;
    return current && mixer.stream.context == current.get() && mixer.stream.pull == pull_music;
}

void free_track(std::unique_ptr<MusicTrack> track) {
    if (track && track->midi) midi_close(track->midi);
}

}  // namespace

MusicState& music_state() {
    static MusicState state;
    return state;
}

std::string current_music_path() { return IsMusicPlaying() ? music_state().current->path : std::string(); }

void release_music() {
    StopMusic();
    release_midi_synth();
}

int PlayMusicFile(const char* path, PlayMode mode) {
    StopMusic();
    std::unique_ptr<MusicTrack> track;
    try {
        const auto bytes = read_sound_file(path);
        if (!bytes) return -1;
        track = std::make_unique<MusicTrack>();
        track->path = path;
        track->looping = (mode == PlayMode::loop);
        if (sniff_sound_format(bytes->data(), bytes->size()) == SoundFormat::midi) {
            track->midi = midi_open(bytes->data(), bytes->size(), track->looping);
        }
        if (!track->midi && !sound_stream_open(track->stream, bytes)) {
            LogMessage(LogCategory::audio, "%s: cannot play as music: %s", path,
                       sound_decode_failure(bytes->data(), bytes->size(), true));
            return -1;
        }
    } catch (const std::bad_alloc&) {
        if (track && track->midi) midi_close(track->midi);
        LogMessage(LogCategory::audio, "%s: cannot play as music: out of memory", path ? path : "");
        return -1;
    }
    {
        MixerAccess access = access_mixer();
        MusicState& music = music_state();
        music.current = std::move(track);
        access.mixer.stream = PulledStream{pull_music, music.current.get(), true, 255};
    }
    if (mode == PlayMode::wait) {
        wait_for_sound_end(
            [](const Mixer& mixer) -> int64_t { return attached(mixer) && mixer.stream.playing ? kMixRate / 100 : 0; });
    }
    return 0;
}

int SetMusicVolume(int volume) {
    MixerAccess access = access_mixer();
    if (!attached(access.mixer)) return -1;
    access.mixer.stream.volume = std::clamp(volume, 0, 255);
    return 0;
}

int StopMusic() {
    std::unique_ptr<MusicTrack> old;
    {
        MixerAccess access = access_mixer();
        if (attached(access.mixer)) access.mixer.stream = PulledStream{};
        old = std::move(music_state().current);
    }
    // Freed outside the lock: the mixer no longer knows it.
    free_track(std::move(old));
    return 0;
}

int IsMusicPlaying() {
    MixerAccess access = access_mixer();
    return attached(access.mixer) && access.mixer.stream.playing ? 1 : 0;
}
