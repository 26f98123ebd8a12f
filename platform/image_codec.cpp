// Picture decoding: PNG through libpng, JPEG through libjpeg, BMP by our own reader.
// Every decoder works on a byte buffer that may be short, corrupt or hostile: all
// sizes are checked before anything is read or allocated, and library errors come
// back here through longjmp and turn into a plain false.
//
// The setjmp functions below keep all their state in a job record owned by the
// caller and create no C++ objects of their own, so a longjmp never skips a
// destructor, and the caller releases the library state whatever happened.
#include "platform/image_codec.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

// Pictures larger than this are refused before any pixel memory is taken.
constexpr uint32_t kMaxSide = 16384;
// Both sides at their largest would be 16384 x 16384 pixels, far past this bound, so the pixel
// count is the tighter limit: 16384 x 4096 is the largest full-width picture accepted, and 16384 x
// 4097 is refused.
constexpr uint64_t kMaxPixels = (256ull * 1024 * 1024) / 4;  // 256 MiB of 32-bit pixels

// The product is taken in 64 bits, so it cannot overflow for any 32-bit sides. A zero side is
// refused, which also catches the negative sizes that callers pass in as 0.
bool size_acceptable(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// A negative key turns keying off. Only the low 24 bits are compared, so the key's own top byte
// plays no part. A match keeps its colour and only loses its alpha: with key 0xFF00FF, pixel
// 0xFFFF00FF becomes 0x00FF00FF.
void apply_colour_key(Picture& picture, int32_t colour_key) {
    if (colour_key < 0) return;
    const uint32_t key = static_cast<uint32_t>(colour_key) & 0xFFFFFFu;
    for (uint32_t& p : picture.pixels) {
        if ((p & 0xFFFFFFu) == key) p &= 0xFFFFFFu;
    }
}

// ---------------------------------------------------------------- PNG

struct PngSource {
    // The bytes libpng reads from; pos only grows, and the read callback keeps it at or below
    // size.
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

// Owned by the caller so that the libpng pointers and the vectors outlive a longjmp out of
// run_png_read and can still be released or moved afterwards.
struct PngReadJob {
    PngSource source;
    png_structp png = nullptr;
    png_infop info = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    // The pixels as 0xAARRGGBB words: libpng writes B, G, R, A bytes straight
    // into them on a little-endian machine; elsewhere R, G, B, A bytes that
    // are turned round afterwards.
    std::vector<uint32_t> pixels;
    // One pointer per row into pixels, the form png_read_image takes.
    std::vector<png_bytep> rows;
    bool out_of_memory = false;  // an allocation failed on the way
};

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// The length > size - pos test cannot wrap, unlike pos + length > size. png_error ends in
// png_fail, which jumps back to the setjmp in run_png_read.
void png_read_from_memory(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (src == nullptr || length > src->size - src->pos) {
        png_error(png, "read past the end of the data");
    }
    std::memcpy(out, src->data + src->pos, length);
    src->pos += length;
}

// libpng needs its error handler not to return, so it jumps back to the setjmp point set by
// png_jmpbuf.
[[noreturn]] void png_fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void png_ignore_warning(png_structp, png_const_charp) {}

// Reads the whole picture as 8-bit RGBA rows into job.pixels, or with
// header_only only as far as its size and pixel layout. The caller owns and
// releases the libpng state.
bool run_png_read(PngReadJob& job, bool header_only) {
    // A nonzero setjmp result means png_fail jumped back here from somewhere below, and the read
    // counts as failed.
    if (setjmp(png_jmpbuf(job.png))) return false;

    png_set_read_fn(job.png, &job.source, png_read_from_memory);
    // libpng then refuses larger sides itself while reading the header, before this code sees
    // them.
    png_set_user_limits(job.png, kMaxSide, kMaxSide);
    png_read_info(job.png, job.info);

    const png_uint_32 width = png_get_image_width(job.png, job.info);
    const png_uint_32 height = png_get_image_height(job.png, job.info);
    // This adds the pixel-count bound that the libpng side limits do not cover.
    if (!size_acceptable(width, height)) return false;

    const int colour_type = png_get_color_type(job.png, job.info);
    const int bit_depth = png_get_bit_depth(job.png, job.info);
    const bool has_trns = png_get_valid(job.png, job.info, PNG_INFO_tRNS) != 0;

    // These transforms turn every colour type into 8-bit four-channel rows. For example, 2-bit
    // grey is widened to 8 bits, copied into R, G and B, and given an opaque alpha.
    if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(job.png);
    if (colour_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) {
        png_set_expand_gray_1_2_4_to_8(job.png);
    }
    if (has_trns) png_set_tRNS_to_alpha(job.png);
    if (bit_depth == 16) png_set_strip_16(job.png);
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(job.png);
    }
    // A filler is added only when no alpha would exist otherwise; a tRNS chunk has already become
    // an alpha channel above.
    if ((colour_type & PNG_COLOR_MASK_ALPHA) == 0 && !has_trns) {
        png_set_add_alpha(job.png, 0xFF, PNG_FILLER_AFTER);
    }
    // With this, the byte order in memory is B, G, R, A, which a little-endian uint32_t reads as
    // 0xAARRGGBB.
    if (kLittleEndian) png_set_bgr(job.png);
    // This makes png_read_image run every interlace pass, so interlaced files fill the same row
    // buffers.
    png_set_interlace_handling(job.png);
    // The checks below must see the layout after the transforms, which only this call works out.
    png_read_update_info(job.png, job.info);

    // This catches any layout the transforms left other than four 8-bit channels. The rowbytes
    // test ensures each row fits exactly into width 32-bit words of job.pixels.
    if (png_get_channels(job.png, job.info) != 4 || png_get_bit_depth(job.png, job.info) != 8 ||
        png_get_rowbytes(job.png, job.info) != static_cast<size_t>(width) * 4) {
        return false;
    }

    job.width = width;
    job.height = height;
    // The header-only path stops here, before any pixel memory is taken.
    if (header_only) return true;
    // A bad_alloc thrown here reaches the catch in read_png.
    job.pixels.resize(static_cast<size_t>(width) * height);
    job.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        job.rows[y] = reinterpret_cast<png_bytep>(job.pixels.data() + static_cast<size_t>(y) * width);
    }
    png_read_image(job.png, job.rows.data());
    // The end of the file (text chunks after the pixels, IEND) is of no interest.
    return true;
}

