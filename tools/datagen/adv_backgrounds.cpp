// The places of the story (800 x 600 JPEG backgrounds, drawn opaque) and the two
// background flip-books: leaves falling on the forest path ("anime\leaf0.jpg" ..
// "leaf5.jpg") and fireflies over the moonlit meadow ("anime\firefly0.png" ..
// "firefly3.png").
#include <cmath>
#include <string>

#include "backdrops.h"
#include "figures.h"
#include "rng.h"
#include "story_pictures.h"

namespace {

// Paints the story's scenic backgrounds with cairo and stores them in the data set, then makes two
// short animations that redraw a scene under moving leaves or fireflies. Small helpers draw glows,
// sky bodies, plants and shrine pieces directly onto the given context at a given position and
// size, and each place function calls them back to front, so later calls cover earlier ones.
// draw_scenery is the one entry that picks a place, clipping to the screen rectangle inside a
// save/restore pair. write_story_backgrounds renders each place on a fresh canvas and saves it.
// For each animation frame it redraws the base scene and overlays that frame's moving layer, whose
// positions come from a fixed seed plus the frame number.
constexpr double kW = kScreenWidth;
// Both sizes are held as doubles, so they mix with cairo coordinates and divisions without integer
// truncation.
constexpr double kH = kScreenHeight;

// ---- small pieces ---------------------------------------------------------------------

void radial_glow(cairo_t* cr, double x, double y, double radius, Rgb colour, double alpha) {
    // The gradient runs from the given alpha at the centre to alpha 0 at the radius, and the disc
    // is filled to that same radius, so the glow fades out exactly at its edge with no rim; for
    // example draw_sun with r 34 asks for radius 108.8 at alpha 0.55.
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, colour.r, colour.g, colour.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, p);
    // Drops any path a caller left open, so only the disc is filled.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    // cairo_set_source takes its own reference, so the pattern can be released right after the
    // fill.
    cairo_pattern_destroy(p);
}

void draw_sun(cairo_t* cr, double x, double y, double r) {
    // The glow goes down first and reaches 3.2 times the disc radius, so the solid disc drawn
    // after it sits in the bright centre.
    radial_glow(cr, x, y, r * 3.2, rgb(255, 250, 210), 0.55);
    path_ellipse(cr, x, y, r, r);
    set_colour(cr, rgb(255, 246, 200));
    cairo_fill(cr);
}

void draw_moon(cairo_t* cr, double x, double y, double r) {
    radial_glow(cr, x, y, r * 3, rgb(200, 220, 255), 0.35);
    path_ellipse(cr, x, y, r, r);
    set_colour(cr, rgb(250, 246, 222));
    cairo_fill(cr);
    // Crater x steps right by 0.28 r from 0.3 r left of centre, while (i % 2) flips y between 0.2
    // r above and 0.2 r below; for r 34 the x offsets are -10.2, -0.68 and 8.84.
    for (int i = 0; i < 3; ++i) {  // craters
        path_ellipse(cr, x - r * 0.3 + i * r * 0.28, y - r * 0.2 + (i % 2) * r * 0.4, r * 0.14, r * 0.12);
        set_colour(cr, rgb(226, 222, 196));
        cairo_fill(cr);
    }
}

// Four overlapping ellipses form one path and are filled in one call, so a translucent colour is
// laid on once over the whole puff rather than darkening where the ellipses overlap.
void draw_cloud(cairo_t* cr, double x, double y, double size, Rgb colour, double alpha) {
    cairo_new_path(cr);
    path_ellipse(cr, x, y, size * 0.9, size * 0.45);
    path_ellipse(cr, x - size * 0.55, y + size * 0.12, size * 0.55, size * 0.35);
    path_ellipse(cr, x + size * 0.6, y + size * 0.1, size * 0.6, size * 0.38);
    path_ellipse(cr, x + size * 0.1, y - size * 0.3, size * 0.5, size * 0.4);
    set_colour(cr, colour, alpha);
    cairo_fill(cr);
}

// A fresh Rng with the given seed keeps this scatter separate from every other random layout in
// the file.
void draw_grass_tufts(cairo_t* cr, double top, double bottom, int count, Rgb colour, uint32_t seed) {
    Rng rng{seed};
    cairo_set_line_width(cr, 1.6);
    for (int i = 0; i < count; ++i) {
        const double x = rng_range(rng, 0, kW);
        const double y = rng_range(rng, top, bottom);
        // Height grows toward the bottom edge: the factor runs from 0.6 at top to about 1.6 at
        // bottom, and the +1 keeps the divisor non-zero when top equals bottom; for top 520,
        // bottom 600 and y 600 it is 0.6 + 80/81 ≈ 1.59.
        const double h = rng_range(rng, 5, 12) * (0.6 + (y - top) / (bottom - top + 1));
        // Each tuft is three blades built as separate sub-paths and stroked together, with the
        // line width set once before the loop.
        cairo_new_path(cr);
        cairo_move_to(cr, x - 3, y);
        cairo_line_to(cr, x - 4, y - h * 0.8);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 1, y - h);
        cairo_move_to(cr, x + 3, y);
        cairo_line_to(cr, x + 5, y - h * 0.7);
        set_colour(cr, colour);
        cairo_stroke(cr);
    }
}

void draw_flowers(cairo_t* cr, double top, double bottom, int count, uint32_t seed) {
    Rng rng{seed};
    static const Rgb petals[4] = {rgb(255, 240, 120), rgb(255, 170, 200), rgb(250, 250, 255), rgb(190, 160, 255)};
    for (int i = 0; i < count; ++i) {
        const double x = rng_range(rng, 0, kW);
        const double y = rng_range(rng, top, bottom);
        // Flower size follows the same depth rule as the grass: s is 2.2 at top and close to 5.2
        // at bottom.
        const double s = 2.2 + 3.0 * (y - top) / (bottom - top + 1);
        // The modulo keeps the index inside the four petal colours even if the product comes out
        // as exactly 4.
        const Rgb c = petals[static_cast<int>(rng_next(rng) * 4) % 4];
        // Five petals sit 72 degrees apart at distance s, each of radius 0.75 s, so they overlap
        // and are filled as one shape; the centre disc of 0.55 s then covers their inner ends.
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * M_PI / 5;
            path_ellipse(cr, x + std::cos(a) * s, y + std::sin(a) * s, s * 0.75, s * 0.75);
        }
        set_colour(cr, c);
        cairo_fill(cr);
        path_ellipse(cr, x, y, s * 0.55, s * 0.55);
        set_colour(cr, rgb(250, 190, 60));
        cairo_fill(cr);
    }
}

