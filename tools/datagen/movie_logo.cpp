// The opening movie: three seconds on black. A quill-shaped leaf grows in from
// its stem with a few sparkles, the name "Quillondra" fades in beneath it, both
// hold and glow, then everything fades out. Its sound is a soft chime: a
// rising bell arpeggio over a quiet swell.
//
// Encoded with libavcodec and libavformat at fixed settings, bit-exact, with no
// dates or random identifiers, so the bytes are the same on every run.
#include "movie_logo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
}

#include "canvas.h"
#include "data_set.h"
#include "sound_synth.h"
#include "sound_writer.h"

namespace {

// open_encoders refuses an audio codec whose frame size differs, so every sound frame holds
// exactly this many samples per channel.
constexpr int kSoundFrameSamples = 1152;  // one MPEG audio layer II frame
// The static_assert below fails the build if the movie length does not divide into whole sound
// frames, so no samples are dropped or padded.
constexpr int kSoundFrames = kLogoMovieFrames * kLogoMovieSoundRate / kLogoMovieFps / kSoundFrameSamples;
static_assert(kSoundFrames * kSoundFrameSamples * kLogoMovieFps == kLogoMovieFrames * kLogoMovieSoundRate,
              "the sound lasts exactly as long as the pictures");

double smooth(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// ---- pictures ----

// The quill-leaf, its stem's foot at the origin, pointing up, `height` tall.
void path_leaf(cairo_t* cr, double height) {
    // w sets the blade's width; the outline runs from the blade's base at -0.12 h up to the tip at
    // -h, slightly right of centre.
    const double h = height, w = height * 0.26;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -h * 0.12);
    cairo_curve_to(cr, -w * 1.2, -h * 0.35, -w * 0.9, -h * 0.8, w * 0.15, -h);
    cairo_curve_to(cr, w * 0.9, -h * 0.72, w * 1.05, -h * 0.3, 0, -h * 0.12);
    cairo_close_path(cr);
}

// Nothing is drawn when grow or alpha is zero or less, so early frames cost nothing.
void draw_leaf(cairo_t* cr, double x, double y, double height, double angle, double grow, double alpha) {
    if (grow <= 0 || alpha <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The glow, blade, veins and stem are drawn into one group and faded together by a single
    // alpha, so overlapping parts do not show through each other.
    cairo_push_group(cr);
    // a soft glow behind, brightening as the leaf grows
    const double glow_y = -height * 0.55;
    // The glow's centre alpha is 0.35 times grow, so it brightens as the leaf unfurls.
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, glow_y, 0, 0, glow_y, height * 0.7);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.85, 0.95, 0.55, 0.35 * grow);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.85, 0.95, 0.55, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // It grows from the foot of its stem towards the tip.
    cairo_save(cr);
    // The clip's top edge is at -height * (0.02 + 1.02 grow): grow 0 leaves only the stem foot,
    // grow 0.5 reaches -0.53 h, grow 1 reaches -1.04 h, just past the tip at -h.
    cairo_rectangle(cr, -height, -height * (0.02 + grow * 1.02), height * 2, height * 1.2);
    cairo_clip(cr);
    // the blade
    path_leaf(cr, height);
    // The gradient runs from the lower left to the tip, dark green through light green to yellow.
    cairo_pattern_t* fill = cairo_pattern_create_linear(-height * 0.3, 0, height * 0.3, -height);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0.16, 0.48, 0.22);
    cairo_pattern_add_color_stop_rgb(fill, 0.6, 0.45, 0.78, 0.3);
    cairo_pattern_add_color_stop_rgb(fill, 1, 1.0, 0.88, 0.4);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    set_colour(cr, rgb(250, 246, 220));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // veins like a feather's barbs
    cairo_set_line_width(cr, 0.9);
    set_colour(cr, rgb(235, 245, 200), 0.7);
    // Seven vein pairs for t = 1/8..7/8 start between -0.24 h and -0.84 h; their reach follows a
    // sine that peaks near t = 0.41 and shrinks toward base and tip.
    for (int i = 1; i <= 7; ++i) {
        const double t = i / 8.0;
        const double sy = -height * (0.14 + 0.8 * t);
        const double reach = height * 0.22 * std::sin(M_PI * (0.15 + 0.85 * t));
        cairo_move_to(cr, 0, sy);
        cairo_line_to(cr, -reach, sy - height * 0.1);
        cairo_move_to(cr, 0, sy);
        cairo_line_to(cr, reach * 0.9, sy - height * 0.1);
    }
    // All fourteen vein strokes go out in one stroke call.
    cairo_stroke(cr);
    // the stem, a quill's shaft
    cairo_move_to(cr, 0, height * 0.1);
    cairo_curve_to(cr, 0, -height * 0.3, height * 0.03, -height * 0.7, height * 0.02, -height * 0.95);
    set_colour(cr, rgb(255, 250, 232));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // Restoring here lifts the growth clip before the group is popped, leaving the outer save to
    // undo the translation and rotation.
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// The name is also drawn into a group, so the lettering fades by one alpha as a whole.
void draw_name(cairo_t* cr, double cx, double cy, double size, double alpha) {
    if (alpha <= 0) return;
    cairo_save(cr);
    cairo_push_group(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    const char* name = "Quillondra";
    cairo_text_extents_t ext;
    cairo_text_extents(cr, name, &ext);
    // Subtracting the bearings centres the ink box, not the text origin, on (cx, cy).
    const double x = cx - ext.x_bearing - ext.width / 2;
    const double y = cy - ext.y_bearing - ext.height / 2;
    paint_name_lettering(cr, name, x, y, cy - ext.height / 2, cy + ext.height / 2, 5, 2);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Picture `frame` of the movie, drawn over black.
void draw_logo_frame(Canvas& canvas, int frame) {
    cairo_t* cr = canvas.cr;
    // Each picture is sampled at its middle: frame 0 is taken at 0.5 / fps seconds.
    const double t = (frame + 0.5) / kLogoMovieFps;  // seconds
    // fade_out is 1 until 2.3 s and reaches 0 at 2.95 s; haze, leaf, sparkles and name are all
    // multiplied by it.
    const double fade_out = 1.0 - smooth(2.3, 2.95, t);
    cairo_save(cr);
    // The SOURCE operator replaces every pixel with opaque black, wiping the previous picture,
    // since one canvas is reused for all frames.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);

    // A faint warm haze that breathes in with the logo.
    const double haze = smooth(0.2, 1.4, t) * fade_out;
    if (haze > 0) {
        cairo_pattern_t* p = cairo_pattern_create_radial(160, 120, 10, 160, 120, 170);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.18, 0.22, 0.12, 0.9 * haze);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.0, 0.0, 0.0, 0.0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    }

    const double grow = smooth(0.3, 1.2, t);
    // The leaf turns from -0.38 to -0.30 radians as t goes from 0.3 to 1.5 s, while it grows
    // between 0.3 and 1.2 s.
    draw_leaf(cr, 160, 152, 124, -0.38 + 0.08 * smooth(0.3, 1.5, t), grow, smooth(0.25, 0.7, t) * fade_out);

    // Sparkles drift up around the leaf as it unfurls.
    for (int i = 0; i < 6; ++i) {
        // Sparkle i is born at 0.55 + 0.17 i seconds (0.55..1.40) and lives 1.2 s; its alpha rises
        // and falls as a half sine, and it drifts 22 px upward over its life.
        const double born = 0.55 + 0.17 * i;
        const double age = t - born;
        if (age < 0 || age > 1.2) continue;
        const double a = std::sin(M_PI * age / 1.2) * fade_out;
        const double sx = 160 + 58 * std::cos(1.3 + i * 2.1) + 6 * std::sin(age * 5 + i);
        const double sy = 90 + 40 * std::sin(0.7 + i * 1.7) - 22 * age;
        path_star(cr, sx, sy, 5 + (i % 3), 2, age * 2 + i);
        set_colour(cr, rgb(255, 244, 190), a);
        cairo_fill(cr);
    }

    draw_name(cr, 160, 190, 40, smooth(0.8, 1.6, t) * fade_out);
    // Flushing makes the raw pixel data read by fill_yuv_frame reflect all drawing done on the
    // surface.
    cairo_surface_flush(canvas.surface);
}

// Cairo's premultiplied ARGB over black, as Y'CbCr 4:2:0 (studio range).
void fill_yuv_frame(const Canvas& canvas, AVFrame* frame) {
    // Each pixel is read as a native-endian 32-bit ARGB word; alpha is ignored because the frame
    // was first painted opaque black, so the premultiplied channels already are the colours.
    const uint8_t* data = cairo_image_surface_get_data(canvas.surface);
    const int stride = cairo_image_surface_get_stride(canvas.surface);
    auto rgb_at = [&](int x, int y, int& r, int& g, int& b) {
        uint32_t v;
        std::memcpy(&v, data + static_cast<size_t>(y) * stride + x * 4, 4);
        r = (v >> 16) & 255;
        g = (v >> 8) & 255;
        b = v & 255;
    };
    for (int y = 0; y < kLogoMovieHeight; ++y) {
        for (int x = 0; x < kLogoMovieWidth; ++x) {
            int r, g, b;
            rgb_at(x, y, r, g, b);
            // Integer BT.601 studio-range luma: black gives 16 and white gives ((220 * 255 + 128)
            // >> 8) + 16 = 235.
            frame->data[0][y * frame->linesize[0] + x] =
                static_cast<uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
        }
    }
    // Chroma is one sample per 2 x 2 block, averaging the four pixels with rounding (+2, then
    // divided by 4).
    for (int y = 0; y < kLogoMovieHeight / 2; ++y) {
        for (int x = 0; x < kLogoMovieWidth / 2; ++x) {
            int sr = 0, sg = 0, sb = 0;
            for (int k = 0; k < 4; ++k) {
                int r, g, b;
                rgb_at(x * 2 + (k & 1), y * 2 + (k >> 1), r, g, b);
                sr += r;
                sg += g;
                sb += b;
            }
            const int r = (sr + 2) / 4, g = (sg + 2) / 4, b = (sb + 2) / 4;
            // For grey pixels the coefficients cancel (-38 - 74 + 112 = 0), so Cb and Cr stay at
            // 128.
            frame->data[1][y * frame->linesize[1] + x] =
                static_cast<uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            frame->data[2][y * frame->linesize[2] + x] =
                static_cast<uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
    }
}

// ---- sound ----

// The chime, stereo float samples at kLogoMovieSoundRate, exactly as long as the pictures.
std::vector<float> make_chime() {
    // total is the number of samples per channel; out holds them interleaved, left then right, so
    // it has 2 * total floats.
    const int rate = kLogoMovieSoundRate;
    const int total = kSoundFrames * kSoundFrameSamples;
    std::vector<float> out(static_cast<size_t>(total) * 2, 0.0f);
    struct Bell {
        double start, hz, pan, volume;
    };
    // C6, E6, G6, C7 rising, then a high E7 glint.
    const Bell bells[] = {{0.30, 1046.5, -0.35, 0.30},
                          {0.46, 1318.5, -0.1, 0.26},
                          {0.62, 1568.0, 0.15, 0.24},
                          {0.82, 2093.0, 0.35, 0.22},
                          {1.45, 2637.0, 0.0, 0.10}};
    // Each partial is a frequency ratio and an amplitude; its decay rate is 1.4 + 1.1 times the
    // ratio, so the fundamental fades at 2.5 per second and the 5.4 partial at 7.34.
    const double partials[][2] = {{1.0, 1.0}, {2.0, 0.35}, {2.76, 0.16}, {5.4, 0.05}};
    for (const Bell& bell : bells) {
        const PanGains pan = pan_gains(bell.pan);
        // A bell starts at the sample nearest below its start time and rings on to the end of the
        // buffer, adding onto what earlier bells left there.
        const int first = static_cast<int>(bell.start * rate);
        for (int i = first; i < total; ++i) {
            const double t = static_cast<double>(i - first) / rate;
            // The 6 ms linear attack ramps each bell in from zero instead of starting it at full
            // level.
            const double attack = std::min(1.0, t / 0.006);
            double v = 0;
            for (const auto& p : partials) {
                // higher partials die away sooner
                v += p[1] * fast_sin(bell.hz * p[0] * t) * std::exp(-t * (1.4 + 1.1 * p[0]));
            }
            // Each bell is scaled by its own volume, then split between the channels by its pan
            // gains.
            v *= bell.volume * attack;
            out[static_cast<size_t>(i) * 2] += static_cast<float>(v * pan.left);
            out[static_cast<size_t>(i) * 2 + 1] += static_cast<float>(v * pan.right);
        }
    }
    // A quiet swell of C4 and G4 under the bells.
    for (int i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The swell rises between 0.15 and 1.0 s and falls away between 1.9 and 2.9 s.
        const double env = smooth(0.15, 1.0, t) * (1.0 - smooth(1.9, 2.9, t));
        const double v =
            env * 0.07 *
            (fast_sin(261.63 * t) + 0.7 * fast_sin(392.0 * t + 0.25) + 0.25 * fast_sin(523.25 * t * 1.003));
        out[static_cast<size_t>(i) * 2] += static_cast<float>(v);
        out[static_cast<size_t>(i) * 2 + 1] += static_cast<float>(v);
    }
    // Everything rings down to silence by the last picture.
    for (int i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The final fade runs from 2.4 to 2.98 s, after the bells and swell, so the very last
        // samples are silent.
        const float fade = static_cast<float>(1.0 - smooth(2.4, 2.98, t));
        out[static_cast<size_t>(i) * 2] *= fade;
        out[static_cast<size_t>(i) * 2 + 1] *= fade;
    }
    return out;
}

// ---- encoding ----

struct Encoder {
    // Encoder owns every libav object; its destructor frees whatever was allocated, so each early
    // return in open_encoders and encode_logo_movie releases everything.
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* video_stream = nullptr;
    AVStream* audio_stream = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;

    ~Encoder() {
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // The dynamic buffer is still open only on a failure path; on success encode_logo_movie
        // takes the buffer and clears pb, so it is not closed twice.
        if (format) {
            if (format->pb) {
                uint8_t* rest = nullptr;
                avio_close_dyn_buf(format->pb, &rest);
                av_free(rest);
                format->pb = nullptr;
            }
            avformat_free_context(format);
        }
    }
};

// Sends one frame (null: flush) and writes every packet that comes out.
bool encode(Encoder& e, AVCodecContext* ctx, AVStream* stream, const AVFrame* frame) {
    // A null frame puts the encoder into draining, after which receive ends with AVERROR_EOF
    // instead of EAGAIN.
    if (avcodec_send_frame(ctx, frame) < 0) return false;
    for (;;) {
        const int r = avcodec_receive_packet(ctx, e.packet);
        // EAGAIN means the encoder wants more input and EOF means it is fully drained; neither
        // counts as an error.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        // Packets carry codec time stamps; they are converted to the stream's time base, which the
        // multiplexer may have changed when writing the header.
        av_packet_rescale_ts(e.packet, ctx->time_base, stream->time_base);
        e.packet->stream_index = stream->index;
        if (av_interleaved_write_frame(e.format, e.packet) < 0) return false;
    }
}

bool open_encoders(Encoder& e) {
    // The "mpeg" format writes an MPEG program stream; the bit-exact flag keeps library version
    // strings out of the output.
    if (avformat_alloc_output_context2(&e.format, nullptr, "mpeg", nullptr) < 0 || !e.format) return false;
    e.format->flags |= AVFMT_FLAG_BITEXACT;

    const AVCodec* vcodec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
    const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_MP2);
    if (!vcodec || !acodec) return false;

    e.video = avcodec_alloc_context3(vcodec);
    if (!e.video) return false;
    e.video->width = kLogoMovieWidth;
    e.video->height = kLogoMovieHeight;
    e.video->time_base = AVRational{1, kLogoMovieFps};
    e.video->framerate = AVRational{kLogoMovieFps, 1};
    e.video->pix_fmt = AV_PIX_FMT_YUV420P;
    // One intra picture every 12 frames and no B-frames, so packets come out in display order.
    e.video->gop_size = 12;
    e.video->max_b_frames = 0;
    e.video->bit_rate = 1500000;  // the nominal rate the multiplexer plans with
    // QSCALE with global_quality fixes the quantiser at 3, so the bit rate above only guides the
    // multiplexer's planning.
    e.video->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
    e.video->global_quality = FF_QP2LAMBDA * 3;
    // A single thread keeps the encoder's output the same on every run.
    e.video->thread_count = 1;
    if (avcodec_open2(e.video, vcodec, nullptr) < 0) return false;

    e.audio = avcodec_alloc_context3(acodec);
    if (!e.audio) return false;
    // MP2 is fed interleaved signed 16-bit samples, matching the frames filled in
    // encode_logo_movie.
    e.audio->sample_fmt = AV_SAMPLE_FMT_S16;
    e.audio->sample_rate = kLogoMovieSoundRate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (av_channel_layout_copy(&e.audio->ch_layout, &stereo) < 0) return false;
    e.audio->bit_rate = 192000;
    e.audio->time_base = AVRational{1, kLogoMovieSoundRate};
    e.audio->flags |= AV_CODEC_FLAG_BITEXACT;
    e.audio->thread_count = 1;
    // The frame-size check ties the codec to kSoundFrameSamples, on which kSoundFrames and the
    // interleaving loop depend.
    if (avcodec_open2(e.audio, acodec, nullptr) < 0 || e.audio->frame_size != kSoundFrameSamples) {
        return false;
    }

    e.video_stream = avformat_new_stream(e.format, nullptr);
    e.audio_stream = avformat_new_stream(e.format, nullptr);
    if (!e.video_stream || !e.audio_stream) return false;
    if (avcodec_parameters_from_context(e.video_stream->codecpar, e.video) < 0 ||
        avcodec_parameters_from_context(e.audio_stream->codecpar, e.audio) < 0) {
        return false;
    }
    e.video_stream->time_base = e.video->time_base;
    // The decoder's buffer, for the multiplexer's header (the default size).
    size_t props_size = 0;
    AVCPBProperties* props = av_cpb_properties_alloc(&props_size);
    if (!props) return false;
    // 230 KiB, written as bits.
    props->buffer_size = 230 * 1024 * 8;
    if (av_stream_add_side_data(e.video_stream, AV_PKT_DATA_CPB_PROPERTIES, reinterpret_cast<uint8_t*>(props),
                                props_size) < 0) {
        av_free(props);
        return false;
    }
    e.audio_stream->time_base = e.audio->time_base;

    e.packet = av_packet_alloc();
    e.picture = av_frame_alloc();
    e.sound = av_frame_alloc();
    if (!e.packet || !e.picture || !e.sound) return false;
    e.picture->format = AV_PIX_FMT_YUV420P;
    e.picture->width = kLogoMovieWidth;
    e.picture->height = kLogoMovieHeight;
    if (av_frame_get_buffer(e.picture, 0) < 0) return false;
    e.sound->format = AV_SAMPLE_FMT_S16;
    e.sound->sample_rate = kLogoMovieSoundRate;
    e.sound->nb_samples = kSoundFrameSamples;
    if (av_channel_layout_copy(&e.sound->ch_layout, &stereo) < 0) return false;
    if (av_frame_get_buffer(e.sound, 0) < 0) return false;
    // The stream is written to a dynamic memory buffer rather than a file, and read back after the
    // trailer.
    return avio_open_dyn_buf(&e.format->pb) >= 0;
}

}  // namespace

