/*
 * Decodes an MPEG movie held in memory into RGB pictures and 16-bit stereo sound on one
 * millisecond timeline, through the ffmpeg functions that ffmpeg_library found. movie_open hands
 * the bytes to libavformat through MemoryInput and its read and seek callbacks, refuses any other
 * input, and opens whitelisted decoders for one picture stream and at most one sound stream.
 * movie_step is then called repeatedly: it returns any picture already decoded, and otherwise
 * reads and sends one packet, resampling sound frames into the caller's vector as they arrive.
 * MovieStream holds all ffmpeg state together with the timeline state shared by take_picture and
 * take_sound, and movie_close or the decoder's destruction frees it.
 */
#include "platform/movie_decode.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ffmpeg_library.h"
#include "platform/platform.h"

namespace {

// ffmpeg's functions; only reached once movie_open found the libraries.
const FfmpegLibrary& ff() { return *ffmpeg_library(); }

// Sound is always resampled to this rate, so a lead of 500 ms becomes 500 * 44100 / 1000 = 22050
// stereo frames.
constexpr int kOutRate = 44100;
constexpr int kIoBufferBytes = 32768;
constexpr int64_t kMaxLeadMs = kMaxMovieStepMs;  // the longest silence before the sound
constexpr int64_t kMaxPackets = 4000000;         // a movie of 10 minutes has far fewer
constexpr int kMaxSoundRate = 384000;
constexpr int kMaxSoundChannels = 8;

// Only MPEG containers and the codecs an MPEG movie carries are ever opened.
const char* const kFormats = "mpeg,mpegts,mpegvideo";
const char* const kCodecs = "mpeg1video,mpeg2video,mp1,mp2,mp3,ac3";

bool picture_codec(AVCodecID id) { return id == AV_CODEC_ID_MPEG1VIDEO || id == AV_CODEC_ID_MPEG2VIDEO; }

bool sound_codec(AVCodecID id) {
    return id == AV_CODEC_ID_MP1 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP3 || id == AV_CODEC_ID_AC3;
}

// The file's bytes as libavformat reads them.
struct MemoryInput {
    std::vector<uint8_t> bytes;
    size_t position = 0;
};

// Copies at most `size` bytes from the current position and advances it; an exhausted input
// returns AVERROR_EOF rather than 0.
int read_memory(void* opaque, uint8_t* buffer, int size) {
    MemoryInput& in = *static_cast<MemoryInput*>(opaque);
    if (size <= 0) return 0;
    const size_t left = in.bytes.size() - std::min(in.position, in.bytes.size());
    if (left == 0) return AVERROR_EOF;
    const size_t n = std::min(left, static_cast<size_t>(size));
    std::memcpy(buffer, in.bytes.data() + in.position, n);
    in.position += n;
    return static_cast<int>(n);
}

// An AVSEEK_SIZE query returns the total length without moving. The AVSEEK_FORCE bit is ignored,
// and any other whence value is rejected.
int64_t seek_memory(void* opaque, int64_t offset, int whence) {
    MemoryInput& in = *static_cast<MemoryInput*>(opaque);
    const int64_t size = static_cast<int64_t>(in.bytes.size());
    if (whence & AVSEEK_SIZE) return size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = static_cast<int64_t>(in.position);
            break;
        case SEEK_END:
            base = size;
            break;
        default:
            return AVERROR(EINVAL);
    }
    // Checking the offset against -base and size - base keeps base + offset within [0, size]
    // without overflowing; for example, with 100 bytes, SEEK_END and offset -10 gives 90.
    if (offset < -base || offset > size - base) return AVERROR(EINVAL);
    in.position = static_cast<size_t>(base + offset);
    return base + offset;
}

