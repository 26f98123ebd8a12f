// The free pictures of the story ("adv\fg", PNG with alpha), each made for the blend
// mode the scripts draw it with: the orb, the feather, the leaf umbrella, the lantern,
// the flower crown and the diary page blend by alpha; the glow and the sparkle add
// light; the cloud's shadow subtracts it; the moon is drawn without blending.
#include <cmath>

#include "backdrops.h"
#include "figures.h"
#include "story_pictures.h"

namespace {

// Paints a radial gradient over the whole canvas, so the disc needs no path. Alpha falls from
// inner_alpha at the centre, to 45% of it at 0.45 of the radius, to 0 at the radius. Cairo pads a
// gradient past its last stop, so everything outside the radius stays clear. For example, with
// radius 40 and alpha 0.8, alpha is 0.36 at 18 px from the centre.
void soft_disc(cairo_t* cr, double x, double y, double radius, Rgb inner, double inner_alpha, Rgb outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner_alpha);
    // The middle stop takes the colour halfway between inner and outer.
    cairo_pattern_add_color_stop_rgba(p, 0.45, mix(inner, outer, 0.5).r, mix(inner, outer, 0.5).g,
                                      mix(inner, outer, 0.5).b, inner_alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Layers a halo disc that fills the 80 x 80 canvas, a shaded sphere of radius 22 with a dark rim,
// a white highlight ellipse and a sparkle at the upper right.
void write_orb(DataSet& data) {
    Canvas canvas(80, 80);
    cairo_t* cr = canvas.cr;
    soft_disc(cr, 40, 40, 40, rgb(160, 210, 255), 0.8, rgb(90, 170, 255));
    // The start circle sits at (32, 32), up and left of the sphere's centre, so the lightest shade
    // lands on that side.
    cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, 3, 40, 40, 22);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.9, 0.96, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.45, 0.9);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, 40, 40, 22, 0, 2 * M_PI);
    // Keeping the arc path lets the rim stroke below outline exactly the filled circle.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, rgb(30, 70, 140));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    path_ellipse(cr, 33, 31, 7, 4.5);
    set_colour(cr, rgb(255, 255, 255), 0.85);
    cairo_fill(cr);
    draw_sparkle(cr, 56, 22, 6, rgb(255, 255, 255));
    save_story_picture(data, "adv\\fg\\orb.png", canvas);
}

// The disc's radius is half the 256 px side, so it touches the edges and leaves the corners
// transparent.
void write_glow(DataSet& data) {
    Canvas canvas(256, 256);
    soft_disc(canvas.cr, 128, 128, 128, rgb(255, 244, 200), 0.95, rgb(255, 190, 90));
    save_story_picture(data, "adv\\fg\\glow.png", canvas);
}

// Two sparkles of different sizes share one centre over a faint disc of radius 30.
void write_sparkle(DataSet& data) {
    Canvas canvas(64, 64);
    soft_disc(canvas.cr, 32, 32, 30, rgb(255, 255, 230), 0.6, rgb(255, 220, 120));
    draw_sparkle(canvas.cr, 32, 32, 28, rgb(255, 255, 240));
    draw_sparkle(canvas.cr, 32, 32, 12, rgb(255, 250, 200));
    save_story_picture(data, "adv\\fg\\sparkle.png", canvas);
}

// A dark cloud; subtracted from the picture it dims it, bluish at the edges.
void write_shadow(DataSet& data) {
    // The six blobs are painted with normal blending, so alpha builds up where they overlap. The
    // cloud is densest near the middle and thinner at its scalloped edge.
    Canvas canvas(300, 200);
    cairo_t* cr = canvas.cr;
    // Each row holds centre x, centre y and radius. The blobs reach from x 35 to 268 and from y 25
    // to 180, inside the 300 x 200 canvas.
    const double blobs[6][3] = {{150, 100, 70}, {90, 115, 55}, {210, 112, 58},
                                {120, 75, 50},  {185, 78, 48}, {150, 130, 50}};
    for (const auto& b : blobs) {
        cairo_pattern_t* p = cairo_pattern_create_radial(b[0], b[1], 0, b[0], b[1], b[2]);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.45, 0.42, 0.3, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.45, 0.42, 0.3, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    }
    save_story_picture(data, "adv\\fg\\shadow.png", canvas);
}

