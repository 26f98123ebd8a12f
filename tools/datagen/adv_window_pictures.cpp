// The story frame's own pictures under "adv\bar": the text window (800 x 60 at the
// bottom of the screen, text from x 110), the memory window that a script swaps in,
// the two frames of the click-wait icon (32 x 32 at (758, 558)), the choice plate
// (320 x 16, one choice line) and the four star pictures (32 x 32 on black, drawn
// additively with black as the key).
//
// The window, the icon and the plate are first loaded while the key is still green and
// later under black: they hold neither colour in an opaque pixel.
#include <cmath>

#include "backdrops.h"
#include "figures.h"
#include "story_pictures.h"

namespace {

void draw_window(cairo_t* cr, Rgb panel, Rgb rim, Rgb emblem, double panel_alpha) {
    path_rounded_rect(cr, 2, 3, 796, 56, 10);
    set_colour(cr, panel, panel_alpha);
    cairo_fill_preserve(cr);
    set_colour(cr, rim);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    path_rounded_rect(cr, 7, 8, 786, 46, 7);
    set_colour(cr, lighter(rim, 0.3), 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The emblem left of the text: a round badge with a leaf.
    path_ellipse(cr, 52, 31, 24, 22);
    fill_and_stroke(cr, darker(panel, 0.2), rim, 2);
    draw_leaf(cr, 36, 38, 32, -0.55, emblem);
    cairo_new_path(cr);
    cairo_move_to(cr, 96, 12);
    cairo_line_to(cr, 96, 50);
    set_colour(cr, rim, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void write_windows(DataSet& data) {
    {
        Canvas canvas(800, 60);
        draw_window(canvas.cr, rgb(22, 52, 38), rgb(200, 176, 110), rgb(110, 190, 90), 0.82);
        save_story_picture(data, "adv\\bar\\parts00.png", canvas);
    }
    {
        Canvas canvas(800, 60);
        draw_window(canvas.cr, rgb(84, 62, 40), rgb(236, 214, 170), rgb(220, 180, 120), 0.8);
        for (int i = 0; i < 3; ++i) draw_sparkle(canvas.cr, 740 + i * 16, 14 + (i % 2) * 8, 4, rgb(255, 236, 190));
        save_story_picture(data, "adv\\bar\\parts01.png", canvas);
    }
}

// The click-wait icon: a little golden arrow bobbing down.
void write_wait_icons(DataSet& data) {
    for (int frame = 0; frame < 2; ++frame) {
        Canvas canvas(32, 32);
        cairo_t* cr = canvas.cr;
        const double dy = frame * 4;
        cairo_new_path(cr);
        cairo_move_to(cr, 7, 8 + dy);
        cairo_line_to(cr, 25, 8 + dy);
        cairo_line_to(cr, 16, 22 + dy);
        cairo_close_path(cr);
        fill_and_stroke(cr, frame ? rgb(255, 236, 150) : rgb(250, 206, 80), rgb(150, 100, 30), 2);
        save_story_picture(data, asset_name("adv\\bar\\skip%02d.png", frame + 1), canvas);
    }
}

// The backdrop of one choice line; the game blends it at half opacity under the text.
void write_choice_plate(DataSet& data) {
    Canvas canvas(320, 16);
    cairo_t* cr = canvas.cr;
    fill_vertical_gradient(cr, 0, 0, 320, 16, rgb(70, 90, 60), rgb(40, 56, 36));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0.5, 0.5, 319, 15);
    set_colour(cr, rgb(210, 190, 120));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    draw_sparkle(cr, 310, 8, 4, rgb(250, 226, 140));
    save_story_picture(data, "adv\\bar\\defaut01.bmp", canvas);
}

void write_star_pictures(DataSet& data) {
    static const struct {
        const char* name;
        double size;
        bool dot;
    } kStars[] = {
        {"adv\\bar\\star_s.bmp", 7, false},
        {"adv\\bar\\star_m.bmp", 11, false},
        {"adv\\bar\\star_l.bmp", 15, false},
        {"adv\\bar\\star_o.bmp", 6, true},
    };
    for (const auto& star : kStars) {
        Canvas canvas(32, 32);
        cairo_t* cr = canvas.cr;
        cairo_set_source_rgb(cr, 0, 0, 0);  // the key: black all around
        cairo_paint(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(16, 16, 0, 16, 16, star.size + 2);
        cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.96, 0.8);
        cairo_pattern_add_color_stop_rgb(p, 0.4, 0.55, 0.5, 0.3);
        cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        if (!star.dot) draw_sparkle(cr, 16, 16, star.size, rgb(255, 252, 230));
        save_picture(data, star.name, canvas);
    }
}

}  // namespace

void write_story_window_pictures(DataSet& data) {
    write_windows(data);
    write_wait_icons(data);
    write_choice_plate(data);
    write_star_pictures(data);
}