// Runs run_png_read over the bytes with the libpng state made and released here.
bool read_png(const uint8_t* bytes, size_t size, bool header_only, PngReadJob& job) {
    // job.source must be filled before run_png_read hands its address to png_set_read_fn.
    job.source.data = bytes;
    job.source.size = size;
    // Registering png_fail here routes every libpng error to a longjmp rather than the library's
    // default handling.
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, png_ignore_warning);
    if (job.png == nullptr) return false;
    job.info = png_create_info_struct(job.png);
    bool ok = false;
    if (job.info != nullptr) {
        // The vector resizes in run_png_read are the only C++ allocations, and their failure is
        // reported apart from a bad file.
        try {
            ok = run_png_read(job, header_only);
        } catch (const std::bad_alloc&) {
            ok = false;
            job.out_of_memory = true;
        }
    }
    // Both structs are released on every path. The info pointer is passed only if it was made.
    png_destroy_read_struct(&job.png, job.info != nullptr ? &job.info : nullptr, nullptr);
    return ok;
}

bool decode_png(const uint8_t* bytes, size_t size, Picture& out, PngReadJob& job) {
    if (!read_png(bytes, size, false, job)) return false;

    out.width = static_cast<int>(job.width);
    out.height = static_cast<int>(job.height);
    // On big-endian machines the words hold R, G, B, A bytes and are rearranged into 0xAARRGGBB
    // one by one.
    if (!kLittleEndian) {
        for (uint32_t& px : job.pixels) {
            uint8_t b[4];
            std::memcpy(b, &px, 4);  // R, G, B, A
            px = argb(b[3], b[0], b[1], b[2]);
        }
    }
    // job.pixels is emptied here; the caller's job keeps only its flags.
    out.pixels = std::move(job.pixels);
    return true;
}

// ---------------------------------------------------------------- JPEG

struct JpegErrorManager {
    // pub must stay the first member: jpeg_fail casts the jpeg_error_mgr pointer libjpeg holds
    // back to JpegErrorManager.
    jpeg_error_mgr pub;
    jmp_buf jump;
};