// Draws a lens-shaped vane, shaded left to right, then outlines it. Then come twelve pairs of
// barbs, and last the shaft across the middle.
void write_feather(DataSet& data) {
    Canvas canvas(180, 60);
    cairo_t* cr = canvas.cr;
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 30);
    cairo_curve_to(cr, 50, 4, 130, 2, 174, 28);
    cairo_curve_to(cr, 130, 56, 50, 54, 8, 30);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 180, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.86, 0.7);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 1.0, 0.97);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, rgb(200, 150, 120));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Barb roots run from x 30 to 162, 12 px apart. i % 3 moves each tip by 0 to 2 px, so
    // neighbouring barbs do not line up exactly.
    for (int i = 0; i < 12; ++i) {  // barbs
        const double x = 30 + i * 12;
        cairo_new_path(cr);
        cairo_move_to(cr, x, 30);
        cairo_line_to(cr, x + 10, 12 + (i % 3));
        cairo_move_to(cr, x, 30);
        cairo_line_to(cr, x + 10, 47 - (i % 3));
        set_colour(cr, rgb(220, 180, 150), 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // The shaft is drawn after the barbs so it covers their roots at y 30. It starts at x 2, left
    // of the vane's tip at x 8, as a short quill end.
    cairo_new_path(cr);
    cairo_move_to(cr, 2, 31);
    cairo_line_to(cr, 170, 29);
    set_colour(cr, rgb(200, 120, 80));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    save_story_picture(data, "adv\\fg\\feather.png", canvas);
}

void write_leaf(DataSet& data) {
    Canvas canvas(100, 60);
    // A leaf of length 88 starting at x 6 ends at x 94, inside the 100 px width. Angle 0 keeps it
    // horizontal and centred on y 30.
    draw_leaf(canvas.cr, 6, 30, 88, 0, rgb(90, 176, 70));
    save_story_picture(data, "adv\\fg\\leaf.png", canvas);
}

void write_moon(DataSet& data) {
    Canvas canvas(140, 140);
    cairo_t* cr = canvas.cr;
    // The halo fills the 140 px canvas, and the opaque face of radius 40 covers its centre.
    soft_disc(cr, 70, 70, 70, rgb(230, 236, 255), 0.55, rgb(170, 190, 255));
    path_ellipse(cr, 70, 70, 40, 40);
    set_colour(cr, rgb(252, 248, 226));
    cairo_fill(cr);
    // Each row holds centre x, centre y and radius. The vertical radius is 0.9 of it, which
    // flattens each crater slightly.
    const double craters[3][3] = {{56, 58, 8}, {82, 80, 6}, {74, 52, 4}};
    for (const auto& c : craters) {
        path_ellipse(cr, c[0], c[1], c[2], c[2] * 0.9);
        set_colour(cr, rgb(228, 222, 198));
        cairo_fill(cr);
    }
    save_story_picture(data, "adv\\fg\\moon.png", canvas);
}

// Draws back to front: the glow centred on the body, the hanging string, the top cap, the body
// with five ribs, and the bottom cap.
void write_lantern(DataSet& data) {
    Canvas canvas(70, 100);
    cairo_t* cr = canvas.cr;
    soft_disc(cr, 35, 56, 35, rgb(255, 200, 120), 0.6, rgb(255, 140, 80));
    cairo_new_path(cr);
    cairo_move_to(cr, 35, 2);
    cairo_line_to(cr, 35, 18);
    set_colour(cr, rgb(70, 50, 40));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    path_rounded_rect(cr, 24, 16, 22, 7, 2);
    fill_and_stroke(cr, rgb(60, 50, 44), rgb(30, 24, 20), 1);
    path_ellipse(cr, 35, 56, 22, 32);
    fill_and_stroke(cr, rgb(250, 110, 80), rgb(140, 40, 30), 2);
    // i from -2 to 2 places the ribs at y 36, 46, 56, 66 and 76. All of them span the same x
    // range, 14 to 56.
    for (int i = -2; i <= 2; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 14, 56 + i * 10);
        cairo_line_to(cr, 56, 56 + i * 10);
        set_colour(cr, rgb(200, 70, 50), 0.6);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // The bottom cap spans y 86 to 93 and overlaps the body's lowest point at y 88. Drawing it
    // last puts it on top.
    path_rounded_rect(cr, 24, 86, 22, 7, 2);
    fill_and_stroke(cr, rgb(60, 50, 44), rgb(30, 24, 20), 1);
    save_story_picture(data, "adv\\fg\\lantern.png", canvas);
}

// A crown of little flowers, worn by Quill in the ending.
void write_crown(DataSet& data) {
    Canvas canvas(120, 60);
    cairo_t* cr = canvas.cr;
    cairo_new_path(cr);
    cairo_move_to(cr, 8, 40);
    cairo_curve_to(cr, 30, 54, 90, 54, 112, 40);
    set_colour(cr, rgb(90, 150, 60));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    const Rgb petals[4] = {rgb(255, 170, 200), rgb(255, 240, 120), rgb(250, 250, 255), rgb(190, 160, 255)};
    for (int i = 0; i < 7; ++i) {
        // With t = i / 6 the seven flowers run from x 12 to 108. y = 32 + 12 sin(πt), so the end
        // flowers sit at y 32 and the middle one (i = 3, x 60) at y 44.
        const double t = i / 6.0, x = 12 + t * 96, y = 40 + 12 * std::sin(t * M_PI) - 8;
        // The five petal circles, each of radius 5, sit 6 px from the centre at 72° steps. All
        // five go into one path, so a single fill_and_stroke colours them and outlines every
        // circle.
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * M_PI / 5;
            path_ellipse(cr, x + std::cos(a) * 6, y + std::sin(a) * 6, 5, 5);
        }
        // i % 4 cycles the four colours, so flowers 0 and 4, 1 and 5, and 2 and 6 match.
        fill_and_stroke(cr, petals[i % 4], darker(petals[i % 4], 0.35), 1);
        path_ellipse(cr, x, y, 3.5, 3.5);
        set_colour(cr, rgb(250, 190, 60));
        cairo_fill(cr);
    }
    save_story_picture(data, "adv\\fg\\crown.png", canvas);
}