// Returns an empty vector if any step fails; otherwise the complete program stream bytes.
std::vector<uint8_t> encode_logo_movie() {
    Encoder e;
    if (!open_encoders(e)) return {};
    if (avformat_write_header(e.format, nullptr) < 0) return {};

    const std::vector<float> chime = make_chime();
    Canvas canvas(kLogoMovieWidth, kLogoMovieHeight);
    int sound_frame = 0;
    for (int frame = 0; frame < kLogoMovieFrames; ++frame) {
        // The sound up to the end of this picture goes first.
        while (sound_frame < kSoundFrames &&
               int64_t{sound_frame} * kSoundFrameSamples * kLogoMovieFps < int64_t{frame + 1} * kLogoMovieSoundRate) {
            if (av_frame_make_writable(e.sound) < 0) return {};
            int16_t* samples = reinterpret_cast<int16_t*>(e.sound->data[0]);
            const size_t base = static_cast<size_t>(sound_frame) * kSoundFrameSamples * 2;
            for (int i = 0; i < kSoundFrameSamples * 2; ++i) {
                // Clamping to -1..1 before scaling by 32767 keeps the rounded value inside the
                // int16 range.
                const float v = std::clamp(chime[base + i], -1.0f, 1.0f);
                samples[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
            }
            // The audio time base is one sample, so a frame's pts is its first sample's index.
            e.sound->pts = int64_t{sound_frame} * kSoundFrameSamples;
            if (!encode(e, e.audio, e.audio_stream, e.sound)) return {};
            ++sound_frame;
        }
        draw_logo_frame(canvas, frame);
        if (av_frame_make_writable(e.picture) < 0) return {};
        fill_yuv_frame(canvas, e.picture);
        // The video time base is one picture, so the pts is just the frame number.
        e.picture->pts = frame;
        if (!encode(e, e.video, e.video_stream, e.picture)) return {};
    }
    // Both encoders are drained, video first, before the trailer is written.
    if (!encode(e, e.video, e.video_stream, nullptr) || !encode(e, e.audio, e.audio_stream, nullptr)) {
        return {};
    }
    if (av_write_trailer(e.format) < 0) return {};
    uint8_t* buffer = nullptr;
    // Closing the dynamic buffer hands back its bytes and size; pb is cleared so the destructor
    // does not close it again.
    const int size = avio_close_dyn_buf(e.format->pb, &buffer);
    e.format->pb = nullptr;
    std::vector<uint8_t> bytes;
    if (buffer && size > 0) bytes.assign(buffer, buffer + size);
    av_free(buffer);
    return bytes;
}

// The whole MPEG stream is handed over as one byte vector, which is empty if encoding failed.
void write_logo_movie(DataSet& data) { save_encoded_sound(data, "gra\\logo.mpg", encode_logo_movie()); }
