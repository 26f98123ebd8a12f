// Floor tiles, the tree and the shrine orbs.
//
// A floor tile is drawn with its top-left at the cell centre's anchor minus (51, 28),
// and neighbouring cells lie (+-50, +25) apart: the tile is a 100 x 50 diamond centred
// on (51, 28) (a pixel of overlap on each side hides seams), with a thin earth side
// below its two lower edges that shows only at the field's front rim.
// Trees and orbs are drawn 33 pixels above their cell's tile, so the point of the cell
// centre is (51, 61) in their pictures.
#include <cmath>

#include "figures.h"
#include "pictures.h"
#include "rng.h"

namespace {

// The lowest drawn point, 28 + 25.5 + 6 = 59.5, fits within the 60 rows.
constexpr int kTileWidth = 102;
constexpr int kTileHeight = 60;
constexpr double kTileCx = 51, kTileCy = 28;
// Half-diagonals of 51 and 25.5 give the overlap: the diamond spans x 0 to 102 and y 2.5 to 53.5.
constexpr double kHalfW = 51, kHalfH = 25.5;
constexpr double kSide = 6;

// With the cell centre at (51, 61), 15 rows remain below it for the shadow and the orb stand's
// step.
constexpr int kPropWidth = 102;
constexpr int kPropHeight = 76;
constexpr double kBaseX = 51, kBaseY = 61;

// grow widens the diamond by grow on each side horizontally but only grow / 2 vertically, keeping
// its 2:1 shape; the rim passes -1 to sit just inside the fill.
void path_diamond(cairo_t* cr, double grow) {
    cairo_new_path(cr);
    cairo_move_to(cr, kTileCx, kTileCy - kHalfH - grow / 2);
    cairo_line_to(cr, kTileCx + kHalfW + grow, kTileCy);
    cairo_line_to(cr, kTileCx, kTileCy + kHalfH + grow / 2);
    cairo_line_to(cr, kTileCx - kHalfW - grow, kTileCy);
    cairo_close_path(cr);
}

// Two quads hang kSide pixels below the lower-left and lower-right edges, each in its own colour.
// They are drawn before the top face, which then covers their upper edges. The second quad starts
// with move_to because the first fill consumed the path.
void draw_tile_side(cairo_t* cr, Rgb left, Rgb right) {
    cairo_new_path(cr);
    cairo_move_to(cr, kTileCx - kHalfW, kTileCy);
    cairo_line_to(cr, kTileCx, kTileCy + kHalfH);
    cairo_line_to(cr, kTileCx, kTileCy + kHalfH + kSide);
    cairo_line_to(cr, kTileCx - kHalfW, kTileCy + kSide);
    cairo_close_path(cr);
    set_colour(cr, left);
    cairo_fill(cr);
    cairo_move_to(cr, kTileCx + kHalfW, kTileCy);
    cairo_line_to(cr, kTileCx, kTileCy + kHalfH);
    cairo_line_to(cr, kTileCx, kTileCy + kHalfH + kSide);
    cairo_line_to(cr, kTileCx + kHalfW, kTileCy + kSide);
    cairo_close_path(cr);
    set_colour(cr, right);
    cairo_fill(cr);
}

// The gradient spans the diamond's own top and bottom tips, y 2.5 and 53.5, so both end colours
// land exactly on them.
void fill_diamond(cairo_t* cr, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, kTileCy - kHalfH, 0, kTileCy + kHalfH);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    path_diamond(cr, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A faint rim so that the cells read as a grid.
void stroke_diamond_rim(cairo_t* cr, Rgb colour) {
    // The diamond shrinks by 1 and the stroke is 1 wide, so the rim lies inside the tile edge at
    // 35 percent opacity.
    path_diamond(cr, -1.0);
    set_colour(cr, colour, 0.35);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// A random point inside the diamond, kept a few pixels from its edges.
void point_in_diamond(Rng& rng, double margin, double& x, double& y) {
    for (;;) {
        const double u = rng_range(rng, -1, 1), v = rng_range(rng, -1, 1);
        if (std::fabs(u) + std::fabs(v) < 1) {
            x = kTileCx + u * (kHalfW - margin * 2);
            y = kTileCy + v * (kHalfH - margin);
            return;
        }
    }
}

// Each tile seeds its own Rng, and the order of calls below decides where every later tuft and
// flower lands, so inserting a draw moves everything after it.
void write_grass_tile(DataSet& data) {
    Canvas canvas(kTileWidth, kTileHeight);
    cairo_t* cr = canvas.cr;
    draw_tile_side(cr, rgb(150, 104, 62), rgb(122, 82, 48));
    fill_diamond(cr, rgb(132, 200, 96), rgb(104, 178, 78));
    Rng rng{101};
    cairo_set_line_width(cr, 1.1);
    for (int i = 0; i < 26; ++i) {  // grass tufts
        double x, y;
        point_in_diamond(rng, 4, x, y);
        // Each tuft takes one more rng_next value to choose dark or light green.
        set_colour(cr, rng_next(rng) < 0.5 ? rgb(78, 146, 58) : rgb(166, 222, 120));
        cairo_move_to(cr, x - 2, y - 3);
        cairo_line_to(cr, x, y);
        cairo_line_to(cr, x + 2, y - 3.5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 3; ++i) {  // tiny flowers
        double x, y;
        point_in_diamond(rng, 8, x, y);
        // Four petals, offset 1.4 sideways and 0.8 up or down, build up in one path and share a
        // single fill; the middle flower (i == 1) is yellow.
        for (int k = 0; k < 4; ++k) {
            path_ellipse(cr, x + 1.4 * std::cos(k * M_PI / 2), y + 0.8 * std::sin(k * M_PI / 2), 1.2, 0.9);
        }
        set_colour(cr, i == 1 ? rgb(255, 236, 120) : rgb(255, 255, 250));
        cairo_fill(cr);
    }
    stroke_diamond_rim(cr, rgb(60, 120, 46));
    save_picture(data, "gra\\gnd01.png", canvas);
}

void write_water_tile(DataSet& data) {
    Canvas canvas(kTileWidth, kTileHeight);
    cairo_t* cr = canvas.cr;
    draw_tile_side(cr, rgb(58, 104, 170), rgb(44, 84, 146));
    fill_diamond(cr, rgb(110, 180, 238), rgb(70, 140, 220));
    // The clip to the diamond keeps ripples and sparkles off the earth side and the transparent
    // corners; the later restore lifts it before the rim is stroked.
    cairo_save(cr);
    path_diamond(cr, 0);
    cairo_clip(cr);
    set_colour(cr, rgb(210, 240, 255), 0.8);
    cairo_set_line_width(cr, 1.3);
    // Each row holds centre x, centre y and radius. The 0.45 vertical scale flattens each arc, and
    // 1.15 pi to 1.85 pi is its upper part because y grows downwards.
    const double ripples[4][3] = {{34, 20, 9}, {66, 30, 11}, {48, 38, 7}, {72, 17, 6}};
    for (const auto& r : ripples) {
        // new_path drops the previous ripple's end point so cairo_arc does not join the arcs with
        // a line. Stroking after the restore keeps the 1.3 line width unscaled.
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, r[0], r[1]);
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, r[2], 1.15 * M_PI, 1.85 * M_PI);
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    draw_sparkle(cr, 58, 22, 3, rgb(255, 255, 255));
    draw_sparkle(cr, 30, 31, 2.2, rgb(255, 255, 255));
    cairo_restore(cr);
    stroke_diamond_rim(cr, rgb(40, 90, 160));
    save_picture(data, "gra\\gnd02.png", canvas);
}

void write_path_tile(DataSet& data) {
    Canvas canvas(kTileWidth, kTileHeight);
    cairo_t* cr = canvas.cr;
    draw_tile_side(cr, rgb(160, 118, 74), rgb(134, 96, 58));
    fill_diamond(cr, rgb(232, 204, 150), rgb(214, 182, 128));
    Rng rng{303};
    // Each pebble uses at least two draws for its position and one for its radius, and is
    // flattened to 70 percent height.
    for (int i = 0; i < 12; ++i) {  // pebbles
        double x, y;
        point_in_diamond(rng, 5, x, y);
        const double r = rng_range(rng, 1.2, 2.6);
        path_ellipse(cr, x, y, r, r * 0.7);
        fill_and_stroke(cr, rgb(186, 164, 134), rgb(140, 118, 92), 0.8);
    }
    for (int i = 0; i < 10; ++i) {  // sand specks
        double x, y;
        point_in_diamond(rng, 3, x, y);
        path_ellipse(cr, x, y, 0.8, 0.6);
        set_colour(cr, rgb(250, 232, 190));
        cairo_fill(cr);
    }
    stroke_diamond_rim(cr, rgb(150, 116, 70));
    save_picture(data, "gra\\gnd03.png", canvas);
}

// A flattened ellipse, 0.38 as tall as wide, centred on the cell centre in translucent dark green,
// so the ground shows through.
void draw_prop_shadow(cairo_t* cr, double rx) {
    path_ellipse(cr, kBaseX, kBaseY, rx, rx * 0.38);
    cairo_set_source_rgba(cr, 0.08, 0.15, 0.05, 0.3);
    cairo_fill(cr);
}

// Draw order sets the overlaps: shadow, trunk, every dark clump outline, then every lit clump,
// then the berries. Because all the outlines come before any lit clump, dark edges show only
// around the outside of the canopy.
void write_tree(DataSet& data) {
    Canvas canvas(kPropWidth, kPropHeight);
    cairo_t* cr = canvas.cr;
    draw_prop_shadow(cr, 27);
    // Trunk with two little roots.
    cairo_new_path(cr);
    // The trunk tops out 24 pixels above the cell centre; its roots flare 10 pixels to each side
    // and 1 pixel below it.
    cairo_move_to(cr, kBaseX - 10, kBaseY + 1);
    cairo_curve_to(cr, kBaseX - 5, kBaseY - 2, kBaseX - 5, kBaseY - 10, kBaseX - 5, kBaseY - 24);
    cairo_line_to(cr, kBaseX + 5, kBaseY - 24);
    cairo_curve_to(cr, kBaseX + 5, kBaseY - 10, kBaseX + 5, kBaseY - 2, kBaseX + 10, kBaseY + 1);
    cairo_close_path(cr);
    fill_and_stroke(cr, rgb(140, 92, 54), rgb(82, 52, 30), 1.4);
    // Canopy: overlapping round clumps, lit from the upper left.
    const double clumps[][3] = {{51, 30, 20}, {33, 36, 14}, {69, 36, 14}, {41, 18, 14}, {62, 17, 14}, {51, 13, 10}};
    for (const auto& c : clumps) {
        path_ellipse(cr, c[0], c[1], c[2] + 1.5, c[2] + 1.5);
        set_colour(cr, rgb(36, 92, 44));
        cairo_fill(cr);
    }
    for (const auto& c : clumps) {
        // Runs from a 1-pixel circle offset up and left of the clump centre out to the clump edge,
        // which puts the light spot at the upper left.
        cairo_pattern_t* p = cairo_pattern_create_radial(c[0] - c[2] * 0.4, c[1] - c[2] * 0.45, 1, c[0], c[1], c[2]);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.82, 0.42);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.22, 0.52, 0.24);
        path_ellipse(cr, c[0], c[1], c[2], c[2]);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    const double berries[][2] = {{36, 38}, {60, 26}, {70, 42}, {47, 16}, {53, 40}};
    for (const auto& b : berries) {
        path_ellipse(cr, b[0], b[1], 2.4, 2.4);
        fill_and_stroke(cr, rgb(230, 70, 70), rgb(130, 30, 40), 0.8);
    }
    save_picture(data, "gra\\tree01.png", canvas);
}

// Painted back to front: shadow, step, pillar, cushion, glow, orb, highlight and sparkle. The orb
// centre is 33 pixels above the cell centre, at y 28.
void draw_orb_on_stand(cairo_t* cr, Rgb colour) {
    draw_prop_shadow(cr, 20);
    // Stone stand: a round step and a short pillar.
    path_ellipse(cr, kBaseX, kBaseY - 1, 17, 6);
    fill_and_stroke(cr, rgb(170, 170, 176), rgb(90, 90, 100), 1.2);
    cairo_new_path(cr);
    cairo_rectangle(cr, kBaseX - 10, kBaseY - 17, 20, 16);
    fill_and_stroke(cr, rgb(196, 196, 204), rgb(90, 90, 100), 1.2);
    path_ellipse(cr, kBaseX, kBaseY - 17, 12, 4.5);
    fill_and_stroke(cr, rgb(210, 70, 70), rgb(120, 30, 40), 1.2);  // red cushion
    // Glow.
    const double ox = kBaseX, oy = kBaseY - 33, radius = 14;
    // The glow fades from 0.55 alpha at radius 8.4 to clear at 29.4, and is filled over that whole
    // circle, so it also tints the stand around the orb.
    cairo_pattern_t* glow = cairo_pattern_create_radial(ox, oy, radius * 0.6, ox, oy, radius * 2.1);
    cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0.0);
    path_ellipse(cr, ox, oy, radius * 2.1, radius * 2.1);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // The orb.
    const Rgb light = lighter(colour, 0.75), deep = darker(colour, 0.35);
    cairo_pattern_t* p = cairo_pattern_create_radial(ox - 5, oy - 6, 1, ox, oy, radius);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(p, 1, deep.r, deep.g, deep.b);
    path_ellipse(cr, ox, oy, radius, radius);
    cairo_set_source(cr, p);
    // fill_preserve keeps the circle for the outline stroke; Cairo holds its own reference to the
    // source, so the pattern can be destroyed first.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, darker(colour, 0.55));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    path_ellipse(cr, ox - 5, oy - 6, 3.5, 2.5);
    set_colour(cr, rgb(255, 255, 255), 0.9);
    cairo_fill(cr);
    draw_sparkle(cr, ox + 12, oy - 12, 4, rgb(255, 255, 240));
}

// Orbs 1 to 10 take orb_colour(0) to orb_colour(9) and become tama01.png to tama10.png.
void write_orbs(DataSet& data) {
    for (int n = 1; n <= 10; ++n) {
        Canvas canvas(kPropWidth, kPropHeight);
        draw_orb_on_stand(canvas.cr, orb_colour(n - 1));
        save_picture(data, asset_name("gra\\tama%02d.png", n), canvas);
    }
}

}  // namespace

// The order decides only which file fails first, since save_picture writes nothing after the first
// recorded error.
void write_field_pictures(DataSet& data) {
    write_grass_tile(data);
    write_water_tile(data);
    write_path_tile(data);
    write_tree(data);
    write_orbs(data);
}