struct JpegReadJob {
    const uint8_t* data = nullptr;
    size_t size = 0;
    jpeg_decompress_struct cinfo;
    JpegErrorManager error;
    // Set once jpeg_create_decompress has run, so read_jpeg destroys the decompressor only when it
    // exists, even after a jump.
    bool created = false;
    uint32_t width = 0;
    uint32_t height = 0;
    int components = 0;
    std::vector<uint8_t> samples;
    bool out_of_memory = false;  // an allocation failed on the way
};

// Replaces libjpeg's error exit, which would otherwise end the process. It jumps to the setjmp in
// run_jpeg_read.
[[noreturn]] void jpeg_fail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    longjmp(err->jump, 1);
}

// Warnings and trace messages are dropped, so nothing is printed while decoding.
void jpeg_quiet_message(j_common_ptr, int) {}
void jpeg_quiet_output(j_common_ptr) {}

// Decodes into job.samples (RGB or grey, job.components bytes a pixel), or with
// header_only reads only as far as the size and colour layout. A file cut short
// decodes with its missing part filled in by the library, as viewers show it.
bool run_jpeg_read(JpegReadJob& job, bool header_only) {
    // A nonzero setjmp result means jpeg_fail jumped back; created tells the caller what must be
    // released.
    if (setjmp(job.error.jump)) return false;

    jpeg_create_decompress(&job.cinfo);
    job.created = true;
    // Progressive pictures keep all their coefficients in memory: bound that too.
    job.cinfo.mem->max_memory_to_use = 256L * 1024 * 1024;
    jpeg_mem_src(&job.cinfo, job.data, static_cast<unsigned long>(job.size));
    // Passing TRUE means a stream holding only tables, with no picture, is an error.
    if (jpeg_read_header(&job.cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (!size_acceptable(job.cinfo.image_width, job.cinfo.image_height)) return false;

    // The library converts YCbCr to RGB itself, so output is always one or three components.
    // Colour spaces it cannot turn into those are refused.
    switch (job.cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
            job.cinfo.out_color_space = JCS_GRAYSCALE;
            break;
        case JCS_YCbCr:
        case JCS_RGB:
            job.cinfo.out_color_space = JCS_RGB;
            break;
        default:  // CMYK, YCCK and anything unknown
            return false;
    }
    if (header_only) {
        // The output size and layout jpeg_start_decompress would settle on.
        jpeg_calc_output_dimensions(&job.cinfo);
        const int components = job.cinfo.out_color_components;
        return (components == 1 || components == 3) && size_acceptable(job.cinfo.output_width, job.cinfo.output_height);
    }
    jpeg_start_decompress(&job.cinfo);
    const int components = job.cinfo.output_components;
    // This is checked again on the real decompression settings, because the output size and
    // component count are fixed only by jpeg_start_decompress.
    if ((components != 1 && components != 3) || !size_acceptable(job.cinfo.output_width, job.cinfo.output_height)) {
        return false;
    }
    job.width = job.cinfo.output_width;
    job.height = job.cinfo.output_height;
    job.components = components;
    // Rows are packed with no padding: a 100-pixel RGB row takes 300 bytes.
    const size_t stride = static_cast<size_t>(job.width) * components;
    job.samples.resize(stride * job.height);
    // output_scanline advances with each row read, so each row lands at its own offset in samples.
    while (job.cinfo.output_scanline < job.cinfo.output_height) {
        JSAMPROW row = job.samples.data() + stride * job.cinfo.output_scanline;
        if (jpeg_read_scanlines(&job.cinfo, &row, 1) != 1) return false;
    }
    // Reached only when every scanline has been read.
    jpeg_finish_decompress(&job.cinfo);
    return true;
}

// Runs run_jpeg_read over the bytes with the libjpeg state made and released here.
bool read_jpeg(const uint8_t* bytes, size_t size, bool header_only, JpegReadJob& job) {
    // run_jpeg_read reads the buffer from these fields.
    job.data = bytes;
    job.size = size;
    // Zeroing makes cinfo a known state before libjpeg touches it.
    std::memset(&job.cinfo, 0, sizeof job.cinfo);
    // The error manager is in place before jpeg_create_decompress, so errors during creation also
    // jump back instead of exiting.
    job.cinfo.err = jpeg_std_error(&job.error.pub);
    job.error.pub.error_exit = jpeg_fail;
    job.error.pub.emit_message = jpeg_quiet_message;
    job.error.pub.output_message = jpeg_quiet_output;
    bool ok = false;
    try {
        ok = run_jpeg_read(job, header_only);
    } catch (const std::bad_alloc&) {
        ok = false;
        job.out_of_memory = true;
    }
    // Destroy is skipped when creation never happened, such as a jump out of
    // jpeg_create_decompress itself.
    if (job.created) jpeg_destroy_decompress(&job.cinfo);
    return ok;
}

// JPEG has no alpha, so every pixel comes out opaque. Grey samples are copied into all three
// channels.
bool decode_jpeg(const uint8_t* bytes, size_t size, Picture& out, JpegReadJob& job) {
    if (!read_jpeg(bytes, size, false, job)) return false;

    out.width = static_cast<int>(job.width);
    out.height = static_cast<int>(job.height);
    out.pixels.resize(static_cast<size_t>(job.width) * job.height);
    const uint8_t* p = job.samples.data();
    if (job.components == 3) {
        for (uint32_t& px : out.pixels) {
            px = argb(255, p[0], p[1], p[2]);
            p += 3;
        }
    } else {
        for (uint32_t& px : out.pixels) {
            px = argb(255, p[0], p[0], p[0]);
            p += 1;
        }
    }
    return true;
}

// ---------------------------------------------------------------- BMP

constexpr uint32_t kBiRgb = 0;
// BMP compression codes as stored in the info header.
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

// Fields are little-endian in the file, so they are built byte by byte, whatever the host order.
uint16_t read_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t read_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// One channel of a BI_BITFIELDS pixel: where it sits and how wide it is.
struct ChannelMask {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

// shift is the lowest set bit and bits runs up to the highest. For 0x03E0, shift is 5 and the top
// bit is 9, so bits is 5. A zero mask leaves bits at 0, which means the channel is absent.
ChannelMask make_channel(uint32_t mask) {
    ChannelMask c;
    c.mask = mask;
    if (mask == 0) return c;
    while (((mask >> c.shift) & 1u) == 0) ++c.shift;
    int top = 31;
    while (((mask >> top) & 1u) == 0) --top;
    c.bits = top - c.shift + 1;
    return c;
}

// Widens a channel to 8 bits by repeating its bit pattern (5-bit 31 -> 255),
// or keeps its top 8 bits when it is wider.
uint32_t channel_value(const ChannelMask& c, uint32_t pixel) {
    if (c.bits == 0) return 0;
    const uint32_t v = (pixel & c.mask) >> c.shift;
    if (c.bits >= 8) return (v >> (c.bits - 8)) & 0xFF;
    uint32_t out = 0;
    for (int pos = 8 - c.bits;; pos -= c.bits) {
        if (pos >= 0) {
            out |= v << pos;
        } else {
            out |= v >> -pos;
            break;
        }
    }
    return out & 0xFF;
}

// Filled only by read_bmp_info; the decoders read it unchanged. Unused palette entries are set to
// opaque black.
struct BmpInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    bool top_down = false;
    int bpp = 0;
    uint32_t compression = kBiRgb;
    uint64_t pixel_offset = 0;
    uint32_t palette[256] = {};
    uint32_t palette_count = 0;
    ChannelMask red, green, blue, alpha;
};

// Reads and checks the headers and the palette. Every offset is checked against
// the buffer; nothing is allocated here.
bool read_bmp_info(const uint8_t* bytes, size_t size, BmpInfo& info) {
    // The 14-byte file header plus the 4-byte size field that starts the info header are needed
    // before anything is read.
    if (size < 14 + 4) return false;
    // The pixel data offset sits at byte 10 of the file header; it is checked against size at the
    // end.
    info.pixel_offset = read_u32(bytes + 10);
    const uint64_t header_size = read_u32(bytes + 14);
    // The whole info header must lie inside the buffer, so every read through h below stays in
    // bounds.
    if (14 + header_size > size) return false;
    const uint8_t* h = bytes + 14;

    uint64_t palette_offset = 14 + header_size;
    uint32_t palette_entry_size = 4;
    uint32_t colours_used = 0;
    int64_t signed_height = 0;
    int64_t signed_width = 0;

    // The 12-byte header holds 16-bit width and height and uses 3-byte palette entries.
    if (header_size == 12) {  // OS/2 core header
        signed_width = read_u16(h + 4);
        signed_height = read_u16(h + 6);
        info.bpp = read_u16(h + 10);
        palette_entry_size = 3;
    } else if (header_size == 40 || header_size == 52 || header_size == 56 || header_size == 64 || header_size == 108 ||
               header_size == 124) {
        // Width and height are signed 32-bit fields; a negative height marks a top-down picture.
        signed_width = static_cast<int32_t>(read_u32(h + 4));
        signed_height = static_cast<int32_t>(read_u32(h + 8));
        info.bpp = read_u16(h + 14);
        info.compression = read_u32(h + 16);
        // The colour count is the 32nd byte of the info header; 0 means the default for the bit
        // depth.
        colours_used = read_u32(h + 32);
        const bool bitfields = info.compression == kBiBitfields || info.compression == kBiAlphaBitfields;
        if (bitfields) {
            // OS/2 2.x headers use these numbers for Huffman and RLE24 pictures.
            if (header_size == 64) return false;
            if (info.bpp != 16 && info.bpp != 32) return false;
            const uint8_t* masks = h + 40;
            // A 40-byte header keeps its masks just after itself, so they must fit in the buffer
            // and push the palette back. Longer headers hold them inside.
            if (header_size == 40) {
                const uint64_t mask_bytes = info.compression == kBiAlphaBitfields ? 16 : 12;
                if (14 + header_size + mask_bytes > size) return false;
                palette_offset += mask_bytes;
            }
            info.red = make_channel(read_u32(masks));
            info.green = make_channel(read_u32(masks + 4));
            info.blue = make_channel(read_u32(masks + 8));
            // The alpha mask is read only when the compression names one or the header is long
            // enough to hold it; otherwise alpha.bits stays 0 and pixels are opaque.
            if (info.compression == kBiAlphaBitfields || header_size >= 56) {
                info.alpha = make_channel(read_u32(masks + 12));
            }
        } else if (info.compression == kBiRle8) {
            if (info.bpp != 8) return false;
        } else if (info.compression == kBiRle4) {
            if (info.bpp != 4) return false;
        } else if (info.compression != kBiRgb) {
            return false;
        }
    } else {
        return false;
    }

    // Height is made positive here so the size check sees a real row count.
    if (signed_height < 0) {
        info.top_down = true;
        signed_height = -signed_height;
        // Compressed pictures are always stored bottom-up.
        if (info.compression == kBiRle8 || info.compression == kBiRle4) return false;
    }
    // A negative width is passed as 0, so size_acceptable refuses it.
    if (!size_acceptable(static_cast<uint64_t>(signed_width < 0 ? 0 : signed_width),
                         static_cast<uint64_t>(signed_height))) {
        return false;
    }
    info.width = static_cast<uint32_t>(signed_width);
    info.height = static_cast<uint32_t>(signed_height);

    switch (info.bpp) {
        case 1:
        case 4:
        case 8: {
            // max_colours is 2, 16 or 256; a palette is never read past that.
            const uint32_t max_colours = 1u << info.bpp;
            if (colours_used > 256) return false;
            uint32_t count = colours_used;
            if (count == 0) {
                // A full palette, unless the pixels start (or the file ends) before it
                // does: some writers store only the colours they use.
                count = max_colours;
                // Example: a 40-byte header puts the palette at 54. With pixels at 118 there is
                // room for (118 - 54) / 4 = 16 entries, so an 8-bit picture gets 16 colours.
                const uint64_t palette_end =
                    info.pixel_offset > palette_offset ? std::min<uint64_t>(info.pixel_offset, size) : size;
                const uint64_t room =
                    palette_end > palette_offset ? (palette_end - palette_offset) / palette_entry_size : 0;
                if (room < count) count = static_cast<uint32_t>(room);
                if (count == 0) return false;
            }
            if (count > max_colours) count = max_colours;
            // This check also covers a declared colour count that would run past the buffer.
            if (palette_offset + static_cast<uint64_t>(count) * palette_entry_size > size) {
                return false;
            }
            for (uint32_t i = 0; i < count; ++i) {
                const uint8_t* e = bytes + palette_offset + static_cast<uint64_t>(i) * palette_entry_size;
                // Entries are stored B, G, R (and a spare byte in 4-byte entries); the spare byte
                // is ignored.
                info.palette[i] = argb(255, e[2], e[1], e[0]);
            }
            // Indices past a short palette show black.
            for (uint32_t i = count; i < 256; ++i) info.palette[i] = argb(255, 0, 0, 0);
            info.palette_count = count;
            break;
        }
        case 16:
            // Without masks, 16-bit pixels are read as 5-5-5 with the top bit unused.
            if (info.compression == kBiRgb) {
                info.red = make_channel(0x7C00);
                info.green = make_channel(0x03E0);
                info.blue = make_channel(0x001F);
            }
            break;
        case 24:
            if (info.compression != kBiRgb) return false;
            break;
        case 32:
            // Without masks, the top byte of a 32-bit pixel is ignored and the picture is opaque.
            if (info.compression == kBiRgb) {
                info.red = make_channel(0xFF0000);
                info.green = make_channel(0x00FF00);
                info.blue = make_channel(0x0000FF);
            }
            break;
        default:
            return false;
    }
    // The RLE decoder relies on this, since it reads from pixel_offset onward without another
    // check.
    if (info.pixel_offset >= size) return false;
    return true;
}

bool decode_bmp_uncompressed(const uint8_t* bytes, size_t size, const BmpInfo& info, Picture& out) {
    // Rows are padded to 4-byte multiples. A 3-pixel 24-bit row is (72 + 31) / 32 = 3 words, which
    // is 12 bytes.
    const uint64_t stride = ((static_cast<uint64_t>(info.width) * info.bpp + 31) / 32) * 4;
    // All rows must fit in the buffer. This is 64-bit arithmetic that the size limits keep far
    // from overflow.
    if (info.pixel_offset + stride * info.height > size) return false;

    out.width = static_cast<int>(info.width);
    out.height = static_cast<int>(info.height);
    out.pixels.assign(static_cast<size_t>(info.width) * info.height, 0);
    bool any_alpha = false;
    for (uint32_t row = 0; row < info.height; ++row) {
        const uint8_t* src = bytes + info.pixel_offset + stride * row;
        // Bottom-up files store the last picture row first.
        const uint32_t y = info.top_down ? row : info.height - 1 - row;
        uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * info.width;
        for (uint32_t x = 0; x < info.width; ++x) {
            switch (info.bpp) {
                case 1:
                    // 1-bit pixels are packed most significant bit first: pixel 0 is bit 7 of the
                    // first byte.
                    dst[x] = info.palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                    break;
                case 4:
                    // The high nibble holds the even pixel, the low nibble the odd one.
                    dst[x] = info.palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
                    break;
                case 8:
                    dst[x] = info.palette[src[x]];
                    break;
                case 24: {
                    const uint8_t* p = src + x * 3;
                    dst[x] = argb(255, p[2], p[1], p[0]);
                    break;
                }
                case 16:
                case 32: {
                    const uint32_t v = info.bpp == 16 ? read_u16(src + x * 2) : read_u32(src + x * 4);
                    const uint32_t a = info.alpha.bits == 0 ? 255 : channel_value(info.alpha, v);
                    // This records whether any pixel had a nonzero alpha, for the all-zero case
                    // after the loop.
                    if (a != 0) any_alpha = true;
                    dst[x] =
                        argb(a, channel_value(info.red, v), channel_value(info.green, v), channel_value(info.blue, v));
                    break;
                }
            }
        }
    }
    // Some writers declare an alpha mask and leave it all zero: such a picture is
    // meant to be opaque, not invisible.
    if (info.alpha.bits != 0 && !any_alpha) {
        for (uint32_t& p : out.pixels) p |= 0xFF000000u;
    }
    return true;
}

// RLE8 and RLE4 streams. Pixels the stream skips (deltas, early ends of lines or
// of the picture) take palette entry 0.
bool decode_bmp_rle(const uint8_t* bytes, size_t size, const BmpInfo& info, Picture& out) {
    // Every pixel starts as palette entry 0, which is what skipped pixels show.
    const bool rle4 = info.compression == kBiRle4;
    out.width = static_cast<int>(info.width);
    out.height = static_cast<int>(info.height);
    out.pixels.assign(static_cast<size_t>(info.width) * info.height, info.palette[0]);

    const uint8_t* p = bytes + info.pixel_offset;
    const uint8_t* end = bytes + size;
    uint32_t x = 0;
    // y counts up from the bottom, so the row index is flipped when a pixel is stored.
    uint32_t y = 0;  // counted from the bottom row
    // Pixels past the right edge or the top are dropped. x stops at width, so an overlong run
    // cannot spill into the next row.
    auto put = [&](uint32_t index) {
        if (x < info.width && y < info.height) {
            out.pixels[static_cast<size_t>(info.height - 1 - y) * info.width + x] = info.palette[index & 0xFF];
        }
        if (x < info.width) ++x;
    };
    // Each command needs two bytes; decoding also stops once y has passed the top row.
    while (end - p >= 2 && y < info.height) {
        const uint32_t count = p[0];
        const uint32_t value = p[1];
        p += 2;
        if (count > 0) {
            // An encoded run repeats one index. In RLE4 it alternates the high and low nibble of
            // value.
            for (uint32_t i = 0; i < count && x < info.width; ++i) {
                put(rle4 ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of picture
            break;
        } else if (value == 2) {  // delta
            // A delta needs its two offset bytes; if they are missing, decoding stops.
            if (end - p < 2) break;
            x += p[0];
            if (x > info.width) x = info.width;
            y += p[1];
            p += 2;
        } else {  // a literal run of `value` pixels, padded to an even byte count
            // Example: an RLE4 literal of 5 pixels takes (5 + 1) / 2 = 3 bytes, padded to 4.
            const uint32_t data_bytes = rle4 ? (value + 1) / 2 : value;
            const uint32_t padded = (data_bytes + 1) & ~1u;
            // The data itself must be present. Missing padding only ends decoding after the pixels
            // are drawn.
            if (static_cast<uint64_t>(end - p) < data_bytes) break;
            for (uint32_t i = 0; i < value; ++i) {
                put(rle4 ? ((i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4)) : p[i]);
            }
            if (static_cast<uint64_t>(end - p) < padded) break;
            p += padded;
        }
    }
    // A stream that stops early still counts as decoded; the rest of the picture stays at palette
    // entry 0.
    return true;
}

// read_bmp_info allocates nothing, so only the pixel buffer of the decoders can throw bad_alloc.
bool decode_bmp(const uint8_t* bytes, size_t size, Picture& out, bool& out_of_memory) {
    BmpInfo info;
    if (!read_bmp_info(bytes, size, info)) return false;
    try {
        if (info.compression == kBiRle8 || info.compression == kBiRle4) {
            return decode_bmp_rle(bytes, size, info, out);
        }
        return decode_bmp_uncompressed(bytes, size, info, out);
    } catch (const std::bad_alloc&) {
        out_of_memory = true;
        return false;
    }
}

// ---------------------------------------------------------------- PNG writing

struct PngWriteJob {
    // file is opened by write_png_rgb and closed there whatever run_png_write does.
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0;
    int height = 0;
    const uint8_t* rgb = nullptr;
};

// Writes 8-bit RGB rows, not interlaced, at compression level 6; a libpng error jumps back to the
// setjmp and returns false.
bool run_png_write(PngWriteJob& job) {
    if (setjmp(png_jmpbuf(job.png))) return false;
    png_init_io(job.png, job.file);
    png_set_IHDR(job.png, job.info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(job.png, 6);
    png_write_info(job.png, job.info);
    const size_t stride = static_cast<size_t>(job.width) * 3;
    for (int y = 0; y < job.height; ++y) {
        // Each row is width * 3 bytes taken straight from the caller's buffer.
        png_write_row(job.png, job.rgb + stride * static_cast<size_t>(y));
    }
    png_write_end(job.png, nullptr);
    return true;
}

enum class PictureFormat { unknown, png, jpeg, bmp };

// The format is chosen by its leading bytes alone, never by a file name. Too short a buffer, or a
// null one, is unknown.
PictureFormat format_of(const uint8_t* bytes, size_t size) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes == nullptr) return PictureFormat::unknown;
    if (size >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0) return PictureFormat::png;
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return PictureFormat::jpeg;
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return PictureFormat::bmp;
    return PictureFormat::unknown;
}

}  // namespace

// Reads only as much as the size needs: a libpng or libjpeg header pass, or the BMP headers. No
// pixel memory is taken, and width and height are left alone on failure.
bool picture_header_size(const uint8_t* bytes, size_t size, int& width, int& height) {
    switch (format_of(bytes, size)) {
        case PictureFormat::png: {
            PngReadJob job;
            if (!read_png(bytes, size, true, job)) return false;
            width = static_cast<int>(job.width);
            height = static_cast<int>(job.height);
            return true;
        }
        case PictureFormat::jpeg: {
            JpegReadJob job;
            if (!read_jpeg(bytes, size, true, job)) return false;
            width = static_cast<int>(job.width);
            height = static_cast<int>(job.height);
            return true;
        }
        case PictureFormat::bmp: {
            BmpInfo info;
            if (!read_bmp_info(bytes, size, info)) return false;
            width = static_cast<int>(info.width);
            height = static_cast<int>(info.height);
            return true;
        }
        case PictureFormat::unknown:
            break;
    }
    return false;
}

bool picture_header_reads(const uint8_t* bytes, size_t size) {
    int width = 0;
    int height = 0;
    return picture_header_size(bytes, size, width, height);
}

// The picture is decoded into a local and moved into out only on success, so out is untouched on
// failure. out_of_memory may be null; when set, it tells a lack of memory apart from bad data.
bool decode_picture(const uint8_t* bytes, size_t size, int32_t colour_key, Picture& out, bool* out_of_memory) {
    if (out_of_memory) *out_of_memory = false;
    Picture picture;
    bool ok = false;
    bool short_of_memory = false;
    try {
        switch (format_of(bytes, size)) {
            case PictureFormat::png: {
                PngReadJob job;
                ok = decode_png(bytes, size, picture, job);
                short_of_memory = job.out_of_memory;
                break;
            }
            case PictureFormat::jpeg: {
                JpegReadJob job;
                ok = decode_jpeg(bytes, size, picture, job);
                short_of_memory = job.out_of_memory;
                break;
            }
            case PictureFormat::bmp:
                ok = decode_bmp(bytes, size, picture, short_of_memory);
                break;
            case PictureFormat::unknown:
                break;
        }
    } catch (const std::bad_alloc&) {
        ok = false;
        short_of_memory = true;
    }
    if (!ok) {
        if (out_of_memory) *out_of_memory = short_of_memory;
        return false;
    }
    // The colour key is applied once, after decoding, the same way for every format.
    apply_colour_key(picture, colour_key);
    out = std::move(picture);
    return true;
}

// rgb must hold height rows of width * 3 bytes. Sizes outside the decode limits are refused before
// the file is opened.
bool write_png_rgb(const std::string& path, int width, int height, const uint8_t* rgb) {
    if (rgb == nullptr || !size_acceptable(width > 0 ? width : 0, height > 0 ? height : 0)) {
        return false;
    }
    PngWriteJob job;
    job.width = width;
    job.height = height;
    job.rgb = rgb;
    job.file = std::fopen(path.c_str(), "wb");
    if (job.file == nullptr) return false;
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail, png_ignore_warning);
    bool ok = false;
    if (job.png != nullptr) {
        job.info = png_create_info_struct(job.png);
        if (job.info != nullptr) ok = run_png_write(job);
        png_destroy_write_struct(&job.png, job.info != nullptr ? &job.info : nullptr);
    }
    // ferror catches write failures that libpng itself did not report.
    if (std::ferror(job.file) != 0) ok = false;
    if (std::fclose(job.file) != 0) ok = false;
    // On any failure the partly written file is deleted, so no damaged PNG is left at path.
    if (!ok) std::remove(path.c_str());
    return ok;
}
