// ffmpeg's libraries (the movie decoder), opened at their first use rather
// than when the program starts: linking them loads some 130 shared libraries,
// which costs a game that shows no movie about 0.08 s of CPU at every start.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Every function of theirs the program calls.
// clang-format off
#define QUILLONDRA_FFMPEG_FUNCTIONS(F)                                                                           \
    F(av_channel_layout_compare) F(av_channel_layout_copy) F(av_channel_layout_default)                        \
    F(av_channel_layout_uninit) F(av_dict_free) F(av_dict_set) F(av_find_best_stream) F(av_frame_alloc)        \
    F(av_frame_free) F(av_frame_unref) F(av_free) F(av_freep) F(av_log_set_level) F(av_malloc)                 \
    F(av_packet_alloc) F(av_packet_free) F(av_packet_unref) F(av_read_frame) F(av_rescale_q_rnd)               \
    F(av_rescale_rnd) F(avcodec_alloc_context3) F(avcodec_find_decoder) F(avcodec_free_context)                \
    F(avcodec_open2) F(avcodec_parameters_to_context) F(avcodec_receive_frame) F(avcodec_send_packet)          \
    F(avformat_alloc_context) F(avformat_close_input) F(avformat_find_stream_info) F(avformat_open_input)      \
    F(avio_alloc_context) F(avio_context_free) F(swr_alloc_set_opts2) F(swr_convert) F(swr_free)               \
    F(swr_get_out_samples) F(swr_init) F(sws_scale) F(sws_getCachedContext) F(sws_freeContext)                 \
    F(avformat_version) F(avcodec_version) F(avutil_version) F(swscale_version) F(swresample_version)
// clang-format on

struct FfmpegLibrary {
#define QUILLONDRA_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    QUILLONDRA_FFMPEG_FUNCTIONS(QUILLONDRA_FFMPEG_POINTER)
#undef QUILLONDRA_FFMPEG_POINTER
};

// The libraries, opened at the first call; null when they cannot be opened
// (said once in the diagnostics log).
const FfmpegLibrary* ffmpeg_library();