// A tree trunk with a round crown, standing on (x, base).
void draw_round_tree(cairo_t* cr, double x, double base, double size, Rgb leaves, Rgb trunk) {
    // The trunk tapers from 0.24 size wide at the base to 0.14 size at 1.1 size up. The crown
    // centre sits 1.35 size up with a 0.55 size half-height, so its lower edge covers the trunk
    // top; for size 150 on base 520 the trunk ends at y 355 and the crown reaches down to y 400.
    cairo_new_path(cr);
    cairo_move_to(cr, x - size * 0.12, base);
    cairo_line_to(cr, x - size * 0.07, base - size * 1.1);
    cairo_line_to(cr, x + size * 0.07, base - size * 1.1);
    cairo_line_to(cr, x + size * 0.12, base);
    cairo_close_path(cr);
    fill_and_stroke(cr, trunk, darker(trunk, 0.35), 2);
    const double cy = base - size * 1.35;
    path_ellipse(cr, x, cy, size * 0.62, size * 0.55);
    path_ellipse(cr, x - size * 0.42, cy + size * 0.2, size * 0.4, size * 0.35);
    path_ellipse(cr, x + size * 0.42, cy + size * 0.18, size * 0.42, size * 0.36);
    fill_and_stroke(cr, leaves, darker(leaves, 0.3), 2);
    // A smaller lighter ellipse at 0.7 alpha, up and left of the crown centre, acts as a highlight
    // on top of the outlined crown.
    path_ellipse(cr, x - size * 0.18, cy - size * 0.2, size * 0.22, size * 0.15);
    set_colour(cr, lighter(leaves, 0.25), 0.7);
    cairo_fill(cr);
}

// A tall pointed conifer standing on (x, base).
void draw_conifer(cairo_t* cr, double x, double base, double height, Rgb leaves) {
    // The trunk is a rectangle of the lowest 0.2 height, partly covered later by the bottom tier.
    cairo_new_path(cr);
    cairo_rectangle(cr, x - height * 0.04, base - height * 0.2, height * 0.08, height * 0.2);
    set_colour(cr, rgb(96, 64, 40));
    cairo_fill(cr);
    for (int k = 0; k < 3; ++k) {
        // Tiers climb and narrow: top is base - height*(0.70 + 0.28k), bottom base - height*(0.15
        // + 0.26k), half-width height*(0.3 - 0.07k). For height 150 that gives tips at 105, 147
        // and 189 above the base with half-widths 45, 34.5 and 24, and each higher tier is drawn
        // over the one below.
        const double top = base - height * (0.45 + 0.28 * k) - height * 0.25;
        const double bottom = base - height * (0.15 + 0.26 * k);
        const double half = height * (0.3 - 0.07 * k);
        cairo_new_path(cr);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half, bottom);
        cairo_line_to(cr, x - half, bottom);
        cairo_close_path(cr);
        // Each higher tier mixes a further 10 percent toward a deep green.
        fill_and_stroke(cr, mix(leaves, rgb(20, 60, 30), 0.1 * k), darker(leaves, 0.35), 1.5);
    }
}

// A stone lantern standing on (x, base), lit or not.
void draw_stone_lantern(cairo_t* cr, double x, double base, double s, bool lit) {
    const Rgb stone = rgb(170, 168, 160), line = rgb(90, 88, 84);
    // The lantern stacks upward from base: plinth 10 s, post to 44 s, fire box to 66 s with its
    // window from 49 s to 61 s, and roof peak at 82 s.
    path_rounded_rect(cr, x - 18 * s, base - 10 * s, 36 * s, 10 * s, 2 * s);
    fill_and_stroke(cr, stone, line, 1.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, x - 6 * s, base - 44 * s, 12 * s, 34 * s);
    fill_and_stroke(cr, stone, line, 1.5);
    path_rounded_rect(cr, x - 15 * s, base - 66 * s, 30 * s, 22 * s, 3 * s);
    fill_and_stroke(cr, stone, line, 1.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, x - 7 * s, base - 61 * s, 14 * s, 12 * s);
    set_colour(cr, lit ? rgb(255, 214, 110) : rgb(70, 66, 60));
    cairo_fill(cr);
    // The glow is centred on the window (55 s up) and drawn before the roof, so the roof stays
    // solid over the upper half of the glow.
    if (lit) radial_glow(cr, x, base - 55 * s, 40 * s, rgb(255, 200, 90), 0.55);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 24 * s, base - 66 * s);
    cairo_line_to(cr, x, base - 82 * s);
    cairo_line_to(cr, x + 24 * s, base - 66 * s);
    cairo_close_path(cr);
    fill_and_stroke(cr, stone, line, 1.5);
}

// A red shrine gate with its top beam at y.
void draw_gate(cairo_t* cr, double cx, double base, double width, double height, Rgb paint) {
    // The two posts sit 0.38 width either side of cx, 0.07 width thick and full height tall; for
    // width 300 their centres fall 114 from cx.
    const Rgb line = darker(paint, 0.45);
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_rectangle(cr, cx + side * width * 0.38 - width * 0.035, base - height, width * 0.07, height);
        fill_and_stroke(cr, paint, line, 2);
    }
    cairo_new_path(cr);
    // The tie beam crosses at 0.8 height and spans 0.9 width, inside the 1.16 width of the top
    // beam.
    cairo_rectangle(cr, cx - width * 0.45, base - height * 0.8, width * 0.9, height * 0.06);
    fill_and_stroke(cr, paint, line, 2);
    cairo_new_path(cr);
    // The top beam is a closed band whose upper edge curves from 1.02 height at the tips toward
    // 0.95 height in the middle, and whose lower edge runs from 0.92 to 0.87, giving the upswept
    // ends; it is painted a dark colour rather than paint.
    cairo_move_to(cr, cx - width * 0.58, base - height * 1.02);
    cairo_curve_to(cr, cx - width * 0.3, base - height * 0.95, cx + width * 0.3, base - height * 0.95,
                   cx + width * 0.58, base - height * 1.02);
    cairo_line_to(cr, cx + width * 0.55, base - height * 0.92);
    cairo_curve_to(cr, cx + width * 0.3, base - height * 0.87, cx - width * 0.3, base - height * 0.87,
                   cx - width * 0.55, base - height * 0.92);
    cairo_close_path(cr);
    fill_and_stroke(cr, rgb(60, 48, 44), rgb(30, 24, 22), 2);
}

