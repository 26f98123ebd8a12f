/*
 * Turns float sample buffers into Ogg Vorbis bytes and writes them into the data set.
 * make_sound_buffer sizes zeroed channels, encode_ogg_vorbis pushes the samples through the
 * libvorbis analysis chain into Ogg pages, and save_sound joins that to save_encoded_sound, which
 * records the first failure in the data set and counts the files written. The stream serial comes
 * from the asset name, so the same samples under the same name give the same bytes.
 */
#include "sound_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

SoundBuffer make_sound_buffer(double seconds, int channels) {
    SoundBuffer sound;
    // Any channel count other than 2 gives a mono buffer whose right vector stays empty.
    sound.channels = channels == 2 ? 2 : 1;
    // Rounds to the nearest frame: 1.6 s gives 70560 frames.
    const size_t frames = static_cast<size_t>(seconds * kSoundRate + 0.5);
    sound.left.assign(frames, 0.0f);
    if (sound.channels == 2) sound.right.assign(frames, 0.0f);
    return sound;
}

uint32_t sound_serial_number(const std::string& asset_name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : asset_name) hash = (hash ^ c) * 16777619u;
    // Kept to 31 bits so the cast to int for ogg_stream_init stays non-negative.
    return hash & 0x7FFFFFFF;
}

namespace {

void append_page(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> encode_ogg_vorbis(const SoundBuffer& sound, float quality, uint32_t serial) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, sound.channels, kSoundRate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "quillondra-datagen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, static_cast<int>(serial));

    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) append_page(out, page);

    const size_t frames = sound_frames(sound);
    size_t done = 0;
    bool end = false;
    while (!end) {
        // Samples go in blocks of at most 1024 frames; once all are written, n becomes 0 and
        // writing zero frames tells the encoder the stream has ended.
        const size_t n = std::min<size_t>(1024, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                // Samples outside -1..1 are clamped before encoding; a mono sound fills only
                // channel 0.
                buffer[0][i] = std::clamp(sound.left[done + i], -1.0f, 1.0f);
                if (sound.channels == 2) buffer[1][i] = std::clamp(sound.right[done + i], -1.0f, 1.0f);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    append_page(out, page);
                    if (ogg_page_eos(&page)) end = true;
                }
            }
        }
        // The zero-frame pass is the last one even if no page reported end of stream; the flush
        // after the loop then emits whatever is left.
        if (n == 0) end = true;
    }
    while (ogg_stream_flush(&stream, &page)) append_page(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

void save_encoded_sound(DataSet& data, const std::string& asset_name, const std::vector<uint8_t>& bytes) {
    if (!data_set_ok(data)) return;
    const std::string path = asset_file_path(data, asset_name);
    if (bytes.empty()) {
        data.error = "cannot encode '" + path + "'";
        return;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A short write or a failed close both count as failure, so files_written only grows for a
    // complete file.
    bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) {
        data.error = "cannot write '" + path + "'";
        return;
    }
    ++data.files_written;
}

void save_sound(DataSet& data, const std::string& asset_name, const SoundBuffer& sound, float quality) {
    if (!data_set_ok(data)) return;
    save_encoded_sound(data, asset_name, encode_ogg_vorbis(sound, quality, sound_serial_number(asset_name)));
}
