// Decoding of sound files held in memory: Ogg Vorbis (libvorbisfile, read
// through callbacks over the bytes, so files from packed archives decode the
// same way) and RIFF WAVE (integer PCM of 8, 16, 24 or 32 bits and 32-bit float,
// any channel count, any rate from 1000 to 384000 Hz). Either comes out as
// mixer frames: 44100 Hz stereo 16-bit (mono is copied to both sides, extra
// channels are dropped, other rates are resampled, see resample.h).
//
// Files may be short, corrupt or hostile: every size is checked before it is
// used, decoding stops at the first thing it cannot read, and lengths are bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mixer.h"
#include "platform/resample.h"

enum class SoundFormat { unknown, ogg_vorbis, wave, midi };

// The format by the file's first bytes ("OggS", "RIFF"...."WAVE", "MThd").
SoundFormat sniff_sound_format(const uint8_t* bytes, size_t size);

// The longest sound decoded whole: 10 minutes (about 101 MiB of frames).
constexpr int64_t kMaxSoundFrames = int64_t{kMixRate} * 60 * 10;

// The largest sound file read into memory.
constexpr size_t kMaxSoundFileBytes = 192u * 1024 * 1024;

struct VorbisSource;  // libvorbisfile's decoder over the file's bytes
struct VorbisSourceDeleter {
    void operator()(VorbisSource* source) const;
};

// Where a WAVE file keeps its samples.
struct WaveLayout {
    int channels = 0;
    int rate = 0;
    int bits = 0;            // 8, 16, 24 or 32
    bool is_float = false;   // 32-bit IEEE float
    size_t data_offset = 0;  // first sample byte
    int64_t frames = 0;      // whole frames present in the file
};

// Parses a WAVE file's chunks; false unless it is a WAVE of a supported kind.
bool parse_wave(const uint8_t* bytes, size_t size, WaveLayout& out);

// An Ogg Vorbis or WAVE file being decoded a piece at a time.
struct SoundStream {
    SoundFormat format = SoundFormat::unknown;
    std::shared_ptr<const std::vector<uint8_t>> file;
    WaveLayout wave;
    int64_t wave_next = 0;  // next WAVE frame to read
    std::unique_ptr<VorbisSource, VorbisSourceDeleter> vorbis;
    Resampler resampler;
    bool source_ended = false;
    std::vector<int16_t> scratch;
};

// Opens the file for decoding; false when it is not an Ogg Vorbis or WAVE file
// that can be decoded (nothing is kept then).
bool sound_stream_open(SoundStream& stream, std::shared_ptr<const std::vector<uint8_t>> file);

// Writes up to `frames` mixer frames into out; fewer only at the end of the sound.
int sound_stream_read(SoundStream& stream, int16_t* out, int frames);

// Goes back to the start; false when that fails (the stream then stays ended).
bool sound_stream_rewind(SoundStream& stream);

// Sounds at least this long (in mixer frames: 10 s) are kept compressed in
// memory and decoded while they play (see voice_stream.h).
constexpr int64_t kStreamedSoundFrames = int64_t{kMixRate} * 10;

// True when the file is an Ogg Vorbis sound of at least kStreamedSoundFrames
// and at most max_frames that decodes (its first frames come out); `frames`
// is then its length in mixer frames, as its header tells it. Shorter sounds,
// other formats and files that do not decode give false.
bool probe_streamed_sound(const std::shared_ptr<const std::vector<uint8_t>>& file, int64_t& frames,
                          int64_t max_frames = kMaxSoundFrames);

// Decodes a whole file into mixer frames. False (out untouched) when it cannot
// be decoded, holds no sound at all, or is longer than max_frames.
bool decode_sound(std::shared_ptr<const std::vector<uint8_t>> file, Pcm& out, int64_t max_frames = kMaxSoundFrames);
