/*
 * Decodes Ogg Vorbis and WAVE files held in a shared byte vector into 16-bit stereo mixer frames,
 * one piece at a time. sound_stream_open sniffs the format, then either parses the WAVE chunks or
 * opens libvorbisfile over in-memory read, seek and tell callbacks, and starts the resampler at
 * the source rate. sound_stream_read takes frames from the resampler and, whenever it falls short,
 * calls decode_more to feed one more piece, until the source is marked ended. decode_sound repeats
 * reads to fill a whole Pcm, while probe_streamed_sound only opens, checks the header length and
 * reads one first block.
 */
#include "platform/sound_decode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// libvorbisfile's decoder with the file it reads. Kept on the heap: the decoder
// holds pointers into itself and must not move.
struct VorbisSource {
    // Shared with the SoundStream, so the bytes stay alive for as long as the decoder reads them.
    std::shared_ptr<const std::vector<uint8_t>> file;
    // Read offset used by the callbacks; vorbis_seek keeps it within 0..file size.
    size_t position = 0;
    OggVorbis_File vf{};
    // Set only once ov_open_callbacks has succeeded, so the deleter calls ov_clear only on an
    // initialised decoder.
    bool opened = false;
    int channels = 0;
    int rate = 0;
    // Count of OV_HOLE results since opening or the last rewind.
    int holes = 0;
};

// Runs on every failure path of open_vorbis through the unique_ptr, as well as when a stream is
// destroyed.
void VorbisSourceDeleter::operator()(VorbisSource* source) const {
    if (!source) return;
    if (source->opened) ov_clear(&source->vf);
    delete source;
}

