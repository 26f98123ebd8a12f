/*
 * Wraps a SoundStream in a shared VoiceDecoder: opening gives null when sound_stream_open fails,
 * and reads go straight to sound_stream_read.
 */
#include "platform/voice_stream.h"

#include "platform/sound_decode.h"

struct VoiceDecoder {
    SoundStream stream;
};

std::shared_ptr<VoiceDecoder> open_voice_decoder(const std::shared_ptr<const std::vector<uint8_t>>& file) {
    auto decoder = std::make_shared<VoiceDecoder>();
    if (!sound_stream_open(decoder->stream, file)) return nullptr;
    return decoder;
}

int read_voice_decoder(VoiceDecoder& decoder, int16_t* out, int frames) {
    return sound_stream_read(decoder.stream, out, frames);
}