// The little shrine building, its front step at base.
void draw_shrine_hall(cairo_t* cr, double cx, double base, double s, bool night) {
    // The night colours are darker versions of the day ones, while the door panels switch to a
    // warm lit colour at night.
    const Rgb wood = night ? rgb(96, 70, 60) : rgb(168, 112, 70);
    const Rgb roof = night ? rgb(56, 60, 78) : rgb(86, 96, 120);
    const Rgb line = rgb(50, 34, 26);
    // The plinth's corner radius is a fixed 3 and does not scale with s.
    path_rounded_rect(cr, cx - 120 * s, base - 14 * s, 240 * s, 14 * s, 3);
    fill_and_stroke(cr, rgb(150, 146, 138), rgb(90, 88, 84), 2);
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - 95 * s, base - 110 * s, 190 * s, 96 * s);
    fill_and_stroke(cr, wood, line, 2.5);
    for (int i = 0; i < 4; ++i) {  // sliding doors
        cairo_new_path(cr);
        // Four doors 36 s wide on a 40 s step cover cx - 80 s to cx + 76 s, from 95 s to 21 s
        // above the base.
        cairo_rectangle(cr, cx - 80 * s + i * 40 * s, base - 95 * s, 36 * s, 74 * s);
        fill_and_stroke(cr, night ? rgb(250, 214, 140) : rgb(246, 236, 210), line, 1.5);
        // The two cross bars fall 25 s and 50 s below the door top and, with the centre bar at 18
        // s in, share one thin half-alpha stroke.
        for (int k = 1; k < 3; ++k) {
            cairo_move_to(cr, cx - 80 * s + i * 40 * s, base - 95 * s + k * 25 * s);
            cairo_line_to(cr, cx - 44 * s + i * 40 * s, base - 95 * s + k * 25 * s);
        }
        cairo_move_to(cr, cx - 62 * s + i * 40 * s, base - 95 * s);
        cairo_line_to(cr, cx - 62 * s + i * 40 * s, base - 21 * s);
        set_colour(cr, line, 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // The roof is two mirrored curves meeting at a peak 180 s above the base, with eaves reaching
    // 150 s either side and a flat underside at 92 s.
    cairo_move_to(cr, cx - 150 * s, base - 100 * s);
    cairo_curve_to(cr, cx - 90 * s, base - 120 * s, cx - 40 * s, base - 175 * s, cx, base - 180 * s);
    cairo_curve_to(cr, cx + 40 * s, base - 175 * s, cx + 90 * s, base - 120 * s, cx + 150 * s, base - 100 * s);
    cairo_line_to(cr, cx + 140 * s, base - 92 * s);
    cairo_line_to(cr, cx - 140 * s, base - 92 * s);
    cairo_close_path(cr);
    fill_and_stroke(cr, roof, line, 2.5);
    path_ellipse(cr, cx, base - 138 * s, 12 * s, 12 * s);  // crest
    fill_and_stroke(cr, rgb(230, 190, 80), line, 1.5);
    // At night the warm glow is drawn last, so it washes over the whole hall front.
    if (night) radial_glow(cr, cx, base - 60 * s, 160 * s, rgb(255, 200, 110), 0.35);
}

// A shrine orb on its little stand, its middle at (x, y).
void draw_orb_on_stand(cairo_t* cr, double x, double y, double r, Rgb colour, double glow) {
    // The glow goes first so it lies behind both the stand and the orb, with a strength of 0.5
    // times glow.
    radial_glow(cr, x, y, r * 3.2, colour, 0.5 * glow);
    cairo_new_path(cr);
    // The stand is a trapezoid from 0.8 r to 1.9 r below the centre, widening downward from 0.55 r
    // to 0.9 r half-width.
    cairo_move_to(cr, x - r * 0.9, y + r * 1.9);
    cairo_line_to(cr, x - r * 0.55, y + r * 0.8);
    cairo_line_to(cr, x + r * 0.55, y + r * 0.8);
    cairo_line_to(cr, x + r * 0.9, y + r * 1.9);
    cairo_close_path(cr);
    fill_and_stroke(cr, rgb(200, 70, 60), rgb(110, 30, 26), 1.5);
    // The gradient's inner circle is shifted up and left by 0.35 r, so the light side of the
    // sphere faces the top-left.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.35, r * 0.1, x, y, r);
    const Rgb hi = lighter(colour, 0.7), lo = darker(colour, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    // fill_preserve keeps the circle so the outline stroke follows the same path.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, darker(colour, 0.5));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A small white ellipse at 0.8 alpha, offset like the gradient focus, adds a specular spot.
    path_ellipse(cr, x - r * 0.35, y - r * 0.4, r * 0.25, r * 0.16);
    set_colour(cr, rgb(255, 255, 255), 0.8);
    cairo_fill(cr);
}

// ---- the places -------------------------------------------------------------------------

void draw_shrine(cairo_t* cr, bool night) {
    // Night trades the sun and clouds for stars and a moon on the right; everything after the sky
    // is shared by both versions.
    if (night) {
        draw_sky(cr, rgb(14, 20, 56), rgb(52, 60, 120));
        draw_stars(cr, 170, 330, 7101);
        draw_moon(cr, 660, 90, 34);
    } else {
        draw_sky(cr, rgb(120, 190, 250), rgb(214, 238, 255));
        draw_sun(cr, 130, 90, 34);
        draw_cloud(cr, 560, 110, 70, rgb(255, 255, 255), 0.9);
        draw_cloud(cr, 300, 70, 45, rgb(255, 255, 255), 0.8);
    }
    // All ground colours pass through darker with this factor: 0.55 at night, 0 by day; the gate
    // uses 0.8 of it, that is 0.44 at night.
    const double dim = night ? 0.55 : 0.0;
    draw_hills(cr, 330, 18, 0.4, darker(rgb(120, 180, 110), dim));
    draw_tree_row(cr, 360, 42, darker(rgb(70, 140, 80), dim), 7102);
    draw_hills(cr, 400, 8, 2.0, darker(rgb(130, 196, 100), dim));
    // The gravel yard and the stone path to the hall.
    cairo_new_path(cr);
    // The yard's top edge bows up from y 430 at the sides to about 415 in the middle before
    // running down to the bottom corners.
    cairo_move_to(cr, 0, 430);
    cairo_curve_to(cr, 200, 410, 600, 410, 800, 430);
    cairo_line_to(cr, 800, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    set_colour(cr, darker(rgb(222, 210, 180), dim));
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        // Stepping stones widen and thicken toward the viewer: stone 0 is 80 wide at y 440, stone
        // 6 is 248 wide and 28 tall at y 584, so its lower edge passes the 600 clip.
        const double y = 440 + i * 24, half = 40 + i * 14;
        path_rounded_rect(cr, 400 - half, y, 2 * half, 16 + i * 2, 6);
        fill_and_stroke(cr, darker(rgb(186, 182, 172), dim), darker(rgb(130, 126, 118), dim), 1.5);
    }
    // The gate is drawn before the hall, so the hall and its roof sit in front of the gate's posts
    // and beams.
    draw_gate(cr, 400, 430, 300, 230, darker(rgb(214, 60, 44), dim * 0.8));
    draw_shrine_hall(cr, 400, 428, 0.95, night);
    draw_stone_lantern(cr, 180, 500, 1.3, night);
    draw_stone_lantern(cr, 620, 500, 1.3, night);
    // The orb sits just above the hall's lower edge in front of the doors, and glows harder at
    // night (1.2 against 0.7).
    draw_orb_on_stand(cr, 400, 372, 16, orb_colour(0), night ? 1.2 : 0.7);
    draw_grass_tufts(cr, 520, 600, 60, darker(rgb(100, 150, 70), dim), 7103);
}

void draw_forest(cairo_t* cr) {
    draw_sky(cr, rgb(150, 210, 170), rgb(220, 240, 200));
    // Two tree rows at different heights and colours make the paler far woods and the nearer ones.
    draw_tree_row(cr, 250, 60, rgb(120, 176, 120), 7201);
    draw_tree_row(cr, 330, 50, rgb(86, 150, 90), 7202);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 330, kW, kH - 330);
    set_colour(cr, rgb(110, 170, 80));
    cairo_fill(cr);
    // The path winding into the distance.
    cairo_new_path(cr);
    // The path is a single closed shape, only 20 wide where it meets the horizon at x 430–450 and
    // 310 wide at the bottom edge (250–560).
    cairo_move_to(cr, 250, 600);
    cairo_curve_to(cr, 330, 500, 520, 460, 420, 400);
    cairo_curve_to(cr, 370, 370, 410, 345, 430, 332);
    cairo_line_to(cr, 450, 332);
    cairo_curve_to(cr, 440, 350, 420, 372, 470, 400);
    cairo_curve_to(cr, 600, 470, 470, 520, 560, 600);
    cairo_close_path(cr);
    fill_and_stroke(cr, rgb(214, 186, 130), rgb(170, 140, 90), 2);
    // Sun rays through the leaves.
    for (int i = 0; i < 5; ++i) {
        // Rays start 40 wide at the top and slant to 60 wide at the bottom; each is laid at alpha
        // 0.12 so overlaps stay faint, and they are drawn before the trees so near trunks cover
        // them.
        cairo_new_path(cr);
        cairo_move_to(cr, 260 + i * 90, 0);
        cairo_line_to(cr, 300 + i * 90, 0);
        cairo_line_to(cr, 420 + i * 60, 600);
        cairo_line_to(cr, 360 + i * 60, 600);
        cairo_close_path(cr);
        set_colour(cr, rgb(255, 255, 220), 0.12);
        cairo_fill(cr);
    }
    // The two large trees stand at the lower corners and the two small ones near the horizon, so
    // size alone gives depth.
    draw_round_tree(cr, 90, 520, 150, rgb(70, 140, 70), rgb(120, 84, 52));
    draw_round_tree(cr, 720, 560, 170, rgb(60, 130, 64), rgb(110, 76, 48));
    draw_round_tree(cr, 250, 390, 70, rgb(84, 150, 80), rgb(120, 84, 52));
    draw_round_tree(cr, 600, 400, 80, rgb(78, 146, 76), rgb(120, 84, 52));
    draw_grass_tufts(cr, 400, 600, 90, rgb(70, 130, 60), 7203);
    draw_flowers(cr, 420, 600, 30, 7204);
}

void draw_pond_water(cairo_t* cr, double top, Rgb water) {
    cairo_new_path(cr);
    // The pond is an ellipse 780 wide and 240 tall whose top touches top, and the linear gradient
    // spans the same 240 rows, darkening toward the bottom.
    path_ellipse(cr, 400, top + 120, 390, 120);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + 240);
    const Rgb deep = darker(water, 0.25);
    cairo_pattern_add_color_stop_rgb(p, 0, water.r, water.g, water.b);
    cairo_pattern_add_color_stop_rgb(p, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 6; ++i) {  // ripples
        // Six ripple rings step 90 apart from x 200 while (i % 3) cycles their height through 80,
        // 120 and 160 below top.
        path_ellipse(cr, 200 + i * 90, top + 80 + (i % 3) * 40, 30 + (i % 2) * 14, 5);
        set_colour(cr, rgb(255, 255, 255), 0.35);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void draw_lily_pads(cairo_t* cr, double top, uint32_t seed) {
    Rng rng{seed};
    for (int i = 0; i < 9; ++i) {
        // Pad size grows with depth: the factor is 0.6 + (y - top)/300, so about 0.73 at the
        // nearest row up to 1.3 at the farthest.
        const double x = rng_range(rng, 120, 680), y = rng_range(rng, top + 40, top + 210);
        const double r = rng_range(rng, 14, 26) * (0.6 + (y - top) / 300);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        // Starting at the centre and arcing from 0.3 to 2π - 0.1 radians leaves a 0.4-radian wedge
        // out, the notch of the pad.
        cairo_arc(cr, x, y, r, 0.3, 2 * M_PI - 0.1);
        cairo_close_path(cr);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, 0.45);
        cairo_translate(cr, -x, -y);
        fill_and_stroke(cr, rgb(80, 160, 80), rgb(40, 100, 50), 1.5);
        cairo_restore(cr);
        // Every third pad (0, 3, 6) carries a pink blossom.
        if (i % 3 == 0) {
            path_ellipse(cr, x + r * 0.2, y - 4, 5, 4);
            set_colour(cr, rgb(255, 190, 210));
            cairo_fill(cr);
        }
    }
}

void draw_reeds(cairo_t* cr, double x0, double base, uint32_t seed) {
    Rng rng{seed};
    for (int i = 0; i < 12; ++i) {
        // Stems scatter 50 either side of x0 and stand 60 to 120 tall, bending right toward the
        // tip.
        const double x = x0 + rng_range(rng, -50, 50), h = rng_range(rng, 60, 120);
        cairo_new_path(cr);
        cairo_move_to(cr, x, base);
        cairo_curve_to(cr, x + 3, base - h * 0.5, x + 8, base - h * 0.8, x + 6, base - h);
        set_colour(cr, rgb(70, 120, 60));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Even-numbered stems, 6 of the 12, get a cattail head whose centre sits 8 above the stem
        // tip.
        if (i % 2 == 0) {
            path_ellipse(cr, x + 6, base - h - 8, 3.5, 11);
            set_colour(cr, rgb(120, 80, 50));
            cairo_fill(cr);
        }
    }
}

void draw_pond(cairo_t* cr, bool mist) {
    // The misty version uses a pale sky without clouds; the other version has three grey clouds.
    if (mist) {
        draw_sky(cr, rgb(190, 204, 214), rgb(226, 232, 236));
    } else {
        draw_sky(cr, rgb(120, 134, 150), rgb(180, 192, 200));
        draw_cloud(cr, 200, 90, 110, rgb(140, 150, 164), 0.9);
        draw_cloud(cr, 600, 70, 130, rgb(130, 140, 156), 0.9);
        draw_cloud(cr, 420, 130, 90, rgb(150, 160, 172), 0.8);
    }
    draw_tree_row(cr, 290, 48, mist ? rgb(150, 176, 160) : rgb(70, 120, 86), 7301);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 290, kW, kH - 290);
    set_colour(cr, mist ? rgb(150, 186, 140) : rgb(96, 150, 80));
    cairo_fill(cr);
    // The misty version replaces the pond with puddles and fog and then returns, so lily pads,
    // reeds and grass are drawn only in the clear version.
    if (mist) {
        // Puddles in a maze instead of one pond.
        Rng rng{7302};
        for (int i = 0; i < 11; ++i) {
            const double x = rng_range(rng, 60, 740), y = rng_range(rng, 330, 560);
            // Puddle width grows with depth by 0.6 + (y - 300)/400: about 0.68 at y 330 and 1.25
            // at y 560, and each puddle's height is 0.32 of its width.
            const double rx = rng_range(rng, 40, 90) * (0.6 + (y - 300) / 400);
            path_ellipse(cr, x, y, rx, rx * 0.32);
            fill_and_stroke(cr, rgb(150, 190, 214), rgb(110, 150, 120), 2);
        }
        for (int k = 0; k < 4; ++k) {  // fog bands
            // Four 80-tall bands start at y 250, 340, 430 and 520; each gradient spans exactly its
            // band, clear at both edges and 0.45 white in the middle, so the bands have no hard
            // borders.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 250 + k * 90, 0, 330 + k * 90);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
            cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.45);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, 0, 250 + k * 90, kW, 80);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        return;
    }
    draw_pond_water(cr, 320, rgb(90, 140, 170));
    draw_lily_pads(cr, 320, 7303);
    draw_reeds(cr, 70, 470, 7304);
    draw_reeds(cr, 740, 480, 7305);
    draw_grass_tufts(cr, 540, 600, 40, rgb(60, 110, 50), 7306);
}