namespace {

// Frames decoded per step.
constexpr int kStepFrames = 4096;
// Gaps in an Ogg stream tolerated before decoding gives up.
constexpr int kMaxHoles = 256;
// Caps the channel count in parse_wave; each frame's block is bits/8 times this, at most 4 × 64
// bytes.
constexpr int kMaxWaveChannels = 64;

uint32_t le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
// The top byte is widened to uint32_t before the shift, because shifting an int holding 128 or
// more by 24 would overflow.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// ---------------------------------------------------------------- Ogg Vorbis

size_t vorbis_read(void* buffer, size_t size, size_t count, void* data) {
    // Copies whole items only, min(count, available / size): with size 1, count 4096 and 100 bytes
    // left, it returns 100. At the end it returns 0, which libvorbisfile reads as end of file.
    auto* source = static_cast<VorbisSource*>(data);
    if (size == 0 || count == 0 || !source->file) return 0;
    const size_t available = source->file->size() - source->position;
    const size_t items = std::min(count, available / size);
    std::memcpy(buffer, source->file->data() + source->position, items * size);
    source->position += items * size;
    return items;
}

// Moves relative to the start, the current position or the end; a target before 0 or past the end
// gives -1, while exactly the end is allowed.
int vorbis_seek(void* data, ogg_int64_t offset, int whence) {
    auto* source = static_cast<VorbisSource*>(data);
    const int64_t size = static_cast<int64_t>(source->file->size());
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<int64_t>(source->position);
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return -1;
    // Overflow is checked before the addition; a negative offset added to a base of zero or more
    // cannot overflow.
    if ((offset > 0 && base > INT64_MAX - offset)) return -1;
    const int64_t target = base + offset;
    if (target < 0 || target > size) return -1;
    source->position = static_cast<size_t>(target);
    return 0;
}

long vorbis_tell(void* data) { return static_cast<long>(static_cast<VorbisSource*>(data)->position); }

// On any failure, `source` is freed when the function returns (and its decoder is cleared if it
// was opened); stream.vorbis is then left untouched. No close callback is given, because the bytes
// belong to the shared_ptr.
bool open_vorbis(SoundStream& stream) {
    std::unique_ptr<VorbisSource, VorbisSourceDeleter> source(new VorbisSource);
    source->file = stream.file;
    const ov_callbacks callbacks = {vorbis_read, vorbis_seek, nullptr, vorbis_tell};
    if (ov_open_callbacks(source.get(), &source->vf, nullptr, 0, callbacks) != 0) return false;
    source->opened = true;
    // Link -1 asks for the current link's info; its rate must lie within
    // kMinSourceRate..kMaxSourceRate.
    const vorbis_info* info = ov_info(&source->vf, -1);
    if (!info || info->channels < 1 || info->rate < kMinSourceRate || info->rate > kMaxSourceRate) {
        return false;
    }
    source->channels = info->channels;
    source->rate = static_cast<int>(info->rate);
    // Start exactly as a rewind does: for some damaged files libvorbisfile
    // decodes nothing straight after opening but the whole sound after a
    // seek to the start, and a sound must read the same both ways.
    ov_raw_seek(&source->vf, 0);
    // The resampler is started at the source rate before the stream takes ownership.
    resampler_start(stream.resampler, source->rate);
    stream.vorbis = std::move(source);
    return true;
}

// Decodes one piece into the resampler, or marks the stream ended.
void decode_vorbis(SoundStream& stream) {
    // Each call feeds at most one ov_read result. The 64 KiB buffer is reused across calls on the
    // same thread.
    VorbisSource& source = *stream.vorbis;
    static thread_local std::vector<char> buffer(65536);
    for (;;) {
        int link = 0;
        // The arguments ask for little-endian (0), 16-bit (2) and signed (1) samples.
        const long got = ov_read(&source.vf, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &link);
        // Holes are skipped until 256 have been counted for the stream; the next one falls through
        // to the break below and ends decoding.
        if (got == OV_HOLE && ++source.holes <= kMaxHoles) continue;
        if (got <= 0) break;
        // A chained file whose later part changes its layout ends where it changes.
        const vorbis_info* info = ov_info(&source.vf, link);
        if (!info || info->channels != source.channels || info->rate != source.rate) break;
        const int channels = source.channels;
        // Bytes are turned into frames: 4096 bytes of stereo 16-bit give 4096 / 4 = 1024 frames.
        const size_t frames = static_cast<size_t>(got) / (2 * static_cast<size_t>(channels));
        const auto* samples = reinterpret_cast<const int16_t*>(buffer.data());
        stream.scratch.resize(frames * kMixChannels);
        // Vorbis orders three or more channels left, centre, right...
        const int right = channels == 1 ? 0 : (channels == 2 ? 1 : 2);
        for (size_t f = 0; f < frames; ++f) {
            stream.scratch[f * 2] = samples[f * channels];
            stream.scratch[f * 2 + 1] = samples[f * channels + right];
        }
        resampler_feed(stream.resampler, stream.scratch.data(), frames);
        return;
    }
    // Reached only through a break: end of data, a read error, too many holes, or a change of
    // layout.
    stream.source_ended = true;
}

// ---------------------------------------------------------------- WAVE

int16_t wave_sample(const WaveLayout& w, const uint8_t* p) {
    // Float samples are clamped to -1..1 and scaled: 0.5 gives lround(16383.5) = 16384. NaN, the
    // only value for which f == f is false, gives 0.
    if (w.is_float) {
        float f;
        std::memcpy(&f, p, 4);  // WAVE is little-endian, as is every machine we build for
        if (!(f == f)) return 0;
        f = std::clamp(f, -1.0f, 1.0f);
        return static_cast<int16_t>(std::lround(f * 32767.0f));
    }
    switch (w.bits) {
        case 8:
            // 8-bit WAVE is unsigned around 128: a byte of 255 gives 127 × 256 = 32512, and 0
            // gives -32768.
            return static_cast<int16_t>((p[0] - 128) * 256);
        case 16:
            return static_cast<int16_t>(le16(p));
        case 24:
            // 24- and 32-bit samples keep only their two high bytes (at p+1 and p+2); the low
            // bytes are dropped.
            return static_cast<int16_t>(le16(p + 1));
        default:
            return static_cast<int16_t>(le16(p + 2));
    }
}

// Walks the data `block` bytes per frame and reads only the first two channels; any extra channels
// are stepped over. parse_wave derived w.frames from the data size clipped to the file, so `p`
// stays inside the bytes.
void decode_wave(SoundStream& stream) {
    const WaveLayout& w = stream.wave;
    if (stream.wave_next >= w.frames) {
        stream.source_ended = true;
        return;
    }
    // Takes at most one step: 10000 frames decode as 4096, 4096, 1808, and the next call then
    // marks the end.
    const size_t frames = static_cast<size_t>(std::min<int64_t>(kStepFrames, w.frames - stream.wave_next));
    const size_t sample_bytes = static_cast<size_t>(w.bits / 8);
    const size_t block = sample_bytes * static_cast<size_t>(w.channels);
    const uint8_t* p = stream.file->data() + w.data_offset + static_cast<size_t>(stream.wave_next) * block;
    stream.scratch.resize(frames * kMixChannels);
    for (size_t f = 0; f < frames; ++f, p += block) {
        const int16_t left = wave_sample(w, p);
        stream.scratch[f * 2] = left;
        stream.scratch[f * 2 + 1] = w.channels == 1 ? left : wave_sample(w, p + sample_bytes);
    }
    stream.wave_next += static_cast<int64_t>(frames);
    resampler_feed(stream.resampler, stream.scratch.data(), frames);
}

// MIDI, unknown formats and an Ogg stream without a decoder end at once.
void decode_more(SoundStream& stream) {
    if (stream.format == SoundFormat::wave) {
        decode_wave(stream);
    } else if (stream.format == SoundFormat::ogg_vorbis && stream.vorbis) {
        decode_vorbis(stream);
    } else {
        stream.source_ended = true;
    }
}

// The length in mixer frames when the file tells it, else -1.
int64_t length_hint(const SoundStream& stream) {
    // Returns ceil(frames × kMixRate / rate): 1000 frames at 22050 Hz give 2000 when kMixRate is
    // 44100. ov_pcm_total is negative when it cannot tell, which gives -1 here.
    int64_t frames = -1;
    int rate = 0;
    if (stream.format == SoundFormat::wave) {
        frames = stream.wave.frames;
        rate = stream.wave.rate;
    } else if (stream.vorbis) {
        frames = ov_pcm_total(&stream.vorbis->vf, -1);
        rate = stream.vorbis->rate;
    }
    // The INT64_MAX / kMixRate check keeps the multiplication below from overflowing.
    if (frames < 0 || rate <= 0 || frames > INT64_MAX / kMixRate) return -1;
    return (frames * kMixRate + rate - 1) / rate;
}

}  // namespace

