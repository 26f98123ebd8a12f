/*
 * Decides whether a named game asset can be loaded the way the game loads it, and remembers the
 * answer per kind and path. check reads the whole file through the data-file layer, where a failed
 * read means missing. Otherwise decode runs the decoder for that kind and gives ok or undecodable.
 * describe turns a status other than ok into a message naming the asset.
 */
#include "tools/lint/asset_check.h"

#include <memory>
#include <vector>

#include "platform/compositor.h"
#include "platform/data_files.h"
#include "platform/image_codec.h"
#include "platform/midi_synth.h"
#include "platform/movie_decode.h"
#include "platform/sound_decode.h"
#include "tools/lint/findings.h"

namespace {

// bytes is taken by value so the sound, music and movie cases can move it into the decoder without
// a copy.
AssetStatus decode(AssetKind kind, std::vector<uint8_t> bytes) {
    switch (kind) {
        case AssetKind::picture: {
            Picture picture;
            return decode_picture(bytes.data(), bytes.size(), -1, picture) ? AssetStatus::ok : AssetStatus::undecodable;
        }
        case AssetKind::sound: {
            // A sound is decoded whole, as the game does when it loads one.
            if (bytes.size() > kMaxSoundFileBytes) return AssetStatus::undecodable;
            Pcm pcm;
            return decode_sound(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), pcm)
                       ? AssetStatus::ok
                       : AssetStatus::undecodable;
        }
        case AssetKind::music: {
            // MIDI goes to the synthesiser only when it is well formed; anything
            // else is streamed as a sound.
            if (sniff_sound_format(bytes.data(), bytes.size()) == SoundFormat::midi) {
                return midi_file_well_formed(bytes.data(), bytes.size()) ? AssetStatus::ok : AssetStatus::undecodable;
            }
            if (bytes.size() > kMaxSoundFileBytes) return AssetStatus::undecodable;
            SoundStream stream;
            // Only opening the stream is tested here, not decoding it to the end.
            return sound_stream_open(stream, std::make_shared<const std::vector<uint8_t>>(std::move(bytes)))
                       ? AssetStatus::ok
                       : AssetStatus::undecodable;
        }
        case AssetKind::movie: {
            MovieDecoder decoder;
            return movie_open(decoder, std::move(bytes)) ? AssetStatus::ok : AssetStatus::undecodable;
        }
    }
    // Reached only for a kind value outside the four enumerators.
    return AssetStatus::undecodable;
}

const char* noun(AssetKind kind) {
    switch (kind) {
        case AssetKind::picture:
            return "picture";
        case AssetKind::sound:
            return "sound";
        case AssetKind::music:
            return "music";
        case AssetKind::movie:
            return "movie";
    }
    return "file";
}

const char* what_it_must_be(AssetKind kind) {
    switch (kind) {
        case AssetKind::picture:
            return "not a PNG, JPEG or BMP picture the game reads";
        case AssetKind::sound:
            return "not an Ogg Vorbis or WAVE sound the game decodes";
        case AssetKind::music:
            return "neither a MIDI file the synthesiser reads nor an Ogg Vorbis or WAVE sound";
        case AssetKind::movie:
            return "not an MPEG movie the game plays";
    }
    return "";
}

}  // namespace

AssetStatus AssetChecker::check(AssetKind kind, const std::string& game_path) {
    // The kind is part of the key, so one path checked as a picture and as a sound is cached
    // twice, once per kind.
    const auto key = std::make_pair(static_cast<int>(kind), game_path);
    const auto found = known_.find(key);
    if (found != known_.end()) return found->second;
    std::vector<uint8_t> bytes;
    const AssetStatus status =
        read_whole_data_file(game_path.c_str(), bytes) ? decode(kind, std::move(bytes)) : AssetStatus::missing;
    // Failures are cached too, so a missing or broken file is read at most once per kind.
    known_[key] = status;
    return status;
}

std::string AssetChecker::describe(AssetKind kind, const std::string& game_path, AssetStatus status) {
    const std::string name = std::string(noun(kind)) + " \"" + shown(game_path) + "\"";
    if (status == AssetStatus::missing) return name + " is missing";
    return name + " cannot be decoded: " + what_it_must_be(kind);
}
