/*
 * Loads sound files whole through the data-file layer and words decoding failures for the log.
 * read_sound_file returns null for an empty or null path, a failed read, or a file over
 * kMaxSoundFileBytes. sound_decode_failure picks a message from the sniffed format, and MIDI is
 * treated as acceptable only when as_music is set.
 */
#include "platform/sound_files.h"

#include "platform/data_files.h"
#include "platform/midi_synth.h"
#include "platform/platform.h"
#include "platform/sound_decode.h"

std::shared_ptr<const std::vector<uint8_t>> read_sound_file(const char* path) {
    if (!path || !*path) return nullptr;
    // Read in one piece at the file's own size (through the data-file layer,
    // archives included).
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (!read_whole_data_file(path, *bytes)) return nullptr;
    // The size is checked only after the whole file has been read.
    if (bytes->size() > kMaxSoundFileBytes) {
        LogMessage(LogCategory::audio, "%s: not read: larger than a sound may be", path);
        return nullptr;
    }
    return bytes;
}

const char* sound_decode_failure(const uint8_t* bytes, size_t size, bool as_music) {
    switch (sniff_sound_format(bytes, size)) {
        case SoundFormat::ogg_vorbis:
            return "a damaged or unsupported Ogg Vorbis file, or one with no sound";
        case SoundFormat::wave:
            return "a damaged or unsupported WAVE file, or one with no sound";
        case SoundFormat::midi:
            // The event-count check is made only for music, because an effect never plays MIDI at
            // all.
            if (as_music && midi_least_duration_us(bytes, size) == kMidiTooManyEvents) {
                return "a MIDI file of more than 50,000 events, which is not played";
            }
            return as_music ? "a damaged MIDI file, or no General MIDI SoundFont is installed"
                            : "a MIDI file, which only plays as music";
        case SoundFormat::unknown:
            break;
    }
    return as_music ? "neither Ogg Vorbis, WAVE nor MIDI" : "neither Ogg Vorbis nor WAVE";
}
