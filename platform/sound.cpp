// Sounds by handle and the one-slot sound player. A sound is decoded whole
// when it is loaded, or, when it is a long Ogg Vorbis sound (music), kept
// compressed and decoded by each voice while it plays, with the same frames;
// it gets its own playback buffers (voices of the mixer), used in turn, so the
// same sound can sound several times at once. Every play,
// stop and volume change is recorded for the headless runner's state log.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/audio_system.h"
#include "platform/platform.h"
#include "platform/sound_decode.h"
#include "platform/sound_events.h"
#include "platform/sound_files.h"
#include "platform/sound_store.h"

namespace {

// The number of voices per sound; load_sound_file clamps its request to 1..kMaxBuffers.
constexpr int kMaxBuffers = 8;
// Bounds on what loaded sounds may hold.
constexpr int kMaxSounds = 4096;
// Checked against loaded_bytes, which sums the compressed file size of streamed sounds and the
// decoded PCM size of the others.
constexpr uint64_t kMaxLoadedBytes = 768ull * 1024 * 1024;

// Handles are 1-based indexes into store.sounds, so 0 and negative handles are rejected. A handle
// stays valid until release_sounds clears the list.
LoadedSound* sound_of(int handle) {
    std::vector<LoadedSound>& sounds = sound_store().sounds;
    if (handle <= 0 || handle > static_cast<int>(sounds.size())) return nullptr;
    return &sounds[handle - 1];
}

// Used only by the one-slot file player, which always decodes the whole sound and never streams
// it.
std::shared_ptr<const Pcm> load_pcm(const char* path) {
    const auto bytes = read_sound_file(path);
    if (!bytes) return nullptr;
    auto pcm = std::make_shared<Pcm>();
    if (!decode_sound(bytes, *pcm)) {
        LogMessage(LogCategory::audio, "%s: cannot decode: %s", path,
                   sound_decode_failure(bytes->data(), bytes->size(), false));
        return nullptr;
    }
    return pcm;
}

uint64_t pcm_bytes(const Pcm& pcm) { return pcm.samples.size() * sizeof(int16_t); }

// Starts the sound's next buffer; loop repeats it, wait returns at its end.
void play_next_voice(LoadedSound& sound, PlayMode mode) {
    if (sound.voices.empty()) return;
    const int voice = sound.voices[sound.next_voice];
    // Voices are used in rotation. With three voices, plays go to voice 0, 1, 2, then 0 again,
    // restarting whatever that voice held.
    sound.next_voice = (sound.next_voice + 1) % sound.voices.size();
    {
        // The mixer access ends with this block, before wait_for_sound_end, so the wait does not
        // hold it.
        MixerAccess access = access_mixer();
        if (sound.encoded) {
            mixer_start_encoded_voice(access.mixer, voice, sound.encoded, sound.encoded_frames, mode == PlayMode::loop);
        } else {
            mixer_start_voice(access.mixer, voice, sound.pcm, mode == PlayMode::loop);
        }
        // The sound's stored volume and group are applied to each start, so changes made while the
        // sound was idle still take effect.
        access.mixer.voices[voice].volume = sound.volume;
        access.mixer.voices[voice].group = sound.group;
    }
    if (mode == PlayMode::wait) {
        wait_for_sound_end([voice](const Mixer& mixer) {
            // A negative remaining count is reported as 0.
            const int64_t left = mixer_voice_remaining(mixer, voice);
            return left < 0 ? 0 : left;
        });
    }
}

// The caller must already hold the mixer access, as every caller here does.
void release_voices(Mixer& mixer, LoadedSound& sound) {
    for (int voice : sound.voices) mixer_release_voice(mixer, voice);
    sound.voices.clear();
}

}  // namespace

SoundStore& sound_store() {
    static SoundStore store;
    return store;
}

std::vector<SoundEvent> take_sound_events() {
    std::vector<SoundEvent> taken;
    taken.swap(sound_store().events);
    return taken;
}

// The sounds go; the events not yet taken stay for the state log.
void release_sounds() {
    SoundStore& store = sound_store();
    {
        MixerAccess access = access_mixer();
        for (LoadedSound& sound : store.sounds) release_voices(access.mixer, sound);
        release_voices(access.mixer, store.file_sound);
    }
    store.sounds.clear();
    store.file_sound = LoadedSound{};
    // The byte budget starts from zero again, since every sound counted in it is gone.
    store.loaded_bytes = 0;
}

// Declared ahead so that LoadSoundFile can wrap it in the bad_alloc handler.
static SoundHandle load_sound_file(const char* path, int buffers);

// An allocation that fails while the file is read or decoded fails the one
// sound; the game goes on.
SoundHandle LoadSoundFile(const char* path, int buffers, int) {
    try {
        return load_sound_file(path, buffers);
    } catch (const std::bad_alloc&) {
        LogMessage(LogCategory::audio, "%s: cannot load: out of memory", path ? path : "");
        return SoundHandle::none;
    }
}

