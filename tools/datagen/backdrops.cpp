/*
 * Draws parts of full-screen 800 x 600 scenes onto a given cairo context: a gradient sky, random
 * stars, wavy hills, tree rows with a ground band, a wooden board and leaves. Each helper builds
 * its own path and sets its own source. Every random helper starts a fresh Rng from the seed it is
 * given. draw_board and draw_leaf wrap their clip or transform in save/restore, so the caller's
 * state is left unchanged.
 */
#include "backdrops.h"

#include <cmath>

#include "rng.h"

void draw_sky(cairo_t* cr, Rgb top, Rgb bottom) {
    fill_vertical_gradient(cr, 0, 0, kScreenWidth, kScreenHeight, top, bottom);
}

void draw_stars(cairo_t* cr, int count, double max_y, uint32_t seed) {
    // Each star draws four values in turn: x, y, radius, then alpha. Changing that order moves
    // every star.
    Rng rng{seed};
    for (int i = 0; i < count; ++i) {
        const double x = rng_range(rng, 0, kScreenWidth);
        const double y = rng_range(rng, 0, max_y);
        const double r = rng_range(rng, 0.6, 1.8);
        path_ellipse(cr, x, y, r, r);
        set_colour(cr, rgb(255, 252, 220), rng_range(rng, 0.5, 1.0));
        cairo_fill(cr);
    }
}

void draw_hills(cairo_t* cr, double base_y, double amplitude, double phase, Rgb colour) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, kScreenHeight);
    // The curve is sampled every 10 px, giving 81 points from x 0 to 800. The second wave has 0.4
    // of the amplitude, so the edge stays within base_y ± 1.4 × amplitude. At x 0 with phase 0 it
    // is exactly base_y.
    for (int x = 0; x <= kScreenWidth; x += 10) {
        const double y =
            base_y + amplitude * std::sin(x * 0.009 + phase) + amplitude * 0.4 * std::sin(x * 0.023 + phase * 2.1);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, kScreenWidth, kScreenHeight);
    cairo_close_path(cr);
    set_colour(cr, colour);
    cairo_fill(cr);
}

void draw_tree_row(cairo_t* cr, double base_y, double size, Rgb colour, uint32_t seed) {
    Rng rng{seed};
    // Starting at -size lets the first and last trees hang off the screen edges. The gap to the
    // next tree is a random 0.8 to 1.3 × size.
    for (double x = -size; x < kScreenWidth + size; x += size * rng_range(rng, 0.8, 1.3)) {
        const double h = size * rng_range(rng, 1.2, 2.0);
        cairo_new_path(cr);
        cairo_rectangle(cr, x - size * 0.08, base_y - h * 0.5, size * 0.16, h * 0.5 + size);
        set_colour(cr, darker(colour, 0.25));
        cairo_fill(cr);
        path_ellipse(cr, x, base_y - h * 0.6, size * 0.62, h * 0.5);
        set_colour(cr, colour);
        cairo_fill(cr);
    }
    // The ground band from base_y to the bottom covers the lower part of every trunk.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, base_y, kScreenWidth, kScreenHeight - base_y);
    set_colour(cr, colour);
    cairo_fill(cr);
}

void draw_board(cairo_t* cr, double x, double y, double w, double h, double radius) {
    path_rounded_rect(cr, x, y, w, h, radius);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.43, 0.26);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.48, 0.31, 0.18);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, rgb(70, 42, 22));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Wood grain.
    cairo_save(cr);
    path_rounded_rect(cr, x, y, w, h, radius);
    cairo_clip(cr);
    set_colour(cr, rgb(90, 58, 32), 0.35);
    cairo_set_line_width(cr, 1);
    for (double gy = y + 9; gy < y + h; gy += 13) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, gy);
        cairo_curve_to(cr, x + w * 0.3, gy - 3, x + w * 0.6, gy + 3, x + w, gy - 1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void draw_leaf(cairo_t* cr, double x, double y, double length, double angle, Rgb colour) {
    cairo_save(cr);
    // Moving the origin to the base and rotating lets the leaf be built along +x. Its tip lies at
    // (length, 0), and the midrib stops at 0.85 of the length.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, length * 0.3, -length * 0.35, length * 0.75, -length * 0.3, length, 0);
    cairo_curve_to(cr, length * 0.75, length * 0.3, length * 0.3, length * 0.35, 0, 0);
    cairo_close_path(cr);
    fill_and_stroke(cr, colour, darker(colour, 0.4), 1.0);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, length * 0.85, 0);
    set_colour(cr, darker(colour, 0.4));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_leaf_border(cairo_t* cr, double x, double y, double w, double h, uint32_t seed) {
    Rng rng{seed};
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    set_colour(cr, rgb(70, 120, 50));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const double perimeter = 2 * (w + h);
    // d walks the border clockwise from the top-left corner: top, right side, bottom from right to
    // left, then left side going up. For example, with w 100 and h 50, d 120 lands 20 px down the
    // right side, and d 200 lands at x + 50 on the bottom.
    for (double d = 0; d < perimeter; d += rng_range(rng, 14, 24)) {
        double px, py;
        if (d < w) {
            px = x + d;
            py = y;
        } else if (d < w + h) {
            px = x + w;
            py = y + (d - w);
        } else if (d < 2 * w + h) {
            px = x + w - (d - w - h);
            py = y + h;
        } else {
            px = x;
            py = y + h - (d - 2 * w - h);
        }
        const Rgb colour = rng_next(rng) < 0.5 ? rgb(96, 170, 76) : rgb(130, 196, 90);
        draw_leaf(cr, px, py, rng_range(rng, 9, 14), rng_range(rng, 0, 2 * M_PI), colour);
    }
}