// A movie never opens another file or address.
int refuse_open(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

// Rescales to milliseconds rounding to nearest, e.g. ts 180000 in a 1/90000 time base gives 2000.
// A missing stamp or a non-positive time base gives AV_NOPTS_VALUE.
int64_t to_ms(int64_t ts, AVRational time_base) {
    if (ts == AV_NOPTS_VALUE || time_base.num <= 0 || time_base.den <= 0) return AV_NOPTS_VALUE;
    const int64_t ms = ff().av_rescale_q_rnd(ts, time_base, AVRational{1, 1000},
                                             static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    // Far outside any movie: treated as no time stamp.
    if (ms == AV_NOPTS_VALUE || ms > (int64_t{1} << 50) || ms < -(int64_t{1} << 50)) return AV_NOPTS_VALUE;
    return ms;
}

}  // namespace

// Every failure path of movie_open destroys this object, so the destructor can meet members that
// are still null.
struct MovieStream {
    // io's opaque pointer addresses this member, so the stream stays on the heap and is never
    // moved.
    MemoryInput input;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int video_index = -1;
    int audio_index = -1;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    // the resampler's input as last set up
    int sound_format = -1;
    int sound_rate = 0;
    AVChannelLayout sound_layout{};
    // Scratch output of swr_convert, reused between calls; it holds two samples per frame.
    std::vector<int16_t> sound_block;

    // Set once av_read_frame fails and both decoders have been sent their flush packet.
    bool input_done = false;
    // Once set, every later movie_step returns end.
    bool ended = false;
    int64_t packets = 0;
    // Reset whenever a picture is returned; when it reaches kMaxPacketsWithoutPicture, decoding
    // ends.
    int packets_without_picture = 0;
    int64_t pictures = 0;

    // the timeline
    int64_t origin_ms = AV_NOPTS_VALUE;
    int64_t last_stamp_ms = AV_NOPTS_VALUE;  // the previous picture's time stamp
    // Negative until the first picture is placed; take_picture uses this to recognise the first
    // picture.
    int64_t last_time_ms = -1;               // the previous picture's time on the timeline
    bool sound_started = false;
    size_t sound_skip_frames = 0;  // sound before the first picture, still to drop

    ~MovieStream() {
        ff().sws_freeContext(scaler);
        ff().swr_free(&resampler);
        ff().av_channel_layout_uninit(&sound_layout);
        ff().av_frame_free(&frame);
        ff().av_packet_free(&packet);
        ff().avcodec_free_context(&video);
        ff().avcodec_free_context(&audio);
        // With AVFMT_FLAG_CUSTOM_IO, closing the input leaves pb alone, so the I/O context and its
        // current buffer are freed here.
        ff().avformat_close_input(&format);
        if (io) {
            ff().av_freep(&io->buffer);
            ff().avio_context_free(&io);
        }
    }
};

void MovieStreamDeleter::operator()(MovieStream* stream) const { delete stream; }

namespace {

// Returns null on any failure, having freed the context. One thread, bit-exact output and a
// max_pixels cap are set before the decoder opens.
AVCodecContext* open_decoder(const AVStream* st) {
    const AVCodec* codec = ff().avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = ff().avcodec_alloc_context3(codec);
    if (!ctx) return nullptr;
    AVDictionary* options = nullptr;
    ff().av_dict_set(&options, "codec_whitelist", kCodecs, 0);
    bool ok = ff().avcodec_parameters_to_context(ctx, st->codecpar) >= 0;
    if (ok) {
        // to_ms later reads best_effort_timestamp in this time base.
        ctx->pkt_timebase = st->time_base;
        ctx->thread_count = 1;
        ctx->flags |= AV_CODEC_FLAG_BITEXACT;
        ctx->max_pixels = static_cast<int64_t>(kMaxMovieSide) * kMaxMovieSide;
        ok = ff().avcodec_open2(ctx, codec, &options) >= 0;
    }
    ff().av_dict_free(&options);
    if (!ok) ff().avcodec_free_context(&ctx);
    return ctx;
}

// Only the first usable stamp sets the origin; later calls leave it unchanged.
void set_origin(MovieStream& s, int64_t stamp_ms) {
    if (s.origin_ms == AV_NOPTS_VALUE && stamp_ms != AV_NOPTS_VALUE) s.origin_ms = stamp_ms;
}

// Converts and appends the sound of s.frame.
void take_sound(MovieStream& s, std::vector<int16_t>& sound, bool flush) {
    // A normal call checks the frame, rebuilds the resampler if the input changed and, on the
    // first frame, places the sound. A flush call ignores s.frame and only drains what the
    // resampler still holds.
    if (!flush) {
        const AVFrame* f = s.frame;
        AVChannelLayout layout{};
        if (f->ch_layout.nb_channels <= 0 || f->ch_layout.nb_channels > kMaxSoundChannels || f->sample_rate <= 0 ||
            f->sample_rate > kMaxSoundRate || f->format < 0 || f->nb_samples <= 0) {
            return;
        }
        // An unspecified order is replaced by the default layout for the channel count, so the
        // resampler gets a described layout.
        if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            ff().av_channel_layout_default(&layout, f->ch_layout.nb_channels);
        } else if (ff().av_channel_layout_copy(&layout, &f->ch_layout) < 0) {
            return;
        }
        // On a rebuild, `layout` becomes owned by s.sound_layout; otherwise the copy is freed at
        // once.
        if (!s.resampler || f->format != s.sound_format || f->sample_rate != s.sound_rate ||
            ff().av_channel_layout_compare(&layout, &s.sound_layout) != 0) {
            ff().swr_free(&s.resampler);
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (ff().swr_alloc_set_opts2(&s.resampler, &stereo, AV_SAMPLE_FMT_S16, kOutRate, &layout,
                                         static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr) < 0 ||
                ff().swr_init(s.resampler) < 0) {
                ff().swr_free(&s.resampler);
                ff().av_channel_layout_uninit(&layout);
                return;
            }
            s.sound_format = f->format;
            s.sound_rate = f->sample_rate;
            ff().av_channel_layout_uninit(&s.sound_layout);
            s.sound_layout = layout;
        } else {
            ff().av_channel_layout_uninit(&layout);
        }
        if (!s.sound_started) {
            // The sound is placed by its first time stamp: silence from the
            // movie's start to it, or what comes before the first picture dropped.
            s.sound_started = true;
            // For example, with origin 1000 and a first sound stamp of 1500, the lead is 500 and
            // 22050 silent frames are appended. A stamp of 800 gives -200, so 8820 frames are
            // dropped. The lead is clamped to ±kMaxLeadMs.
            const int64_t stamp = to_ms(f->best_effort_timestamp, s.audio->pkt_timebase);
            int64_t lead = stamp == AV_NOPTS_VALUE || s.origin_ms == AV_NOPTS_VALUE ? 0 : stamp - s.origin_ms;
            lead = std::clamp<int64_t>(lead, -kMaxLeadMs, kMaxLeadMs);
            const size_t frames = static_cast<size_t>((lead < 0 ? -lead : lead) * kOutRate / 1000);
            if (lead < 0) {
                s.sound_skip_frames = frames;
            } else if (sound.size() / 2 + frames <= kMaxPendingSoundFrames) {
                sound.resize(sound.size() + frames * 2, 0);
            }
        }
    }
    if (!s.resampler) return;
    const int in_samples = flush ? 0 : s.frame->nb_samples;
    // Upper bound on output frames for this input plus what is buffered; out-of-range values skip
    // the frame.
    const int room = ff().swr_get_out_samples(s.resampler, in_samples);
    if (room <= 0 || room > static_cast<int>(kMaxPendingSoundFrames)) return;
    s.sound_block.resize(static_cast<size_t>(room) * 2);
    uint8_t* out = reinterpret_cast<uint8_t*>(s.sound_block.data());
    const int got = ff().swr_convert(s.resampler, &out, room,
                                     flush ? nullptr : const_cast<const uint8_t**>(s.frame->extended_data), in_samples);
    if (got <= 0) return;
    // A skip larger than one block carries over and eats into the following blocks.
    const size_t skip = std::min(s.sound_skip_frames, static_cast<size_t>(got));
    s.sound_skip_frames -= skip;
    const size_t keep = static_cast<size_t>(got) - skip;
    // A block that would pass kMaxPendingSoundFrames is dropped whole, not cut.
    if (keep == 0 || sound.size() / 2 + keep > kMaxPendingSoundFrames) return;
    sound.insert(sound.end(), s.sound_block.begin() + skip * 2, s.sound_block.begin() + (skip + keep) * 2);
}

// Shares s.frame with the picture path, and each received frame is unreferenced before the next
// use.
void drain_sound(MovieStream& s, std::vector<int16_t>& sound) {
    if (!s.audio) return;
    while (ff().avcodec_receive_frame(s.audio, s.frame) == 0) {
        take_sound(s, sound, false);
        ff().av_frame_unref(s.frame);
    }
}

// Converts s.frame into `picture` and places it on the timeline. False for a
// picture to skip (bad size or format).
bool take_picture(MovieStream& s, int64_t picture_ms, MoviePicture& picture) {
    const AVFrame* f = s.frame;
    if (f->width <= 0 || f->height <= 0 || f->width > kMaxMovieSide || f->height > kMaxMovieSide || f->format < 0) {
        return false;
    }
    // The movie starts with its first whole picture: a damaged one (a file cut
    // off inside it, or noise after the headers) is not shown before it.
    if (s.last_time_ms < 0 && (f->decode_error_flags != 0 || (f->flags & AV_FRAME_FLAG_CORRUPT))) {
        return false;
    }
    // Reuses the cached scaler while size and format stay the same; with equal input and output
    // sizes it only converts the pixel format.
    s.scaler = ff().sws_getCachedContext(s.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                                         f->height, AV_PIX_FMT_RGB24, SWS_POINT | SWS_BITEXACT | SWS_ACCURATE_RND,
                                         nullptr, nullptr, nullptr);
    if (!s.scaler) return false;
    picture.width = f->width;
    picture.height = f->height;
    picture.rgb.resize(static_cast<size_t>(f->width) * f->height * 3);
    uint8_t* planes[4] = {picture.rgb.data(), nullptr, nullptr, nullptr};
    // Rows are tightly packed, width * 3 bytes each, matching the size of picture.rgb.
    int strides[4] = {f->width * 3, 0, 0, 0};
    if (ff().sws_scale(s.scaler, f->data, f->linesize, 0, f->height, planes, strides) != f->height) return false;

    // For example, with picture_ms 40, last stamp 1000 and time 0, a stamp of 1033 steps 33 to
    // time 33. A following picture with no stamp steps 40 to time 73.
    const int64_t stamp = to_ms(f->best_effort_timestamp, s.video->pkt_timebase);
    set_origin(s, stamp);
    int64_t time = 0;
    if (s.last_time_ms < 0) {
        time = stamp == AV_NOPTS_VALUE ? 0 : std::clamp<int64_t>(stamp - s.origin_ms, 0, kMaxMovieStepMs);
    } else {
        int64_t step = -1;
        if (stamp != AV_NOPTS_VALUE && s.last_stamp_ms != AV_NOPTS_VALUE) step = stamp - s.last_stamp_ms;
        // A missing, non-positive or over-long step falls back to the nominal duration.
        if (step <= 0 || step > kMaxMovieStepMs) step = picture_ms;
        time = s.last_time_ms + step;
    }
    // Without a stamp, the last stamp moves on by the step just applied (1033 + 40 = 1073 above),
    // so the next stamped picture is measured from there.
    s.last_stamp_ms = stamp != AV_NOPTS_VALUE             ? stamp
                      : s.last_stamp_ms != AV_NOPTS_VALUE ? s.last_stamp_ms + (time - s.last_time_ms)
                                                          : AV_NOPTS_VALUE;
    s.last_time_ms = time;
    picture.time_ms = time;
    return true;
}

// The nominal picture duration from the stream's frame rate, 40 ms without one.
int64_t nominal_picture_ms(const AVStream* st, const AVCodecContext* ctx) {
    // Tries the average rate, then r_frame_rate, then the codec's rate. For example, 25/1 gives 40
    // and 30000/1001 gives 33; results outside 1..1000 ms are passed over.
    for (AVRational rate : {st->avg_frame_rate, st->r_frame_rate, ctx->framerate}) {
        if (rate.num > 0 && rate.den > 0) {
            const int64_t ms = ff().av_rescale_rnd(1000, rate.den, rate.num, AV_ROUND_NEAR_INF);
            if (ms >= 1 && ms <= 1000) return ms;
        }
    }
    return 40;
}

}  // namespace