void draw_mushroom(cairo_t* cr, double x, double base, double s, Rgb cap, bool glow) {
    // The glow is centred 30 s above the base, about mid-cap, and is drawn first so the mushroom
    // covers its middle.
    if (glow) radial_glow(cr, x, base - 30 * s, 70 * s, cap, 0.45);
    path_rounded_rect(cr, x - 8 * s, base - 34 * s, 16 * s, 34 * s, 6 * s);
    fill_and_stroke(cr, rgb(240, 232, 210), rgb(130, 116, 96), 1.5);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 30 * s, base - 30 * s);
    // Both control points at 66 s make the cap dome peak about 57 s above the base, from a flat
    // rim at 30 s.
    cairo_curve_to(cr, x - 28 * s, base - 66 * s, x + 28 * s, base - 66 * s, x + 30 * s, base - 30 * s);
    cairo_close_path(cr);
    fill_and_stroke(cr, cap, darker(cap, 0.45), 1.5);
    for (int i = 0; i < 3; ++i) {
        path_ellipse(cr, x - 14 * s + i * 13 * s, base - 44 * s - (i % 2) * 8 * s, 4 * s, 3 * s);
        set_colour(cr, rgb(255, 255, 240), 0.9);
        cairo_fill(cr);
    }
}

void draw_hollow(cairo_t* cr) {
    draw_sky(cr, rgb(40, 70, 60), rgb(90, 130, 100));
    draw_tree_row(cr, 220, 70, rgb(40, 80, 56), 7401);
    draw_hills(cr, 300, 40, 1.0, rgb(60, 100, 66));
    draw_hills(cr, 380, 30, 2.2, rgb(76, 120, 74));
    // Roots crossing the valley floor.
    for (int i = 0; i < 4; ++i) {
        // The roots start at x -20 and end at 820, beyond the screen, so no ends show; their
        // widths step down 10, 8.5, 7 and 5.5.
        cairo_new_path(cr);
        cairo_move_to(cr, -20, 400 + i * 50);
        cairo_curve_to(cr, 200, 380 + i * 60, 500, 460 + i * 30, 820, 420 + i * 45);
        set_colour(cr, rgb(96, 70, 50));
        cairo_set_line_width(cr, 10 - i * 1.5);
        cairo_stroke(cr);
    }
    const Rgb caps[4] = {rgb(120, 210, 255), rgb(255, 140, 190), rgb(170, 255, 160), rgb(255, 220, 110)};
    Rng rng{7402};
    for (int i = 0; i < 14; ++i) {
        // Mushroom scale grows with depth as 0.6 + (base - 360)/180: 0.6 at base 360 up to about
        // 1.88 at 590, and cap colours cycle through the four caps by index.
        const double x = rng_range(rng, 30, 770), base = rng_range(rng, 360, 590);
        draw_mushroom(cr, x, base, 0.6 + (base - 360) / 180, caps[i % 4], true);
    }
    // The two big trees stand on the bottom edge at the sides and are drawn last to frame the
    // scene.
    draw_round_tree(cr, 60, 600, 200, rgb(40, 90, 60), rgb(90, 62, 44));
    draw_round_tree(cr, 760, 600, 180, rgb(44, 96, 62), rgb(90, 62, 44));
}