// A page of the round imp's diary, in its own scrawl.
void write_letter(DataSet& data) {
    Canvas canvas(240, 170);
    cairo_t* cr = canvas.cr;
    path_rounded_rect(cr, 6, 6, 228, 158, 8);
    fill_and_stroke(cr, rgb(252, 244, 220), rgb(170, 140, 100), 2.5);
    // Ruled lines fall at y 58, 80, 102, 124 and 146.
    for (int i = 0; i < 5; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, 20, 58 + i * 22);
        cairo_line_to(cr, 220, 58 + i * 22);
        set_colour(cr, rgb(200, 180, 150));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_select_font_face(cr, "IPAGothic", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 22);
    cairo_move_to(cr, 24, 40);
    set_colour(cr, rgb(120, 70, 150));
    cairo_show_text(cr, "まめオニのにっき");
    cairo_set_font_size(cr, 14);
    static const char* const kLines[3] = {"きょうは　ほうぎょくを　みた", "こちょこちょ　された", "でも　たのしかった"};
    for (int i = 0; i < 3; ++i) {
        // Text baselines fall at y 76, 98 and 120, each 4 px above the ruled line below it.
        cairo_move_to(cr, 26, 76 + i * 22);
        set_colour(cr, rgb(80, 60, 70));
        cairo_show_text(cr, kLines[i]);
    }
    draw_sparkle(cr, 206, 30, 9, rgb(250, 200, 80));
    save_story_picture(data, "adv\\fg\\letter.png", canvas);
}

}  // namespace

void write_story_props(DataSet& data) {
    // Each writer makes its own canvas and shares nothing with the others, so this order only sets
    // the order of the saves.
    write_orb(data);
    write_glow(data);
    write_sparkle(data);
    write_shadow(data);
    write_feather(data);
    write_leaf(data);
    write_moon(data);
    write_lantern(data);
    write_crown(data);
    write_letter(data);
}
