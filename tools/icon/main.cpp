// quillondra-icon OUTDIR SIZE...: writes the program's icon as OUTDIR/SIZE/quillondra.png
// for each size (the picture the window shows, drawn at that size).
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/icon_drawing.h"

namespace {

// Converts packed pixels (alpha in the top byte, then red, green, blue) into 8-bit RGBA rows, so
// 0x80FF0000 becomes the bytes FF 00 00 80. `argb` must hold size*size pixels, row by row from the
// top.
bool write_rgba_png(const std::string& path, int size, const std::vector<uint32_t>& argb) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row(static_cast<size_t>(size) * 4);
    bool ok = png && info;
    // libpng reports errors by longjmp back to here, which sets ok to false and falls through to
    // the shared cleanup, so the file is still closed.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const uint32_t p = argb[static_cast<size_t>(y) * size + x];
                row[x * 4] = static_cast<uint8_t>(p >> 16);
                row[x * 4 + 1] = static_cast<uint8_t>(p >> 8);
                row[x * 4 + 2] = static_cast<uint8_t>(p);
                row[x * 4 + 3] = static_cast<uint8_t>(p >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    // Null is passed for any struct that was never created. The close result also counts, so a
    // failed final flush fails the write.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return (std::fclose(f) == 0) && ok;
}

// EEXIST counts as success, so a rerun over the same OUTDIR works. mkdir makes only one level, so
// OUTDIR's parent must already exist.
bool make_folder(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quillondra-icon OUTDIR SIZE...\n");
        return 2;
    }
    const std::string out = argv[1];
    if (!make_folder(out)) {
        std::fprintf(stderr, "quillondra-icon: %s: %s\n", out.c_str(), std::strerror(errno));
        return 1;
    }
    // Sizes are handled in order, and the first failure stops the run, leaving earlier icons on
    // disk. Exit code 2 means bad arguments and 1 means an I/O failure.
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const std::vector<uint32_t> pixels = draw_program_icon(size);
        if (pixels.empty()) {
            std::fprintf(stderr, "quillondra-icon: bad size \"%s\"\n", argv[i]);
            return 2;
        }
        // The folder is named from the parsed number, so "016" writes to OUTDIR/16.
        const std::string folder = out + "/" + std::to_string(size);
        const std::string path = folder + "/quillondra.png";
        if (!make_folder(folder) || !write_rgba_png(path, size, pixels)) {
            std::fprintf(stderr, "quillondra-icon: %s: cannot write the icon\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