static SoundHandle load_sound_file(const char* path, int buffers) {
    SoundStore& store = sound_store();
    // The count limit is checked before the file is read, so a load over the limit costs nothing.
    if (!path || static_cast<int>(store.sounds.size()) >= kMaxSounds) return SoundHandle::none;
    LoadedSound sound;
    uint64_t bytes = 0;
    const auto file = read_sound_file(path);
    if (!file) return SoundHandle::none;
    // A streamed sound keeps its compressed bytes, and only their size counts toward the budget.
    if (probe_streamed_sound(file, sound.encoded_frames)) {
        sound.encoded = file;
        bytes = file->size();
    } else {
        auto pcm = std::make_shared<Pcm>();
        if (!decode_sound(file, *pcm)) {
            LogMessage(LogCategory::audio, "%s: cannot decode: %s", path,
                       sound_decode_failure(file->data(), file->size(), false));
            return SoundHandle::none;
        }
        bytes = pcm_bytes(*pcm);
        sound.pcm = std::move(pcm);
    }
    // The budget is checked after decoding, so a sound that would overflow it is decoded and then
    // dropped.
    if (store.loaded_bytes + bytes > kMaxLoadedBytes) {
        LogMessage(LogCategory::audio, "%s: not loaded: loaded sounds would exceed %llu bytes", path,
                   static_cast<unsigned long long>(kMaxLoadedBytes));
        return SoundHandle::none;
    }
    sound.path = path;
    {
        MixerAccess access = access_mixer();
        // The voice count is clamped. For example, buffers 0 gives one voice and 20 gives
        // kMaxBuffers.
        for (int i = 0; i < std::clamp(buffers, 1, kMaxBuffers); ++i) {
            sound.voices.push_back(mixer_claim_voice(access.mixer));
        }
    }
    store.loaded_bytes += bytes;
    store.sounds.push_back(std::move(sound));
    // The new sound's index plus one, matching sound_of.
    return SoundHandle{static_cast<int32_t>(store.sounds.size())};
}

int PlaySound(SoundHandle handle, PlayMode mode, int) {
    LoadedSound* sound = sound_of(handle_number(handle));
    if (!sound) return -1;
    // The event is recorded before the voice starts, so a wait play is logged before it blocks.
    sound_store().events.push_back({sound->path, mode == PlayMode::loop ? "loop" : "play", 0});
    play_next_voice(*sound, mode);
    return 0;
}

int StopSound(SoundHandle handle) {
    LoadedSound* sound = sound_of(handle_number(handle));
    if (!sound) return -1;
    sound_store().events.push_back({sound->path, "stop", 0});
    MixerAccess access = access_mixer();
    // Only the playing flag is cleared; the voices stay claimed for the next play.
    for (int voice : sound->voices) access.mixer.voices[voice].playing = false;
    return 0;
}

int IsSoundPlaying(SoundHandle handle) {
    LoadedSound* sound = sound_of(handle_number(handle));
    if (!sound) return 0;
    MixerAccess access = access_mixer();
    for (int voice : sound->voices) {
        if (access.mixer.voices[voice].playing) return 1;
    }
    return 0;
}

int SetSoundVolume(int volume, SoundHandle handle) {
    LoadedSound* sound = sound_of(handle_number(handle));
    if (!sound) return -1;
    // Stored clamped to 0..255, so later plays pick up the same value.
    sound->volume = std::clamp(volume, 0, 255);
    sound_store().events.push_back({sound->path, "volume", sound->volume});
    MixerAccess access = access_mixer();
    for (int voice : sound->voices) access.mixer.voices[voice].volume = sound->volume;
    return 0;
}

int SetSoundGroup(SoundHandle handle, SoundGroup group) {
    LoadedSound* sound = sound_of(handle_number(handle));
    if (!sound) return -1;
    // Any group other than music is mixed as effects.
    sound->group = group == SoundGroup::music ? kMusicGroup : kEffectsGroup;
    MixerAccess access = access_mixer();
    for (int voice : sound->voices) access.mixer.voices[voice].group = sound->group;
    return 0;
}

int PlaySoundFile(const char* path, PlayMode mode) {
    SoundStore& store = sound_store();
    LoadedSound& file_sound = store.file_sound;
    // An earlier file sound is logged as stopped and its voice is given back before anything new
    // is loaded.
    if (!file_sound.path.empty()) {
        store.events.push_back({file_sound.path, "stop", 0});
        MixerAccess access = access_mixer();
        release_voices(access.mixer, file_sound);
    }
    // The slot is cleared before loading, so a failed load leaves no file sound behind.
    file_sound = LoadedSound{};
    std::shared_ptr<const Pcm> pcm = path ? load_pcm(path) : nullptr;
    if (!pcm) return -1;
    file_sound.path = path;
    file_sound.pcm = std::move(pcm);
    {
        MixerAccess access = access_mixer();
        file_sound.voices.push_back(mixer_claim_voice(access.mixer));
    }
    store.events.push_back({file_sound.path, mode == PlayMode::loop ? "loop" : "play", 0});
    // Remembered so that IsSoundFilePlaying can tell a looping sound from one that ends.
    store.file_sound_loops = mode == PlayMode::loop;
    play_next_voice(file_sound, mode);
    return 0;
}

int IsSoundFilePlaying() {
    SoundStore& store = sound_store();
    // A looping file sound is always reported as not playing, as is an empty slot.
    if (store.file_sound.path.empty() || store.file_sound_loops) return 0;
    MixerAccess access = access_mixer();
    for (int voice : store.file_sound.voices) {
        if (access.mixer.voices[voice].playing) return 1;
    }
    return 0;
}