// Any earlier movie is closed first. On failure, the unique_ptr frees the partly built stream and
// the decoder stays closed.
bool movie_open(MovieDecoder& decoder, std::vector<uint8_t> bytes) {
    movie_close(decoder);
    if (!ffmpeg_library()) return false;  // why is in the log
    ff().av_log_set_level(AV_LOG_QUIET);  // the platform writes no log, damaged movies included
    if (bytes.empty()) return false;
    auto s = std::unique_ptr<MovieStream, MovieStreamDeleter>(new MovieStream);
    s->input.bytes = std::move(bytes);

    // Once avio_alloc_context succeeds, the I/O context owns this buffer; it is freed here only if
    // that call fails.
    uint8_t* buffer = static_cast<uint8_t*>(ff().av_malloc(kIoBufferBytes));
    if (!buffer) return false;
    s->io = ff().avio_alloc_context(buffer, kIoBufferBytes, 0, &s->input, read_memory, nullptr, seek_memory);
    if (!s->io) {
        ff().av_free(buffer);
        return false;
    }
    s->format = ff().avformat_alloc_context();
    if (!s->format) return false;
    s->format->pb = s->io;
    // Custom I/O, refuse_open and the "none" protocol whitelist together keep the demuxer on these
    // bytes alone.
    s->format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
    s->format->io_open = refuse_open;
    AVDictionary* options = nullptr;
    ff().av_dict_set(&options, "format_whitelist", kFormats, 0);
    ff().av_dict_set(&options, "codec_whitelist", kCodecs, 0);
    ff().av_dict_set(&options, "protocol_whitelist", "none", 0);
    const int opened = ff().avformat_open_input(&s->format, nullptr, nullptr, &options);
    ff().av_dict_free(&options);
    if (opened < 0) return false;  // avformat_open_input freed the context
    if (ff().avformat_find_stream_info(s->format, nullptr) < 0) return false;

    const AVCodec* unused = nullptr;
    // The chosen stream must be MPEG-1 or MPEG-2 video within kMaxMovieSide, or the open fails.
    s->video_index = ff().av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &unused, 0);
    if (s->video_index < 0) return false;
    const AVStream* vst = s->format->streams[s->video_index];
    if (!picture_codec(vst->codecpar->codec_id) || vst->codecpar->width > kMaxMovieSide ||
        vst->codecpar->height > kMaxMovieSide) {
        return false;
    }
    s->video = open_decoder(vst);
    if (!s->video) return false;

    // A sound stream is optional: it is kept only if its codec is listed and its decoder opens,
    // otherwise audio_index is -1 and its packets are ignored.
    s->audio_index = ff().av_find_best_stream(s->format, AVMEDIA_TYPE_AUDIO, -1, s->video_index, &unused, 0);
    if (s->audio_index >= 0 && sound_codec(s->format->streams[s->audio_index]->codecpar->codec_id)) {
        s->audio = open_decoder(s->format->streams[s->audio_index]);
    }
    if (!s->audio) s->audio_index = -1;
    // The demuxer drops packets of discarded streams, so only the two chosen streams reach
    // movie_step.
    for (unsigned i = 0; i < s->format->nb_streams; ++i) {
        if (static_cast<int>(i) != s->video_index && static_cast<int>(i) != s->audio_index) {
            s->format->streams[i]->discard = AVDISCARD_ALL;
        }
    }
    // The movie starts with its first picture.
    if (vst->start_time != AV_NOPTS_VALUE) s->origin_ms = to_ms(vst->start_time, vst->time_base);
    s->packet = ff().av_packet_alloc();
    s->frame = ff().av_frame_alloc();
    if (!s->packet || !s->frame) return false;

    decoder.picture_ms = nominal_picture_ms(vst, s->video);
    decoder.has_sound = s->audio != nullptr;
    decoder.stream = std::move(s);
    return true;
}

