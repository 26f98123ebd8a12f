#include "platform/sound_files.h"

#include "platform/platform.h"
#include "platform/sound_decode.h"

std::shared_ptr<const std::vector<uint8_t>> read_sound_file(const char* path) {
    if (!path || !*path) return nullptr;
    const int32_t file = OpenDataFile(path, 0);
    if (file == 0) return nullptr;
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    constexpr int kChunk = 1 << 20;
    bool ok = true;
    for (;;) {
        const size_t at = bytes->size();
        if (at >= kMaxSoundFileBytes + 1) {
            ok = false;  // larger than any sound we accept
            break;
        }
        bytes->resize(at + kChunk);
        const int got = ReadDataFile(bytes->data() + at, kChunk, file);
        if (got < 0) {
            ok = false;
            break;
        }
        bytes->resize(at + static_cast<size_t>(got));
        if (got == 0) break;
    }
    CloseDataFile(file);
    if (!ok || bytes->size() > kMaxSoundFileBytes) {
        LogMessage(LogCategory::audio, "%s: not read: %s", path,
                   bytes->size() > kMaxSoundFileBytes ? "larger than a sound may be" : "the file could not be read");
        return nullptr;
    }
    bytes->shrink_to_fit();
    return bytes;
}

const char* sound_decode_failure(const uint8_t* bytes, size_t size, bool as_music) {
    switch (sniff_sound_format(bytes, size)) {
    case SoundFormat::ogg_vorbis: return "a damaged or unsupported Ogg Vorbis file, or one with no sound";
    case SoundFormat::wave: return "a damaged or unsupported WAVE file, or one with no sound";
    case SoundFormat::midi:
        return as_music ? "a damaged MIDI file, or no General MIDI SoundFont is installed"
                        : "a MIDI file, which only plays as music";
    case SoundFormat::unknown: break;
    }
    return as_music ? "neither Ogg Vorbis, WAVE nor MIDI" : "neither Ogg Vorbis nor WAVE";
}