void draw_cedar(cairo_t* cr) {
    draw_sky(cr, rgb(150, 200, 240), rgb(220, 240, 250));
    draw_hills(cr, 340, 20, 0.8, rgb(120, 176, 110));
    // Nine conifers step 92 apart from x 40 to 776 on base 400, with heights cycling 150, 180,
    // 210.
    for (int i = 0; i < 9; ++i) draw_conifer(cr, 40 + i * 92, 400, 150 + (i % 3) * 30, rgb(60, 120, 70));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 400, kW, 200);
    set_colour(cr, rgb(120, 176, 90));
    cairo_fill(cr);
    // The great cedar: a broad trunk with its sacred rope.
    cairo_new_path(cr);
    // The trunk narrows from 300–500 at y 560 to 360–440 at y -10, so it runs past the top edge
    // with no visible end.
    cairo_move_to(cr, 300, 560);
    cairo_curve_to(cr, 340, 430, 350, 200, 360, -10);
    cairo_line_to(cr, 440, -10);
    cairo_curve_to(cr, 450, 200, 460, 430, 500, 560);
    cairo_close_path(cr);
    // The horizontal gradient is dark at both trunk edges and lighter in the middle, which rounds
    // the trunk.
    cairo_pattern_t* p = cairo_pattern_create_linear(300, 0, 500, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.36, 0.22, 0.14);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.55, 0.36, 0.22);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.32, 0.2, 0.12);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, rgb(60, 36, 20));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Eight bark lines fan up from 350–434 at the bottom to 372–428 at the top.
    for (int i = 0; i < 8; ++i) {  // bark lines
        cairo_new_path(cr);
        cairo_move_to(cr, 350 + i * 12, 540);
        cairo_curve_to(cr, 365 + i * 10, 400, 370 + i * 9, 200, 372 + i * 8, 0);
        set_colour(cr, rgb(70, 44, 26), 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // The rope sags from y 300 at both ends to about 322 in the middle, and the three zigzag
    // streamers hang from y 320 at x 360, 400 and 440.
    cairo_move_to(cr, 330, 300);
    cairo_curve_to(cr, 380, 330, 420, 330, 470, 300);
    set_colour(cr, rgb(220, 200, 150));
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {  // paper streamers
        cairo_new_path(cr);
        const double x = 360 + i * 40;
        cairo_move_to(cr, x, 320);
        cairo_line_to(cr, x + 8, 332);
        cairo_line_to(cr, x, 344);
        cairo_line_to(cr, x + 8, 356);
        set_colour(cr, rgb(255, 255, 255));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Branch masses at the top.
    for (int i = 0; i < 5; ++i) {
        // Five leafy masses 220 wide along the top are drawn after the trunk and cover its upper
        // end.
        path_ellipse(cr, 250 + i * 75, 40 + (i % 2) * 30, 110, 50);
        fill_and_stroke(cr, rgb(40, 100, 56), rgb(24, 70, 40), 2);
    }
    // The orb stands in front of the trunk's foot.
    draw_orb_on_stand(cr, 400, 520, 14, orb_colour(3), 0.8);
    draw_grass_tufts(cr, 450, 600, 60, rgb(80, 140, 60), 7501);
}

void draw_meadow(cairo_t* cr, bool night) {
    if (night) {
        draw_sky(cr, rgb(16, 26, 70), rgb(60, 80, 140));
        draw_stars(cr, 140, 300, 7601);
    } else {
        draw_sky(cr, rgb(100, 180, 250), rgb(200, 232, 255));
        draw_sun(cr, 660, 100, 40);
        draw_cloud(cr, 220, 120, 80, rgb(255, 255, 255), 0.95);
        draw_cloud(cr, 480, 80, 50, rgb(255, 255, 255), 0.85);
    }
    // Ground colours go through darker by 0.5 at night, 0 by day.
    const double dim = night ? 0.5 : 0.0;
    draw_hills(cr, 330, 30, 0.2, darker(rgb(140, 200, 110), dim));
    draw_tree_row(cr, 345, 26, darker(rgb(80, 150, 80), dim), 7602);
    draw_hills(cr, 380, 16, 1.7, darker(rgb(150, 210, 100), dim));
    // By day, flowers are drawn first and 80 grass tufts go over them; at night only 120 darker
    // tufts are drawn, with no flowers.
    if (!night)
        draw_flowers(cr, 400, 600, 140, 7603);
    else
        draw_grass_tufts(cr, 390, 600, 120, rgb(40, 80, 60), 7604);
    if (!night) draw_grass_tufts(cr, 400, 600, 80, rgb(100, 160, 70), 7605);
}

void draw_camp(cairo_t* cr) {
    // The sky runs from violet to orange, and the sun is low at y 330, just above the ground that
    // starts at y 380.
    draw_sky(cr, rgb(120, 80, 150), rgb(255, 170, 110));
    draw_sun(cr, 400, 330, 60);
    draw_tree_row(cr, 330, 60, rgb(70, 60, 80), 7701);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 380, kW, 220);
    set_colour(cr, rgb(120, 110, 70));
    cairo_fill(cr);
    // Leaf tents.
    for (int i = 0; i < 3; ++i) {
        // Tents stand at x 120, 400 and 680, with the middle one 30 lower; each is 140 wide and
        // 110 tall, with a dark door 28 wide and 44 tall, and five leaves laid across it at
        // alternating heights.
        const double x = 120 + i * 280, base = 420 + (i % 2) * 30;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 70, base);
        cairo_line_to(cr, x, base - 110);
        cairo_line_to(cr, x + 70, base);
        cairo_close_path(cr);
        fill_and_stroke(cr, rgb(100, 150, 70), rgb(50, 86, 40), 2.5);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 14, base);
        cairo_line_to(cr, x, base - 44);
        cairo_line_to(cr, x + 14, base);
        cairo_close_path(cr);
        set_colour(cr, rgb(50, 40, 40));
        cairo_fill(cr);
        for (int k = 0; k < 5; ++k)
            draw_leaf(cr, x - 50 + k * 22, base - 30 - (k % 2) * 30, 18, -1.2 + k * 0.5, rgb(130, 180, 80));
    }
    // The campfire with its logs and a ring of stones.
    radial_glow(cr, 400, 510, 170, rgb(255, 160, 60), 0.5);
    // Nine stones lie on an ellipse 56 by 16 around (400, 525), squashed so the ring reads as seen
    // from a low angle.
    for (int i = 0; i < 9; ++i) {
        const double a = i * 2 * M_PI / 9;
        path_ellipse(cr, 400 + std::cos(a) * 56, 525 + std::sin(a) * 16, 13, 8);
        fill_and_stroke(cr, rgb(150, 146, 140), rgb(90, 86, 80), 1.5);
    }
    cairo_new_path(cr);
    // Two crossing log strokes share one path and one stroke.
    cairo_move_to(cr, 360, 530);
    cairo_line_to(cr, 440, 505);
    cairo_move_to(cr, 360, 505);
    cairo_line_to(cr, 440, 530);
    set_colour(cr, rgb(100, 64, 40));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The outer flame rises to a point at y 420; the inner paler flame repeats its shape smaller,
    // reaching y 455.
    cairo_move_to(cr, 370, 515);
    cairo_curve_to(cr, 360, 470, 395, 460, 400, 420);
    cairo_curve_to(cr, 410, 460, 445, 470, 430, 515);
    cairo_close_path(cr);
    fill_and_stroke(cr, rgb(255, 150, 50), rgb(230, 90, 30), 2);
    cairo_new_path(cr);
    cairo_move_to(cr, 385, 515);
    cairo_curve_to(cr, 382, 490, 398, 480, 400, 455);
    cairo_curve_to(cr, 404, 480, 420, 490, 415, 515);
    cairo_close_path(cr);
    set_colour(cr, rgb(255, 230, 120));
    cairo_fill(cr);
    draw_orb_on_stand(cr, 400, 360, 12, orb_colour(8), 0.7);
    draw_grass_tufts(cr, 450, 600, 50, rgb(90, 90, 50), 7702);
}