// Each call reads at most one packet. After the input ends, both decoders are flushed and further
// calls return the remaining pictures until the picture decoder reports EOF.
MovieStep movie_step(MovieDecoder& decoder, MoviePicture& picture, std::vector<int16_t>& sound) {
    if (!decoder.stream) return MovieStep::end;
    MovieStream& s = *decoder.stream;
    for (;;) {
        if (s.ended) return MovieStep::end;
        // Pictures already decoded come first.
        const int received = ff().avcodec_receive_frame(s.video, s.frame);
        if (received == 0) {
            const bool taken = take_picture(s, decoder.picture_ms, picture);
            ff().av_frame_unref(s.frame);
            if (!taken) continue;
            // A picture past kMaxMovieMs or past the picture count ends the movie without being
            // returned.
            if (picture.time_ms > kMaxMovieMs || ++s.pictures > kMaxMoviePictures) {
                s.ended = true;
                return MovieStep::end;
            }
            s.packets_without_picture = 0;
            return MovieStep::picture;
        }
        // Anything else than EAGAIN before the input ends is a broken packet: read on.
        if (received == AVERROR_EOF || s.input_done) {
            // The pictures are over (or the decoder broke): the sound's tail follows.
            if (s.audio && s.input_done) take_sound(s, sound, true);
            s.ended = true;
            return MovieStep::end;
        }
        if (s.packets >= kMaxPackets || s.packets_without_picture >= kMaxPacketsWithoutPicture) {
            s.ended = true;
            return MovieStep::end;
        }
        if (ff().av_read_frame(s.format, s.packet) < 0) {
            s.input_done = true;
            // A null packet puts the decoder in draining mode, so later receives return its
            // buffered pictures and then AVERROR_EOF.
            ff().avcodec_send_packet(s.video, nullptr);
            if (s.audio) {
                ff().avcodec_send_packet(s.audio, nullptr);
                drain_sound(s, sound);
            }
            continue;
        }
        ++s.packets;
        ++s.packets_without_picture;
        if (s.packet->stream_index == s.video_index) {
            ff().avcodec_send_packet(s.video, s.packet);  // a broken packet is skipped
        } else if (s.packet->stream_index == s.audio_index) {
            if (ff().avcodec_send_packet(s.audio, s.packet) >= 0) drain_sound(s, sound);
        }
        ff().av_packet_unref(s.packet);
        return MovieStep::more;
    }
}

// Restores the defaults the header declares, and works on a decoder that is already closed.
void movie_close(MovieDecoder& decoder) {
    decoder.stream.reset();
    decoder.has_sound = false;
    decoder.picture_ms = 40;
}
