// The start-up decode floor: a plain single-threaded program that reads and
// decodes exactly the given picture and sound files, one after another, with
// libpng, libjpeg and libvorbisfile, and does nothing else. The end-to-end
// measure of start-up compares the game's start-up with this.
//
//   quillondra-decode-floor LIST_FILE     (one path a line)
#include <png.h>
#include <stdio.h>
#include <jpeglib.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A missing file gives an empty vector, which main then matches to no decoder.
std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Uses libpng's simplified API to decode into a BGRA buffer sized by PNG_IMAGE_SIZE. Returns the
// byte count, or 0 if the header or pixel step fails.
size_t decode_png(const std::vector<uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return 0;
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A stride of 0 lets libpng use packed rows.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return 0;
    return pixels.size();
}

size_t decode_jpeg(const std::vector<uint8_t>& bytes) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // RGB output, so output_components is 3 and each row is width*3 bytes.
    const size_t stride = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
    std::vector<uint8_t> pixels(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Each row is written at its scanline's offset, so the buffer ends up as a packed
        // top-to-bottom image.
        JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels.size();
}

// Read cursor for the vorbis memory callback; pos only grows, and never past bytes->size().
struct Memory {
    const std::vector<uint8_t>* bytes;
    size_t pos = 0;
};

// Behaves like fread: copies up to size*count bytes and returns whole items. For example, size 1
// and count 4096 with 100 bytes left returns 100; the next call returns 0, which ends the stream.
size_t mem_read(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    const size_t want = size * count, left = m->bytes->size() - m->pos;
    const size_t n = want < left ? want : left;
    std::memcpy(out, m->bytes->data() + m->pos, n);
    m->pos += n;
    return size ? n / size : 0;
}

size_t decode_ogg(const std::vector<uint8_t>& bytes) {
    Memory m{&bytes};
    OggVorbis_File vf;
    // With only a read callback the stream is unseekable, so ov_pcm_total can return a negative
    // error. The size guess then falls back to 4096 bytes and the loop below grows the buffer.
    ov_callbacks callbacks{mem_read, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(&m, &vf, nullptr, 0, callbacks) != 0) return 0;
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    // Two bytes per 16-bit sample per channel, plus 4096 spare bytes.
    std::vector<char> pcm(static_cast<size_t>(frames > 0 ? frames : 0) * info->channels * 2 + 4096);
    size_t got = 0;
    int section = 0;
    for (;;) {
        // Doubling keeps at least 4096 free bytes before every read.
        if (pcm.size() - got < 4096) pcm.resize(pcm.size() * 2);
        // Asks for little-endian, 2-byte, signed samples.
        const long n = ov_read(&vf, pcm.data() + got, static_cast<int>(pcm.size() - got), 0, 2, 1, &section);
        // 0 ends the stream; a negative error also stops the loop, keeping the bytes read so far.
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ov_clear(&vf);
    return got;
}

size_t decode_bmp(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return 0;
    int32_t w = 0, h = 0;
    std::memcpy(&w, &bytes[18], 4);
    std::memcpy(&h, &bytes[22], 4);
    // Only the row count is needed, so a negative (top-down) height just loses its sign.
    if (h < 0) h = -h;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    uint32_t offset = 0;
    std::memcpy(&offset, &bytes[10], 4);
    // Rows of 3-byte pixels are padded to a multiple of 4 bytes; width 5 gives 15 bytes, rounded
    // up to 16.
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t at = offset + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            // Pixels whose bytes would lie past the end of the file stay 0.
            if (at + 2 < bytes.size())
                pixels[static_cast<size_t>(y) * w + x] =
                    0xFF000000u | bytes[at + 2] << 16 | bytes[at + 1] << 8 | bytes[at];
        }
    return pixels.size() * 4;
}

// Lowers only s, so suffix must be given in lower case.
bool ends_with(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quillondra-decode-floor LIST_FILE\n";
        return 2;
    }
    std::ifstream list(argv[1]);
    std::string path;
    size_t files = 0, decoded = 0;
    while (std::getline(list, path)) {
        if (path.empty()) continue;
        const std::vector<uint8_t> bytes = read_file(path);
        // The decoder is chosen by leading bytes (PNG signature, JPEG start marker, Ogg page tag)
        // and only BMP by extension. Files that match none are still counted but add no bytes.
        if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG", 4) == 0)
            decoded += decode_png(bytes);
        else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
            decoded += decode_jpeg(bytes);
        else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
            decoded += decode_ogg(bytes);
        else if (ends_with(path, ".bmp"))
            decoded += decode_bmp(bytes);
        ++files;
    }
    std::cout << files << " files, " << decoded << " bytes decoded\n";
    return 0;
}