void draw_orb_hall(cairo_t* cr) {
    // A dark brown vertical gradient under everything only shows below the wall and mats.
    fill_vertical_gradient(cr, 0, 0, kW, kH, rgb(92, 58, 40), rgb(60, 36, 24));
    // Back wall boards and pillars.
    for (int i = 0; i < 16; ++i) {
        // Sixteen 50-wide boards in alternating tones cover exactly the 800 width down to y 380.
        cairo_new_path(cr);
        cairo_rectangle(cr, i * 50, 0, 50, 380);
        set_colour(cr, i % 2 ? rgb(150, 100, 64) : rgb(140, 92, 58));
        cairo_fill(cr);
    }
    // Pillars start at x 20 and step 190, so the fifth at 780 runs 6 past the right edge.
    for (int i = 0; i < 5; ++i) {
        cairo_new_path(cr);
        cairo_rectangle(cr, 20 + i * 190, 0, 26, 380);
        fill_and_stroke(cr, rgb(110, 64, 40), rgb(60, 34, 20), 2);
    }
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 40, kW, 18);
    fill_and_stroke(cr, rgb(180, 50, 40), rgb(100, 24, 20), 2);
    // The floor of woven mats.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 380, kW, 220);
    set_colour(cr, rgb(200, 190, 130));
    cairo_fill(cr);
    // The mat lines fan from 30 spacing at the top edge to 110 at the bottom, so they converge
    // toward the back wall; the outer ones end off screen and are clipped.
    for (int i = -8; i <= 8; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 400 + i * 30, 380);
        cairo_line_to(cr, 400 + i * 110, 600);
        set_colour(cr, rgb(150, 140, 90), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The altar steps and the ten orbs in an arc.
    for (int k = 0; k < 3; ++k) {
        // Each higher step is 40 up, 30 in on each side and 60 narrower: 560 wide at y 330, 500 at
        // 290, 440 at 250.
        path_rounded_rect(cr, 120 + k * 30, 330 - k * 40, 560 - k * 60, 50, 4);
        fill_and_stroke(cr, rgb(160, 40, 36), rgb(90, 20, 18), 2);
    }
    for (int i = 0; i < 10; ++i) {
        // The angle runs from 0.12π to 0.88π in nine steps along an ellipse 290 by 150 around
        // (400, 300); orb 0 lands near (130, 245), orb 4 near (362, 151), and orb 9 near (670,
        // 245), so the arc rises in the middle.
        const double a = M_PI * (0.12 + 0.76 * i / 9.0);
        const double x = 400 - std::cos(a) * 290, y = 300 - std::sin(a) * 150;
        draw_orb_on_stand(cr, x, y, 17, orb_colour(i), 0.9);
    }
    // Lit lanterns stand at x 60 and 740 on y 560.
    for (int side = 0; side < 2; ++side) draw_stone_lantern(cr, side ? 740 : 60, 560, 1.2, true);
}

