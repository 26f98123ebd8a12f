/*
 * Wraps a Cairo ARGB32 surface in a Canvas, draws paths and text on its context, and exports its
 * pixels as PNG, JPEG or 24-bit BMP. The path_ helpers only add to the current path, while
 * fill_and_stroke and the text and gradient helpers paint it, so callers build a path first and
 * then paint it. Every writer starts from canvas_rgba, which flushes the surface and converts
 * Cairo's premultiplied pixels to straight RGBA under the colour-key rule. Each writer then
 * narrows that buffer to its own layout and reports failure as a non-empty string rather than
 * throwing.
 */
#include "canvas.h"

#include <jpeglib.h>
#include <png.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// Linear interpolation per channel, with no clamping of t, so t outside 0..1 extrapolates;
// mix(black, white, 0.25) gives a grey of 0.25 in each channel.
Rgb mix(Rgb a, Rgb b, double t) { return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
// lighter(c, 0.75) moves each channel three quarters of the way to 1, so a channel of 0.2 becomes
// 0.2 + 0.8 * 0.75 = 0.8.
Rgb lighter(Rgb c, double amount) { return mix(c, Rgb{1, 1, 1}, amount); }
Rgb darker(Rgb c, double amount) { return mix(c, Rgb{0, 0, 0}, amount); }

// A new image surface is zero-filled, which is transparent in premultiplied ARGB32, so anything
// left undrawn reaches canvas_rgba with alpha 0 and becomes the colour key.
Canvas::Canvas(int w, int h) : width(w), height(h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface);
    // Fixed text rendering, whatever the desktop's font settings say.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    // Round joins and caps are the baseline for every stroke on this context; nothing in this file
    // sets them again.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

// The context is destroyed before the surface it draws on; copying is deleted in the header, so
// each Canvas owns exactly one context and one surface.
Canvas::~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Any alpha of 1 or more is sent to Cairo as an opaque colour; values below 1 are passed to Cairo
// unchanged.
void set_colour(cairo_t* cr, Rgb c, double alpha) {
    if (alpha >= 1.0) {
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
    } else {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
    }
}

// The radius is capped at half the shorter side, so a 20 x 5 rectangle asked for radius 8 gets r =
// 2.5 and becomes a pill. The four quarter arcs run clockwise from the top-right corner, and
// cairo_arc joins each arc to the end of the previous one with a straight line, which forms the
// flat edges.
void path_rounded_rect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    const double r = std::fmin(radius, std::fmin(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// Zero or negative radii add nothing. The unit circle is drawn under a scale transform, but Cairo
// keeps path points in device space, so the ellipse survives the restore while later strokes use
// unscaled line widths.
void path_ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Ten points alternate between the outer and inner radii, 36 degrees apart. With turn = 0 the
// first outer point sits at -pi/2, straight up. The first cairo_line_to after new_sub_path acts as
// a move.
void path_star(cairo_t* cr, double cx, double cy, double outer, double inner, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double a = turn - M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// fill_preserve keeps the path for the stroke; with width 0 or less the path is only filled. In
// both cases the current path is empty afterwards, and the source and line width stay changed.
void fill_and_stroke(cairo_t* cr, Rgb fill, Rgb line, double width, double alpha) {
    set_colour(cr, fill, alpha);
    if (width > 0) {
        cairo_fill_preserve(cr);
        set_colour(cr, line, alpha);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// The gradient runs along y from y to y + h, so top and bottom land on the band's edges at every
// x. The rectangle is added to any path already pending, so callers start with an empty path.
void fill_vertical_gradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Uses Cairo's toy font interface; callers wrap it in cairo_save and cairo_restore so the face and
// size do not carry over to later drawing.
static void select_font(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Centres by the ink box rather than the advance. With ink 20 wide and 14 tall, bearings (1, -14)
// and centre (50, 40), the origin goes to (50 - 1 - 10, 40 + 14 - 7) = (39, 47). The outline is
// stroked before the fill, so the fill covers the stroke's inner half.
void draw_text_centred(cairo_t* cr, const char* text, double cx, double cy, double size, bool bold, Rgb fill,
                       Rgb outline, double outline_width) {
    cairo_save(cr);
    select_font(cr, size, bold);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // Clears any pending path so that only the glyph outlines get painted.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - ext.x_bearing - ext.width / 2, cy - ext.y_bearing - ext.height / 2);
    cairo_text_path(cr, text);
    if (outline_width > 0) {
        set_colour(cr, outline);
        cairo_set_line_width(cr, outline_width);
        cairo_stroke_preserve(cr);
    }
    set_colour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Text is taken one byte per letter. Letters sit line_step apart with the middle of the stack on
// cy: three letters with step 10 around cy 50 land at 40, 50 and 60. Empty text draws nothing.
void draw_text_stacked(cairo_t* cr, const char* text, double cx, double cy, double size, double line_step, bool bold,
                       Rgb fill, Rgb outline, double outline_width) {
    const size_t n = std::strlen(text);
    const double top = cy - line_step * (static_cast<double>(n) - 1) / 2;
    for (size_t i = 0; i < n; ++i) {
        const char letter[2] = {text[i], 0};
        draw_text_centred(cr, letter, cx, top + line_step * static_cast<double>(i), size, bold, fill, outline,
                          outline_width);
    }
}

// ---- pixel export ----------------------------------------------------------------

namespace {

// Straight-alpha RGBA copy of the canvas (4 bytes a pixel, row-major), with the
// colour-key rules of write_png applied.
void canvas_rgba(const Canvas& canvas, uint8_t* out) {
    // The flush makes pending drawing reach pixel memory before it is read. out must hold width *
    // height * 4 bytes; source rows are read at the surface stride, which can be wider than width
    // * 4.
    cairo_surface_flush(canvas.surface);
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface);
    const int stride = cairo_image_surface_get_stride(canvas.surface);
    for (int y = 0; y < canvas.height; ++y) {
        // ARGB32 stores each pixel as a native-endian 32-bit word with alpha in the top byte, so
        // reading whole words gives the right channels on either byte order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.width; ++x) {
            const uint32_t p = row[x];
            const int a = static_cast<int>(p >> 24);
            int r = 0, g = 255, b = 0;  // fully transparent pixels carry the colour key
            if (a > 0) {
                // Cairo keeps premultiplied colour: undo it with rounding.
                r = static_cast<int>((((p >> 16) & 0xFF) * 255 + a / 2) / a);
                g = static_cast<int>((((p >> 8) & 0xFF) * 255 + a / 2) / a);
                b = static_cast<int>(((p & 0xFF) * 255 + a / 2) / a);
                // Clamps guard the byte range in case a stored channel exceeds its alpha.
                if (r > 255) r = 255;
                if (g > 255) g = 255;
                if (b > 255) b = 255;
                // The nudge also applies to barely covered pixels such as alpha 1, so only alpha 0
                // ever carries the exact key.
                if (r == 0 && g == 255 && b == 0) g = 254;
            }
            // The output is tightly packed at width * 4 bytes per row, unlike the strided source.
            uint8_t* o = out + (static_cast<size_t>(y) * canvas.width + x) * 4;
            o[0] = static_cast<uint8_t>(r);
            o[1] = static_cast<uint8_t>(g);
            o[2] = static_cast<uint8_t>(b);
            o[3] = static_cast<uint8_t>(a);
        }
    }
}

// Closes the file on every early return. Paths that finish normally close it through close_file,
// which sets f to null so it is not closed twice.
struct FileCloser {
    FILE* f;
    ~FileCloser() {
        if (f) std::fclose(f);
    }
};

// The stream's error flag is read before closing because fclose also flushes buffered data and can
// fail on its own. Either failure gives the same message, and f is left null for FileCloser.
std::string close_file(FileCloser& file) {
    const bool failed = std::ferror(file.f) != 0;
    const bool close_failed = std::fclose(file.f) != 0;
    file.f = nullptr;
    return (failed || close_failed) ? "write error" : "";
}

// Encodes pixels, packed rows of width * channels bytes, as an 8-bit PNG of colour_type. libpng
// reports errors by longjmp to the setjmp below, which frees the encoder; FileCloser closes the
// file on that path and on the earlier returns.
std::string png_rows(const std::string& path, int width, int height, int colour_type, int channels,
                     const std::vector<uint8_t>& pixels) {
    FileCloser file{std::fopen(path.c_str(), "wb")};
    if (!file.f) return std::string("cannot create: ") + std::strerror(errno);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return "out of memory";
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "out of memory";
    }
    // Row pointers point straight into pixels, so no pixel data is copied.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * channels);
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "PNG encoder failed";
    }
    png_init_io(png, file.f);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colour_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Write failures on the stdio stream surface here through ferror or fclose.
    return close_file(file);
}

}  // namespace

// One scan looks for any alpha below 255 and stops at the first such pixel, which selects the RGBA
// layout as is. Otherwise the alpha byte is dropped, so a 100 x 50 picture shrinks from 20000 to
// 15000 bytes of pixel data.
std::string write_png(const Canvas& canvas, const std::string& path) {
    const size_t count = static_cast<size_t>(canvas.width) * canvas.height;
    std::vector<uint8_t> rgba(count * 4);
    canvas_rgba(canvas, rgba.data());
    bool opaque = true;
    for (size_t i = 0; i < count; ++i) {
        if (rgba[i * 4 + 3] != 255) {
            opaque = false;
            break;
        }
    }
    if (!opaque) return png_rows(path, canvas.width, canvas.height, PNG_COLOR_TYPE_RGBA, 4, rgba);
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    return png_rows(path, canvas.width, canvas.height, PNG_COLOR_TYPE_RGB, 3, rgb);
}

namespace {

// manager comes first so that the pointer libjpeg keeps in info->err can be cast back to the whole
// struct in jpeg_fail.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which ends the process, with a jump back to write_jpeg so
// it can clean up and return a message. It must not return.
void jpeg_fail(j_common_ptr info) {
    JpegError* error = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(error->jump, 1);
}

// Opaque RGB copy: composited over black.
std::vector<uint8_t> opaque_rgb(const Canvas& canvas) {
    const size_t count = static_cast<size_t>(canvas.width) * canvas.height;
    std::vector<uint8_t> rgba(count * 4);
    canvas_rgba(canvas, rgba.data());
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) {
        const int a = rgba[i * 4 + 3];
        // Straight colour times alpha over black: white at alpha 128 gives (255 * 128 + 127) / 255
        // = 128. Fully transparent pixels, including key green, become black.
        for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = static_cast<uint8_t>((rgba[i * 4 + k] * a + 127) / 255);
    }
    return rgb;
}

}  // namespace

// libjpeg errors longjmp to the setjmp below, where the compressor is destroyed and FileCloser
// closes the partly written file.
std::string write_jpeg(const Canvas& canvas, const std::string& path) {
    std::vector<uint8_t> rgb = opaque_rgb(canvas);
    FileCloser file{std::fopen(path.c_str(), "wb")};
    if (!file.f) return std::string("cannot create: ") + std::strerror(errno);
    jpeg_compress_struct info;
    JpegError error;
    // The custom error manager is installed before jpeg_create_compress, because creating the
    // compressor can already report errors through it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpeg_fail;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return "JPEG encoder failed";
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.f);
    info.image_width = static_cast<JDIMENSION>(canvas.width);
    info.image_height = static_cast<JDIMENSION>(canvas.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE forces baseline-compatible quantisation tables.
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    // next_scanline advances by the number of lines jpeg_write_scanlines accepts, so each pass
    // hands over exactly the row it expects next.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = rgb.data() + static_cast<size_t>(info.next_scanline) * canvas.width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return close_file(file);
}

namespace {

// BMP headers are little-endian; put_u32 writes its low half first.
void put_u16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

}  // namespace

// Builds the whole file in memory and writes it in one call: a 14-byte file header, a 40-byte info
// header (54 bytes in all), then 24-bit rows padded to 4 bytes.
std::string write_bmp(const Canvas& canvas, const std::string& path) {
    const size_t count = static_cast<size_t>(canvas.width) * canvas.height;
    std::vector<uint8_t> rgba(count * 4);
    canvas_rgba(canvas, rgba.data());
    // Rows are padded to a multiple of 4 bytes: width 101 needs 303 bytes, and (303 + 3) & ~3
    // rounds that up to 304.
    const uint32_t row_bytes = (static_cast<uint32_t>(canvas.width) * 3 + 3) & ~3u;
    const uint32_t image_bytes = row_bytes * static_cast<uint32_t>(canvas.height);
    std::vector<uint8_t> out;
    out.reserve(54 + image_bytes);
    out.push_back('B');
    out.push_back('M');
    // File size, then two reserved 16-bit fields written as one zero, then the offset of the pixel
    // data.
    put_u32(out, 54 + image_bytes);
    put_u32(out, 0);
    put_u32(out, 54);
    put_u32(out, 40);  // BITMAPINFOHEADER
    put_u32(out, static_cast<uint32_t>(canvas.width));
    put_u32(out, static_cast<uint32_t>(canvas.height));  // bottom-up rows
    // One colour plane and 24 bits per pixel.
    put_u16(out, 1);
    put_u16(out, 24);
    put_u32(out, 0);  // no compression
    put_u32(out, image_bytes);
    put_u32(out, 2835);  // 72 dpi
    put_u32(out, 2835);
    // Zero colours used and zero important colours, since there is no palette.
    put_u32(out, 0);
    put_u32(out, 0);
    // A positive height in the header means the first stored row is the picture's bottom row, so
    // the loop starts at the last canvas row.
    for (int y = canvas.height - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * canvas.width + x) * 4];
            uint8_t r = 0, g = 255, b = 0;
            // Alpha 128 or more keeps the straight colour unblended; 127 or less becomes key
            // green. A half-transparent pixel is written at its full colour.
            if (p[3] >= 128) {
                r = p[0];
                g = p[1];
                b = p[2];
            }
            // BMP stores each pixel as blue, green, red.
            out.push_back(b);
            out.push_back(g);
            out.push_back(r);
        }
        for (uint32_t pad = static_cast<uint32_t>(canvas.width) * 3; pad < row_bytes; ++pad) {
            out.push_back(0);
        }
    }
    FileCloser file{std::fopen(path.c_str(), "wb")};
    if (!file.f) return std::string("cannot create: ") + std::strerror(errno);
    // A short write sets the stream's error flag, which close_file then reports.
    std::fwrite(out.data(), 1, out.size(), file.f);
    return close_file(file);
}

// Paints three layers on one path, widest first: the dark stroke, then the light rim over its
// inner part, then the gradient fill over the glyphs. With rim narrower than outline, a dark edge
// stays outside the rim. The font must already be selected on cr; the gradient spans absolute y
// from top to bottom, and the path is consumed.
void paint_name_lettering(cairo_t* cr, const char* text, double x, double y, double top, double bottom, double outline,
                          double rim) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    set_colour(cr, rgb(60, 36, 16));
    cairo_set_line_width(cr, outline);
    cairo_stroke_preserve(cr);
    set_colour(cr, rgb(255, 255, 240));
    cairo_set_line_width(cr, rim);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.88, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0.55, 0.55, 0.85, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.25, 0.6, 0.3);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}
