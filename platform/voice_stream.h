// The decoder of a mixer voice that plays a sound kept compressed: the file's
// frames from the start, exactly as decode_sound gives them whole.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct VoiceDecoder;

// Null when the file does not decode.
std::shared_ptr<VoiceDecoder> open_voice_decoder(const std::shared_ptr<const std::vector<uint8_t>>& file);

// Writes up to `frames` mixer frames into out; fewer only at the end of the sound.
int read_voice_decoder(VoiceDecoder& decoder, int16_t* out, int frames);