void draw_lantern_string(cairo_t* cr, double x0, double y0, double x1, double y1, int count, uint32_t seed) {
    Rng rng{seed};
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    // The control points lie at 30 and 70 percent of the span and 60 below each end, so the cord
    // sags; at t 0.5 it is 45 below the average of y0 and y1.
    cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, y0 + 60, x0 + (x1 - x0) * 0.7, y1 + 60, x1, y1);
    set_colour(cr, rgb(60, 40, 30));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Lanterns sit at t = i/count for i from 1 to count - 1, so there are count - 1 of them and
    // none at the ends; count 11 gives ten at t 0.1 to 0.9.
    for (int i = 1; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const double u = 1 - t;
        // Point on the cubic.
        const double x = u * u * u * x0 + 3 * u * u * t * (x0 + (x1 - x0) * 0.3) +
                         3 * u * t * t * (x0 + (x1 - x0) * 0.7) + t * t * t * x1;
        // Both coordinates use the same Bernstein weights and control points as the curve_to
        // above, so each lantern lands exactly on the drawn cord.
        const double y = u * u * u * y0 + 3 * u * u * t * (y0 + 60) + 3 * u * t * t * (y1 + 60) + t * t * t * y1;
        const Rgb c = rng_next(rng) < 0.5 ? rgb(255, 110, 80) : rgb(255, 190, 90);
        // Each lantern hangs 16 below the cord; the colour choice takes one Rng draw per lantern.
        radial_glow(cr, x, y + 16, 34, c, 0.5);
        path_ellipse(cr, x, y + 16, 11, 14);
        fill_and_stroke(cr, c, darker(c, 0.45), 1.5);
    }
}

void draw_festival(cairo_t* cr) {
    draw_sky(cr, rgb(30, 30, 90), rgb(200, 110, 120));
    draw_stars(cr, 60, 200, 7801);
    // Fireworks.
    const Rgb sparks[3] = {rgb(255, 220, 120), rgb(140, 220, 255), rgb(255, 150, 200)};
    // Three bursts centred at x 180, 410 and 640 with the middle one 50 lower; each has 16 rays
    // from radius 12 to 52.
    for (int f = 0; f < 3; ++f) {
        const double cx = 180 + f * 230, cy = 90 + (f % 2) * 50;
        for (int i = 0; i < 16; ++i) {
            const double a = i * 2 * M_PI / 16;
            cairo_new_path(cr);
            cairo_move_to(cr, cx + std::cos(a) * 12, cy + std::sin(a) * 12);
            cairo_line_to(cr, cx + std::cos(a) * 52, cy + std::sin(a) * 52);
            set_colour(cr, sparks[f], 0.9);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    }
    draw_tree_row(cr, 360, 44, rgb(40, 50, 70), 7802);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 400, kW, 200);
    set_colour(cr, rgb(110, 90, 80));
    cairo_fill(cr);
    // A festival tower in the middle, stalls at the sides.
    cairo_new_path(cr);
    // The tower box spans x 330–470, y 300–400, under a red roof band a little wider; four legs at
    // x 340 to 460 run from 400 down to 470.
    cairo_rectangle(cr, 330, 300, 140, 100);
    fill_and_stroke(cr, rgb(170, 110, 70), rgb(80, 50, 30), 2.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, 320, 292, 160, 14);
    fill_and_stroke(cr, rgb(220, 60, 50), rgb(110, 30, 24), 2);
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 340 + i * 40, 400);
        cairo_line_to(cr, 340 + i * 40, 470);
        set_colour(cr, rgb(120, 76, 44));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    }
    for (int side = 0; side < 2; ++side) {
        // Stalls stand at x 40 and 560, 200 wide, each under five 40-wide awning stripes
        // alternating red and white.
        const double x = side ? 560 : 40;
        cairo_new_path(cr);
        cairo_rectangle(cr, x, 380, 200, 90);
        fill_and_stroke(cr, rgb(200, 170, 120), rgb(100, 80, 50), 2);
        for (int k = 0; k < 5; ++k) {
            cairo_new_path(cr);
            cairo_rectangle(cr, x + k * 40, 360, 40, 28);
            set_colour(cr, k % 2 ? rgb(255, 255, 255) : rgb(220, 60, 60));
            cairo_fill(cr);
        }
    }
    // The strings start at -10 and end at 810, so their ends lie off screen; 11 and 9 give ten and
    // eight lanterns.
    draw_lantern_string(cr, -10, 150, 810, 170, 11, 7803);
    draw_lantern_string(cr, -10, 250, 810, 230, 9, 7804);
}

void draw_memory(cairo_t* cr) {
    const Rgb top = rgb(70, 54, 40), bottom = rgb(170, 140, 100);
    draw_sky(cr, top, bottom);
    // 120 motes scatter over the upper 360 rows, each with its own random size and alpha.
    Rng rng{7901};
    for (int i = 0; i < 120; ++i) {
        const double x = rng_range(rng, 0, kW), y = rng_range(rng, 0, 360), r = rng_range(rng, 0.6, 2.0);
        path_ellipse(cr, x, y, r, r);
        set_colour(cr, rgb(255, 240, 200), rng_range(rng, 0.4, 0.9));
        cairo_fill(cr);
    }
    draw_hills(cr, 420, 24, 1.3, rgb(90, 70, 50));
    // Two small friends sitting on the hill, seen from behind.
    Pose imp;
    imp.x = 450;
    imp.y = 430;
    imp.back = true;
    imp.sitting = true;
    imp.scale = 2.4;
    draw_imp_figure(cr, 1, imp);
    // The young keeper: a small round figure with a hair bun, from behind.
    path_ellipse(cr, 350, 404, 21, 24);
    fill_and_stroke(cr, rgb(200, 80, 70), rgb(80, 40, 30), 1.5);
    path_ellipse(cr, 350, 370, 16, 16);
    fill_and_stroke(cr, rgb(60, 44, 36), rgb(40, 28, 20), 1.5);
    path_ellipse(cr, 350, 352, 8, 7);
    fill_and_stroke(cr, rgb(60, 44, 36), rgb(40, 28, 20), 1.5);
    // Sepia wash and a soft vignette.
    cairo_pattern_t* p = cairo_pattern_create_radial(400, 300, 200, 400, 300, 520);
    // The radial wash is clear inside radius 200 and reaches 0.75 brown at 520; the farthest
    // corner is 500 from (400, 300), so the whole canvas lies inside the outer circle.
    cairo_pattern_add_color_stop_rgba(p, 0, 0.3, 0.2, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.25, 0.16, 0.08, 0.75);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void draw_night_sky(cairo_t* cr) {
    draw_sky(cr, rgb(6, 8, 30), rgb(40, 50, 110));
    // The band of the milky way.
    cairo_save(cr);
    // The glow is drawn under a translate, a -0.5 radian rotation and a 0.22 vertical squash,
    // turning the 520 radius disc into a tilted band about 114 tall; restore removes the transform
    // before the stars.
    cairo_translate(cr, 400, 260);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 1, 0.22);
    radial_glow(cr, 0, 0, 520, rgb(200, 200, 255), 0.3);
    cairo_restore(cr);
    draw_stars(cr, 380, 520, 8001);
    draw_hills(cr, 520, 26, 0.7, rgb(14, 20, 40));
    draw_tree_row(cr, 540, 30, rgb(10, 16, 30), 8002);
}