// MIDI is recognised here but cannot be decoded by this code; sound_stream_open rejects it.
SoundFormat sniff_sound_format(const uint8_t* bytes, size_t size) {
    if (!bytes) return SoundFormat::unknown;
    if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return SoundFormat::ogg_vorbis;
    if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0) {
        return SoundFormat::wave;
    }
    if (size >= 4 && std::memcmp(bytes, "MThd", 4) == 0) return SoundFormat::midi;
    return SoundFormat::unknown;
}

// Walks the chunks from byte 12 and skips unknown ones. "fmt " must come before "data", and the
// walk stops at the first "data" chunk. A truncated file yields what is present.
bool parse_wave(const uint8_t* bytes, size_t size, WaveLayout& out) {
    if (sniff_sound_format(bytes, size) != SoundFormat::wave) return false;
    WaveLayout w;
    bool have_format = false, have_data = false;
    size_t data_size = 0;
    size_t pos = 12;
    while (pos + 8 <= size && !have_data) {
        const uint8_t* chunk = bytes + pos;
        const size_t body = pos + 8;
        // The declared length is clamped to the bytes left, so body + length never passes `size`.
        const size_t length = std::min<size_t>(le32(chunk + 4), size - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return false;
            const uint8_t* f = bytes + body;
            uint32_t tag = le16(f);
            w.channels = static_cast<int>(le16(f + 2));
            // The rate is capped at INT32_MAX before the cast to int; a value that large then
            // fails the range check below.
            w.rate = static_cast<int>(std::min<uint32_t>(le32(f + 4), INT32_MAX));
            w.bits = static_cast<int>(le16(f + 14));
            // In the extensible form, the first two bytes of the sub-format id, at offset 24,
            // carry the real tag.
            if (tag == 0xFFFE) {  // the extensible form names its real format in a sub-format id
                if (length < 26) return false;
                tag = le16(f + 24);
            }
            if (tag == 1) {
                w.is_float = false;
                if (w.bits != 8 && w.bits != 16 && w.bits != 24 && w.bits != 32) return false;
            } else if (tag == 3) {
                w.is_float = true;
                if (w.bits != 32) return false;
            } else {
                return false;
            }
            if (w.channels < 1 || w.channels > kMaxWaveChannels) return false;
            if (w.rate < kMinSourceRate || w.rate > kMaxSourceRate) return false;
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_format) return false;
            w.data_offset = body;
            data_size = length;
            have_data = true;
        }
        // Odd chunk lengths are followed by one pad byte. If that pushes pos past the end, the
        // loop condition stops the walk.
        pos = body + length + (length & 1);
    }
    if (!have_format || !have_data) return false;
    // Any partial trailing frame is dropped: 1001 bytes of 16-bit stereo give 1001 / 4 = 250
    // frames.
    w.frames = static_cast<int64_t>(data_size / (static_cast<size_t>(w.bits / 8) * w.channels));
    out = w;
    return true;
}

