// Sounds and music by handle. Sounds are registered by file and every play,
// stop and volume change is recorded; the audio output itself is not built yet,
// so nothing is heard and a sound played once is over at once.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sound_events.h"

namespace {

struct SoundSlot {
    std::string path;
    bool looping = false;
    int volume = 255;
};

std::vector<SoundSlot> sounds;  // handle = index + 1
std::vector<SoundEvent> events;
std::string music_path;
std::string file_sound_path;
bool music_looping = false;

SoundSlot* sound_of(int handle) {
    if (handle <= 0 || handle > static_cast<int>(sounds.size())) return nullptr;
    return &sounds[handle - 1];
}

bool data_file_exists(const char* path) {
    const int32_t file = OpenDataFile(path, 0);
    if (file == 0) return false;
    CloseDataFile(file);
    return true;
}

}  // namespace

std::vector<SoundEvent> take_sound_events() {
    std::vector<SoundEvent> taken;
    taken.swap(events);
    return taken;
}

std::string current_music_path() { return music_looping ? music_path : std::string(); }

int LoadSoundFile(const char* path, int, int) {
    if (!path || !data_file_exists(path)) return -1;
    sounds.push_back(SoundSlot{path, false, 255});
    return static_cast<int>(sounds.size());
}

int PlaySound(int handle, int mode, int) {
    SoundSlot* sound = sound_of(handle);
    if (!sound) return -1;
    sound->looping = (mode == 3);
    events.push_back({sound->path, sound->looping ? "loop" : "play", 0});
    return 0;
}

int StopSound(int handle) {
    SoundSlot* sound = sound_of(handle);
    if (!sound) return -1;
    sound->looping = false;
    events.push_back({sound->path, "stop", 0});
    return 0;
}

int IsSoundPlaying(int handle) {
    SoundSlot* sound = sound_of(handle);
    return sound && sound->looping ? 1 : 0;
}

int SetSoundVolume(int volume, int handle) {
    SoundSlot* sound = sound_of(handle);
    if (!sound) return -1;
    sound->volume = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
    events.push_back({sound->path, "volume", sound->volume});
    return 0;
}

int PlaySoundFile(const char* path, int mode) {
    if (!file_sound_path.empty()) events.push_back({file_sound_path, "stop", 0});
    file_sound_path.clear();
    if (!path || !data_file_exists(path)) return -1;
    file_sound_path = path;
    events.push_back({file_sound_path, mode == 3 ? "loop" : "play", 0});
    return 0;
}

int PlayMusicFile(const char* path, int mode) {
    StopMusic();
    if (!path || !data_file_exists(path)) return -1;
    music_path = path;
    music_looping = (mode == 3);
    return 0;
}

int SetMusicVolume(int) { return 0; }

int StopMusic() {
    music_path.clear();
    music_looping = false;
    return 0;
}

int IsMusicPlaying() { return music_looping ? 1 : 0; }