// ---- the flip-books --------------------------------------------------------------------

// Leaves drifting down over the forest path; frame f of frames.
void draw_falling_leaves(cairo_t* cr, int frame, int frames) {
    // A fresh Rng with the same seed in every frame gives each leaf the same start, speed, sway
    // and size in every frame, so only the frame number moves it; the draws must stay in this
    // order for the frames to match.
    Rng rng{8101};
    const Rgb colours[3] = {rgb(240, 170, 60), rgb(220, 110, 50), rgb(200, 200, 70)};
    for (int i = 0; i < 22; ++i) {
        const double x0 = rng_range(rng, 0, kW), y0 = rng_range(rng, -60, kH);
        const double fall = rng_range(rng, 20, 40), sway = rng_range(rng, 10, 30);
        const double t = static_cast<double>(frame) / frames;
        // y0 is at least -60, so the fmod argument stays positive and y wraps within -30 to 630;
        // for example y0 500, fall 30, frame 5 gives 1310 mod 660 = 650, minus 30 = 620, just
        // below the bottom edge.
        const double y = std::fmod(y0 + fall * frame + kH + 60, kH + 60) - 30;
        // Sway and spin go through one full cycle over frames, and the per-leaf offsets keep the
        // leaves out of step.
        const double x = x0 + sway * std::sin(t * 2 * M_PI + i);
        draw_leaf(cr, x, y, rng_range(rng, 22, 34), t * 2 * M_PI + i * 0.7, colours[i % 3]);
    }
}

void draw_fireflies(cairo_t* cr, int frame, int frames) {
    // As with the leaves, the fixed seed keeps each firefly's home and phase the same across
    // frames.
    Rng rng{8201};
    for (int i = 0; i < 26; ++i) {
        const double x0 = rng_range(rng, 30, 770), y0 = rng_range(rng, 300, 580);
        const double phase = rng_range(rng, 0, 2 * M_PI);
        const double t = static_cast<double>(frame) / frames * 2 * M_PI;
        // x circles once and y twice per loop, so each firefly traces a small figure-eight 24 wide
        // and 16 tall.
        const double x = x0 + 12 * std::cos(t + phase), y = y0 + 8 * std::sin(2 * t + phase);
        // The brightness runs from 0.35 to 1.0, and the glow uses 0.7 of it.
        const double light = 0.35 + 0.65 * (0.5 + 0.5 * std::sin(t + phase * 3));
        radial_glow(cr, x, y, 18, rgb(220, 255, 120), 0.7 * light);
        path_ellipse(cr, x, y, 2.6, 2.6);
        set_colour(cr, rgb(250, 255, 200), light);
        cairo_fill(cr);
    }
}

// Each picture gets its own canvas, so no drawing state carries over from one place to the next.
void save_scenery(DataSet& data, const char* name, Scenery scenery) {
    Canvas canvas(kScreenWidth, kScreenHeight);
    draw_scenery(canvas.cr, scenery);
    save_picture(data, name, canvas);
}

}  // namespace

void draw_scenery(cairo_t* cr, Scenery scenery) {
    // The clip to the screen rectangle is undone by the matching restore, so the leaf and firefly
    // layers drawn afterward are not bound by it.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kW, kH);
    cairo_clip(cr);
    // A value that matches no case draws nothing inside the save/restore pair.
    switch (scenery) {
        case Scenery::shrine_day:
            draw_shrine(cr, false);
            break;
        case Scenery::shrine_night:
            draw_shrine(cr, true);
            break;
        case Scenery::forest:
            draw_forest(cr);
            break;
        case Scenery::pond:
            draw_pond(cr, false);
            break;
        case Scenery::pond_mist:
            draw_pond(cr, true);
            break;
        case Scenery::hollow:
            draw_hollow(cr);
            break;
        case Scenery::cedar:
            draw_cedar(cr);
            break;
        case Scenery::meadow:
            draw_meadow(cr, false);
            break;
        case Scenery::meadow_night:
            draw_meadow(cr, true);
            break;
        case Scenery::camp:
            draw_camp(cr);
            break;
        case Scenery::orb_hall:
            draw_orb_hall(cr);
            break;
        case Scenery::festival:
            draw_festival(cr);
            break;
        case Scenery::memory:
            draw_memory(cr);
            break;
        case Scenery::sky:
            draw_night_sky(cr);
            break;
    }
    cairo_restore(cr);
}

void write_story_backgrounds(DataSet& data) {
    static const struct {
        const char* name;
        Scenery scenery;
    } kPlaces[] = {
        {"adv\\bg\\shrine_day.jpg", Scenery::shrine_day},
        {"adv\\bg\\shrine_night.jpg", Scenery::shrine_night},
        {"adv\\bg\\forest.jpg", Scenery::forest},
        {"adv\\bg\\pond.jpg", Scenery::pond},
        {"adv\\bg\\pond_mist.jpg", Scenery::pond_mist},
        {"adv\\bg\\hollow.jpg", Scenery::hollow},
        {"adv\\bg\\cedar.jpg", Scenery::cedar},
        {"adv\\bg\\meadow.jpg", Scenery::meadow},
        {"adv\\bg\\meadow_night.jpg", Scenery::meadow_night},
        {"adv\\bg\\camp.jpg", Scenery::camp},
        {"adv\\bg\\orb_hall.jpg", Scenery::orb_hall},
        {"adv\\bg\\festival.jpg", Scenery::festival},
        {"adv\\bg\\memory.jpg", Scenery::memory},
        {"adv\\bg\\sky.jpg", Scenery::sky},
    };
    // Each of the 14 places is rendered and saved once under its name.
    for (const auto& place : kPlaces) save_scenery(data, place.name, place.scenery);

    constexpr int kLeafFrames = 6;
    // Every leaf frame redraws the whole forest on a fresh canvas before adding that frame's
    // leaves, so no frame shows leaves from another; the frame number fills the %d in the name.
    for (int f = 0; f < kLeafFrames; ++f) {
        Canvas canvas(kScreenWidth, kScreenHeight);
        draw_scenery(canvas.cr, Scenery::forest);
        draw_falling_leaves(canvas.cr, f, kLeafFrames);
        save_picture(data, asset_name("adv\\anime\\leaf%d.jpg", f), canvas);
    }
    constexpr int kFireflyFrames = 4;
    // The four firefly frames follow the same pattern over the night meadow.
    for (int f = 0; f < kFireflyFrames; ++f) {
        Canvas canvas(kScreenWidth, kScreenHeight);
        draw_scenery(canvas.cr, Scenery::meadow_night);
        draw_fireflies(canvas.cr, f, kFireflyFrames);
        save_picture(data, asset_name("adv\\anime\\firefly%d.png", f), canvas);
    }
}