// Everything is built in a local stream and moved into `stream` only on success, so on failure the
// caller's stream is left as it was.
bool sound_stream_open(SoundStream& stream, std::shared_ptr<const std::vector<uint8_t>> file) {
    SoundStream opened;
    if (!file || file->empty()) return false;
    opened.file = std::move(file);
    opened.format = sniff_sound_format(opened.file->data(), opened.file->size());
    if (opened.format == SoundFormat::wave) {
        if (!parse_wave(opened.file->data(), opened.file->size(), opened.wave)) return false;
        resampler_start(opened.resampler, opened.wave.rate);
    } else if (opened.format == SoundFormat::ogg_vorbis) {
        if (!open_vorbis(opened)) return false;
    } else {
        return false;
    }
    stream = std::move(opened);
    return true;
}

// Alternates between taking frames and decoding one more piece. After decode_more sets
// source_ended, one more take runs with that flag true before the loop stops and returns a short
// count.
int sound_stream_read(SoundStream& stream, int16_t* out, int frames) {
    if (!out || frames <= 0 || stream.format == SoundFormat::unknown) return 0;
    int made = 0;
    while (made < frames) {
        made += static_cast<int>(resampler_take(stream.resampler, out + static_cast<size_t>(made) * kMixChannels,
                                                static_cast<size_t>(frames - made), stream.source_ended));
        if (made == frames || stream.source_ended) break;
        decode_more(stream);
    }
    return made;
}

// On failure nothing is changed, so source_ended keeps its value. On success decoding starts again
// from the first frame with a freshly started resampler.
bool sound_stream_rewind(SoundStream& stream) {
    if (stream.format == SoundFormat::wave) {
        stream.wave_next = 0;
        resampler_start(stream.resampler, stream.wave.rate);
    } else if (stream.format == SoundFormat::ogg_vorbis && stream.vorbis) {
        if (ov_raw_seek(&stream.vorbis->vf, 0) != 0) return false;
        stream.vorbis->holes = 0;
        resampler_start(stream.resampler, stream.vorbis->rate);
    } else {
        return false;
    }
    stream.source_ended = false;
    return true;
}

bool decode_sound(std::shared_ptr<const std::vector<uint8_t>> file, Pcm& out, int64_t max_frames) {
    SoundStream stream;
    if (!sound_stream_open(stream, std::move(file))) return false;
    const int64_t hint = length_hint(stream);
    // A header length over the limit is rejected before anything is decoded.
    if (hint > max_frames) return false;
    Pcm pcm;
    // Sized once: the stream's length plus the room of one step, so that the
    // last step does not grow (and copy) the whole buffer.
    if (hint > 0) pcm.samples.reserve(static_cast<size_t>(hint + kStepFrames) * kMixChannels);
    int64_t total = 0;
    for (;;) {
        const size_t at = pcm.samples.size();
        pcm.samples.resize(at + static_cast<size_t>(kStepFrames) * kMixChannels);
        // The vector is grown by a whole step, filled, then trimmed to what was actually read. A
        // short read means the sound has ended.
        const int got = sound_stream_read(stream, pcm.samples.data() + at, kStepFrames);
        pcm.samples.resize(at + static_cast<size_t>(got) * kMixChannels);
        total += got;
        // Also catches streams that decode longer than their header said.
        if (total > max_frames) return false;
        if (got < kStepFrames) break;
    }
    if (total == 0) return false;
    // A length hint that was far off leaves room worth giving back.
    if (pcm.samples.capacity() - pcm.samples.size() > static_cast<size_t>(2 * kStepFrames) * kMixChannels) {
        pcm.samples.shrink_to_fit();
    }
    out = std::move(pcm);
    return true;
}

// Only Ogg Vorbis qualifies. A throwaway stream shares the bytes, and `frames` is written only on
// success.
bool probe_streamed_sound(const std::shared_ptr<const std::vector<uint8_t>>& file, int64_t& frames,
                          int64_t max_frames) {
    if (!file || sniff_sound_format(file->data(), file->size()) != SoundFormat::ogg_vorbis) return false;
    SoundStream stream;
    if (!sound_stream_open(stream, file)) return false;
    const int64_t hint = length_hint(stream);
    if (hint < kStreamedSoundFrames || hint > max_frames) return false;
    // Room for 64 stereo frames; getting any frame out proves the file decodes.
    int16_t first[2 * 64];
    if (sound_stream_read(stream, first, 64) <= 0) return false;
    frames = hint;
    return true;
}
