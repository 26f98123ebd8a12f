// A Cairo drawing surface for one picture, small drawing helpers shared by every
// picture family, and the PNG, JPEG and BMP writers.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

// A colour with components 0..1.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Colour from 0..255 components.
constexpr Rgb rgb(int r, int g, int b) { return Rgb{r / 255.0, g / 255.0, b / 255.0}; }
Rgb mix(Rgb a, Rgb b, double t);    // a at t = 0, b at t = 1
Rgb lighter(Rgb c, double amount);  // towards white
Rgb darker(Rgb c, double amount);   // towards black

// One picture being drawn: an ARGB32 Cairo surface, cleared to transparent.
struct Canvas {
    int width = 0;
    int height = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;

    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

// Source colour helpers.
void set_colour(cairo_t* cr, Rgb c, double alpha = 1.0);

// Path helpers (they only build the path).
void path_rounded_rect(cairo_t* cr, double x, double y, double w, double h, double radius);
void path_ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Five-pointed star around (cx, cy).
void path_star(cairo_t* cr, double cx, double cy, double outer, double inner, double turn);

// Fills the current path with fill, then strokes it with line (width > 0).
void fill_and_stroke(cairo_t* cr, Rgb fill, Rgb line, double width, double alpha = 1.0);

// Vertical linear gradient over the whole canvas or a band.
void fill_vertical_gradient(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom);

// Text in "DejaVu Sans" through Cairo's toy font interface, centred on (cx, cy) by its
// ink box. An outline is stroked first when outline_width > 0.
void draw_text_centred(cairo_t* cr, const char* text, double cx, double cy, double size, bool bold, Rgb fill,
                       Rgb outline, double outline_width);
// The same, letters stacked one above the other (for tall narrow buttons).
void draw_text_stacked(cairo_t* cr, const char* text, double cx, double cy, double size, double line_step, bool bold,
                       Rgb fill, Rgb outline, double outline_width);

// Writers. Each returns an empty string on success, else a reason.
// PNG: RGB when every pixel is opaque, else RGBA whose fully transparent pixels are
// the colour key (0, 255, 0). Pure key green inside the picture is nudged to (0, 254, 0)
// so that a colour-keyed loader never punches holes into it.
// The game's name lettering: `text` set at (x, y) in the current font, a dark
// outline `outline` wide, a light rim `rim` wide and a warm gradient running
// from `top` to `bottom`.
void paint_name_lettering(cairo_t* cr, const char* text, double x, double y, double top, double bottom, double outline,
                          double rim);

std::string write_png(const Canvas& canvas, const std::string& path);
// JPEG, quality 90, composited over black.
std::string write_jpeg(const Canvas& canvas, const std::string& path);
// BMP, 24 bits: pixels less than half covered become the colour key (0, 255, 0).
std::string write_bmp(const Canvas& canvas, const std::string& path);
