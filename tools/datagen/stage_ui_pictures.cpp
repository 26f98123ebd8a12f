// Pictures drawn over the field: score digits, roulette, gauge, the ready / go / clear
// banners and the wipes, and the game-over screen.
//
// Sizes follow where the game draws them:
// - digits: a column at x 758, y 10 + 32 k, opaque; the ranking stacks them 32 apart
//   in columns 62 apart: 32 x 32.
// - roulette board at the anchor minus (51, 225) or plus (-51, 25), slots at (35, 3),
//   (67, 19), (67, 51), (35, 67), (3, 51), (3, 19): board 102 x 102, pieces 32 x 32.
// - gauge frame at the anchor plus (32, -166); the bar is stretched into 8 x h
//   (h up to 50) at (33, -115 - h): frame 10 x 52, bar 8 x 50.
// - ready, go and clear at (272, y) over wipes meeting at x 400: 256 x 600.
// - wipes at (-400..0, 0) and (800..400, 0), opaque: 400 x 600 each.
// - game over: full screen, cursor at (544, 10) for retry and (480, 10) for title.
#include <cmath>

#include "backdrops.h"
#include "figures.h"
#include "icons.h"
#include "pictures.h"
#include "rng.h"

namespace {

// Draws ten opaque 32 x 32 tiles, one for each digit 0..9, and saves each under the name
// asset_name builds from "gra\\%d.png", so digit 7 is stored as "gra\7.png".
void write_digits(DataSet& data) {
    for (int digit = 0; digit <= 9; ++digit) {
        Canvas canvas(32, 32);
        cairo_t* cr = canvas.cr;
        fill_vertical_gradient(cr, 0, 0, 32, 32, rgb(70, 46, 28), rgb(46, 29, 17));
        // A one-pixel light line on the top row and a dark line on the bottom row (y 31) give the
        // tile a bevel. Both lines stay inside the 32-pixel canvas.
        cairo_rectangle(cr, 0, 0, 32, 1);
        set_colour(cr, rgb(120, 86, 54));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 31, 32, 1);
        set_colour(cr, rgb(30, 18, 10));
        cairo_fill(cr);
        // Two chars hold the digit and the terminating zero. Because digit runs only from 0 to 9,
        // '0' + digit is always a single character.
        const char text[2] = {static_cast<char>('0' + digit), 0};
        // The digit is centred on the tile's middle (16, 16) at size 25, with an outline 3 wide.
        draw_text_centred(cr, text, 16, 16, 25, true, rgb(255, 244, 214), rgb(24, 14, 8), 3);
        save_picture(data, asset_name("gra\\%d.png", digit), canvas);
    }
}

// The six slots: top-left corners on the board, and the piece of each (1 escape,
// 2 smoke, 3 defeat).
const double kSlots[6][2] = {{35, 3}, {67, 19}, {67, 51}, {35, 67}, {3, 51}, {3, 19}};

// Paints the board only, and the caller saves it. The disc is centred on the 102 x 102 canvas with
// radius 50. On it go a socket for each of the six kSlots cells, then two leaves and a yellow bud
// in the middle.
void draw_roulette_board(cairo_t* cr) {
    path_ellipse(cr, 51, 51, 50, 50);
    // The gradient starts from a small circle at (40, 38), up and left of the centre (51, 51), so
    // the light falls on the upper left. cairo_fill_preserve keeps the ellipse path for the rim
    // stroke that follows.
    cairo_pattern_t* p = cairo_pattern_create_radial(40, 38, 5, 51, 51, 50);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.74, 0.55, 0.34);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.50, 0.32, 0.18);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, rgb(70, 42, 22));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Each socket is centred 16 past its cell's top-left corner, the middle of a 32 x 32 cell. For
    // example, slot (35, 3) gives a centre of (51, 19). draw_piece adds the same 16, so pieces sit
    // exactly in their sockets.
    for (const auto& s : kSlots) {  // sockets
        path_ellipse(cr, s[0] + 16, s[1] + 16, 15.5, 15.5);
        fill_and_stroke(cr, rgb(88, 56, 32), rgb(60, 36, 18), 1.2);
    }
    // Both leaves grow from the board's centre, at angles of -2.3 and -0.8 radians.
    draw_leaf(cr, 51, 51, 13, -2.3, rgb(110, 186, 84));
    draw_leaf(cr, 51, 51, 13, -0.8, rgb(96, 170, 76));
    path_ellipse(cr, 51, 51, 4, 4);
    fill_and_stroke(cr, rgb(255, 214, 80), rgb(150, 100, 20), 1.0);
}

// Draws one piece into the 32 x 32 cell whose top-left corner is (x, y). piece must be 1, 2 or 3,
// because it indexes discs[piece - 1]. The disc gets a lighter highlight and a darker rim, and
// then the white symbol for that piece is drawn on top.
void draw_piece(cairo_t* cr, int piece, double x, double y) {
    static const Rgb discs[3] = {rgb(70, 150, 235), rgb(160, 150, 185), rgb(230, 80, 80)};
    const Rgb disc = discs[piece - 1];
    const double cx = x + 16, cy = y + 16;
    path_ellipse(cr, cx, cy, 14.5, 14.5);
    // The highlight circle is offset by (-5, -6) from the centre. The lightened disc colour sits
    // there and blends to the plain disc colour at radius 15, just past the disc's 14.5.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 5, cy - 6, 1, cx, cy, 15);
    const Rgb light = lighter(disc, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, disc.r, disc.g, disc.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    set_colour(cr, darker(disc, 0.5));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const Rgb white = rgb(255, 255, 255);
    cairo_set_line_width(cr, 2.4);
    // The shaft and arrow head are stroked at width 2.4. Then two thinner speed lines, at width
    // 1.4, are drawn behind the arrow on its left.
    if (piece == 1) {  // escape: an arrow running off
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 8, cy);
        cairo_line_to(cr, cx + 7, cy);
        cairo_move_to(cr, cx + 2, cy - 6);
        cairo_line_to(cr, cx + 8, cy);
        cairo_line_to(cr, cx + 2, cy + 6);
        set_colour(cr, white);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.4);
        cairo_move_to(cr, cx - 11, cy - 5);
        cairo_line_to(cr, cx - 6, cy - 5);
        cairo_move_to(cr, cx - 11, cy + 5);
        cairo_line_to(cr, cx - 6, cy + 5);
        cairo_stroke(cr);
    } else if (piece == 2) {  // smoke: a puff
        // Each row is {dx, dy, radius} from the centre. All four circles are added to one path and
        // filled together in white, so they read as a single puff.
        const double puffs[4][3] = {{-5, 2, 5}, {1, -3, 6}, {6, 2, 5}, {0, 4, 5}};
        for (const auto& q : puffs) path_ellipse(cr, cx + q[0], cy + q[1], q[2], q[2]);
        set_colour(cr, white);
        cairo_fill(cr);
    } else {  // defeat: a dizzy spiral
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        // Makes 40 steps of 0.42 rad each, with the radius growing linearly to 9. That is about
        // 16.8 rad, or roughly 2.7 turns. At i = 20, for example, the point is at angle 8.4 with r
        // = 4.5.
        for (int i = 1; i <= 40; ++i) {
            const double a = i * 0.42;
            const double r = 9.0 * i / 40.0;
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        set_colour(cr, white);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// Uses the same centre and radius as a piece, so it lies exactly over one cell. The pale fill at
// alpha 0.35 lets the piece beneath show through, and the thick gold ring marks the cell.
void draw_slot_highlight(cairo_t* cr, double x, double y) {
    path_ellipse(cr, x + 16, y + 16, 14.5, 14.5);
    set_colour(cr, rgb(255, 250, 180), 0.35);
    cairo_fill_preserve(cr);
    set_colour(cr, rgb(255, 200, 40));
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
}

// Saves the board, the highlight and each piece as separate pictures, which are composed at the
// positions listed at the top of this file. It then saves one combined picture built from the same
// drawing functions.
void write_roulette(DataSet& data) {
    {
        Canvas canvas(102, 102);
        draw_roulette_board(canvas.cr);
        save_picture(data, "gra\\ru_b.png", canvas);
    }
    {
        Canvas canvas(32, 32);
        draw_slot_highlight(canvas.cr, 0, 0);
        save_picture(data, "gra\\ru_w.png", canvas);
    }
    for (int piece = 1; piece <= 3; ++piece) {
        Canvas canvas(32, 32);
        draw_piece(canvas.cr, piece, 0, 0);
        // "%02d" gives the names ru01, ru02 and ru03.
        save_picture(data, asset_name("gra\\ru%02d.png", piece), canvas);
    }
    {  // the whole roulette at a glance (loaded, not drawn by the game)
        Canvas canvas(102, 102);
        draw_roulette_board(canvas.cr);
        // slot % 3 + 1 cycles the pieces 1, 2, 3, 1, 2, 3 round the six slots. The highlight goes
        // on slot 0, at (35, 3).
        for (int slot = 0; slot < 6; ++slot) draw_piece(canvas.cr, slot % 3 + 1, kSlots[slot][0], kSlots[slot][1]);
        draw_slot_highlight(canvas.cr, kSlots[0][0], kSlots[0][1]);
        save_picture(data, "gra\\Roulette.png", canvas);
    }
}

void write_gauge(DataSet& data) {
    {
        Canvas canvas(10, 52);
        cairo_t* cr = canvas.cr;
        // The rectangle is inset by 0.5 so the 1-wide stroke falls on whole pixels and ends
        // exactly at the canvas edge: 0.5 + 9 + 0.5 = 10 wide, and 0.5 + 51 + 0.5 = 52 high.
        path_rounded_rect(cr, 0.5, 0.5, 9, 51, 2.5);
        fill_and_stroke(cr, rgb(92, 52, 74), rgb(40, 20, 30), 1.0);
        save_picture(data, "gra\\g01.png", canvas);
    }
    {
        Canvas canvas(8, 50);
        cairo_t* cr = canvas.cr;
        // The gradient runs across the 8-pixel width only, lightest at 40 %, so the bar looks
        // rounded. Because it does not vary along y, stretching the bar to any height h keeps that
        // look.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 8, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.90, 0.33, 0.55);
        cairo_pattern_add_color_stop_rgb(p, 0.4, 1.0, 0.72, 0.84);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.86, 0.28, 0.50);
        cairo_rectangle(cr, 0, 0, 8, 50);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        save_picture(data, "gra\\g02.png", canvas);
    }
}

// A banner across the middle of a 256 x 600 picture, with its word.
void write_banner(DataSet& data, const char* name, const char* word, double size, Rgb ribbon, Rgb fill, Rgb outline,
                  bool sparkles) {
    // The ribbon spans y 258 to 342, which is 84 high and centred on y 300, the middle of the
    // 600-pixel picture. Notches at x 18 and x 238 cut into its ends. The rest of the picture
    // stays transparent.
    Canvas canvas(256, 600);
    cairo_t* cr = canvas.cr;
    cairo_new_path(cr);  // ribbon with notched ends
    cairo_move_to(cr, 4, 258);
    cairo_line_to(cr, 252, 258);
    cairo_line_to(cr, 238, 300);
    cairo_line_to(cr, 252, 342);
    cairo_line_to(cr, 4, 342);
    cairo_line_to(cr, 18, 300);
    cairo_close_path(cr);
    fill_and_stroke(cr, ribbon, darker(ribbon, 0.45), 3);
    // Two thin, lighter lines are drawn 8 pixels inside the ribbon's top and bottom edges, running
    // from x 22 to x 234.
    cairo_new_path(cr);
    cairo_move_to(cr, 22, 266);
    cairo_line_to(cr, 234, 266);
    cairo_move_to(cr, 22, 334);
    cairo_line_to(cr, 234, 334);
    set_colour(cr, lighter(ribbon, 0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The outline width scales with the text size: 0.12 x 50 = 6 for READY, and 8.4 for GO!.
    draw_text_centred(cr, word, 128, 300, size, true, fill, outline, size * 0.12);
    // Two yellow sparkles sit at opposite corners of the ribbon, and two smaller white ones sit
    // near the other two corners.
    if (sparkles) {
        draw_sparkle(cr, 24, 248, 9, rgb(255, 240, 140));
        draw_sparkle(cr, 232, 352, 9, rgb(255, 240, 140));
        draw_sparkle(cr, 214, 244, 6, rgb(255, 255, 255));
        draw_sparkle(cr, 40, 356, 6, rgb(255, 255, 255));
    }
    save_picture(data, name, canvas);
}

void write_banners(DataSet& data) {
    write_banner(data, "gra\\ready.png", "READY", 50, rgb(52, 120, 64), rgb(255, 214, 90), rgb(110, 56, 10), false);
    write_banner(data, "gra\\go.png", "GO!", 70, rgb(52, 120, 64), rgb(150, 235, 110), rgb(24, 80, 30), true);
    write_banner(data, "gra\\clear.png", "CLEAR!", 44, rgb(60, 104, 170), rgb(255, 236, 110), rgb(130, 60, 10), true);
    // The same GO! word and size as gra\go.png, but with a red ribbon and red-toned text.
    write_banner(data, "gra\\go_r.png", "GO!", 70, rgb(150, 50, 50), rgb(255, 150, 130), rgb(90, 20, 20), true);
}

// The two halves of the curtain of leaves; the vine edge is where they meet.
void write_wipe(DataSet& data, const char* name, bool right_half) {
    // The right half is drawn through a mirrored coordinate system in which x maps to 400 - x. So
    // the vine drawn at x 384..400 lands at x 0..16, the edge that meets the left half.
    Canvas canvas(400, 600);
    cairo_t* cr = canvas.cr;
    if (right_half) {  // mirror image of the left half
        cairo_translate(cr, 400, 0);
        cairo_scale(cr, -1, 1);
    }
    fill_vertical_gradient(cr, 0, 0, 400, 600, rgb(52, 122, 66), rgb(28, 84, 46));
    // The fixed seeds make each half come out the same on every run, while the two halves differ
    // from each other.
    Rng rng{right_half ? 77u : 55u};
    // There are 160 leaves, each with a random colour between two greens. Leaf centres stop at x
    // 380, short of the vine strip at 384.
    for (int i = 0; i < 160; ++i) {
        const Rgb colour = mix(rgb(70, 150, 80), rgb(110, 180, 96), rng_next(rng));
        draw_leaf(cr, rng_range(rng, -10, 380), rng_range(rng, -10, 610), rng_range(rng, 14, 26),
                  rng_range(rng, 0, 2 * M_PI), colour);
    }
    // The vine along the inner edge.
    cairo_new_path(cr);
    // A 16-wide brown strip along the inner edge, from x 384 to 400.
    cairo_rectangle(cr, 384, 0, 16, 600);
    set_colour(cr, rgb(96, 62, 34));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 392, 0);
    // A point every 20 pixels, alternating 4 either side of x 392. For example, y 0 gives 388, y
    // 20 gives 396 and y 40 gives 388 again.
    for (int y = 0; y <= 600; y += 20) cairo_line_to(cr, 392 + ((y / 20) % 2 ? 4 : -4), y);
    set_colour(cr, rgb(60, 36, 18));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Every 40 pixels there is a pair of leaves 20 apart with a yellow berry between them at y +
    // 10. That makes 15 groups, from y 10 to y 570.
    for (int y = 10; y < 600; y += 40) {
        draw_leaf(cr, 388, y, 20, 2.6, rgb(120, 196, 92));
        draw_leaf(cr, 388, y + 20, 18, 3.5, rgb(100, 176, 80));
        path_ellipse(cr, 392, y + 10, 3.2, 3.2);
        fill_and_stroke(cr, rgb(255, 230, 120), rgb(180, 120, 30), 1.0);
    }
    save_picture(data, name, canvas);
}

// Two pictures are made: the full-screen scene and the cursor frame. The scene is built in layers,
// each painting over the last: sky, stars, far hills, trees, near hills, the orb, the imps, the
// player, the text and the two choice boards.
void write_game_over(DataSet& data) {
    {
        Canvas canvas(kScreenWidth, kScreenHeight);
        cairo_t* cr = canvas.cr;
        draw_sky(cr, rgb(34, 22, 64), rgb(120, 70, 120));
        draw_stars(cr, 90, 330, 404);
        draw_hills(cr, 400, 18, 1.0, rgb(60, 44, 86));
        draw_tree_row(cr, 440, 34, rgb(40, 58, 62), 405);
        draw_hills(cr, 470, 12, 2.2, rgb(52, 86, 66));
        // The orb taken by the imps, who dance around it.
        const double ox = 400, oy = 420;
        // The glow fades from alpha 0.55 at radius 10 to zero at radius 110, the same radius as
        // the filled circle, so it has no visible edge. The solid orb of radius 34 is painted over
        // it.
        cairo_pattern_t* glow = cairo_pattern_create_radial(ox, oy, 10, ox, oy, 110);
        cairo_pattern_add_color_stop_rgba(glow, 0, 0.6, 0.8, 1.0, 0.55);
        cairo_pattern_add_color_stop_rgba(glow, 1, 0.6, 0.8, 1.0, 0.0);
        cairo_arc(cr, ox, oy, 110, 0, 2 * M_PI);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
        path_ellipse(cr, ox, oy, 34, 34);
        cairo_pattern_t* p = cairo_pattern_create_radial(ox - 12, oy - 14, 2, ox, oy, 34);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.9, 0.96, 1.0);
        cairo_pattern_add_color_stop_rgb(p, 0.6, 0.35, 0.67, 1.0);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.4, 0.7);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        const int kinds[4] = {1, 2, 1, 2};
        const double xs[4] = {270, 330, 480, 540};
        // The imps are kinds 1, 2, 1, 2 at x 270 and 330 on the left of the orb and x 480 and 540
        // on the right. The two halves face opposite ways. Odd-numbered imps stand 20 lower, at y
        // 540, and bob by -4.
        for (int i = 0; i < 4; ++i) {
            Pose imp;
            face_direction(imp, i < 2 ? 0 : 1);
            imp.x = xs[i];
            imp.y = 520 + (i % 2) * 20;
            imp.scale = 2.0;
            imp.bob = (i % 2) ? -4 : 0;
            imp.arm_near = 2.6;
            imp.arm_far = 2.2;
            imp.eyes = Eyes::happy;
            imp.mouth = Mouth::laugh;
            draw_shadow(cr, imp.x, imp.y, 30);
            draw_imp_figure(cr, kinds[i], imp);
        }
        Pose player;
        face_direction(player, 0);
        player.x = 140;
        player.y = 560;
        player.scale = 2.0;
        player.sitting = true;
        player.eyes = Eyes::dizzy;
        player.mouth = Mouth::wobbly;
        draw_shadow(cr, player.x, player.y, 28);
        draw_player_figure(cr, player);
        // The stars are placed 36 above the head height that player_head_y takes from the pose, so
        // this call stays after the pose fields are set.
        draw_dizzy_stars(cr, player.x, player_head_y(player) - 36, 30, 0.5);
        draw_text_centred(cr, "GAME OVER", 400, 200, 84, true, rgb(255, 226, 240), rgb(70, 24, 80), 8);
        draw_text_centred(cr, "The imps reached the orb...", 400, 262, 22, false, rgb(240, 220, 255), rgb(40, 20, 60),
                          3);
        // The two choices at the top: title (left) and retry (right).
        const double bx[2] = {484, 548};
        // Each board is 54 x 54 with its top-left corner at (bx, 14). The icon is centred at bx +
        // 27. The 62 x 62 cursor frames at (480, 10) and (544, 10) therefore sit 4 pixels out on
        // every side of boards at 484 and 548.
        const char* labels[2] = {"TITLE", "RETRY"};
        for (int i = 0; i < 2; ++i) {
            draw_board(cr, bx[i], 14, 54, 54, 8);
            draw_icon(cr, i == 0 ? Icon::house : Icon::retry, bx[i] + 27, 34, 24);
            draw_text_centred(cr, labels[i], bx[i] + 27, 58, 10, true, rgb(255, 246, 220), rgb(60, 34, 16), 2);
        }
        // Stored as JPEG, so the scene is fully opaque.
        save_picture(data, "gra\\gameover.jpg", canvas);
    }
    {
        // Only a ring is drawn, and the inside stays transparent so the board shows through. A
        // pale stroke 5 wide at alpha 0.5 is laid first, then a gold stroke 3 wide on the same
        // path. The 2.5 inset keeps the wide stroke within the canvas: 2.5 - 2.5 = 0, and 59.5 +
        // 2.5 = 62.
        Canvas canvas(62, 62);
        cairo_t* cr = canvas.cr;
        path_rounded_rect(cr, 2.5, 2.5, 57, 57, 10);
        set_colour(cr, rgb(255, 250, 190), 0.5);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        set_colour(cr, rgb(255, 204, 40));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        save_picture(data, "gra\\gameover01.png", canvas);
    }
}

void write_unused_extras(DataSet& data) {
    {  // an arrow, as a colour-keyed bitmap
        Canvas canvas(32, 32);
        cairo_t* cr = canvas.cr;
        // A seven-point outline pointing right: a shaft from y 11 to y 21, and a head from x 16 to
        // its tip at (29, 16).
        cairo_move_to(cr, 3, 11);
        cairo_line_to(cr, 16, 11);
        cairo_line_to(cr, 16, 3);
        cairo_line_to(cr, 29, 16);
        cairo_line_to(cr, 16, 29);
        cairo_line_to(cr, 16, 21);
        cairo_line_to(cr, 3, 21);
        cairo_close_path(cr);
        fill_and_stroke(cr, rgb(255, 214, 60), rgb(140, 80, 10), 2);
        save_picture(data, "gra\\yajirushi.bmp", canvas);
    }
    {  // a soft dark veil over the whole screen
        Canvas canvas(kScreenWidth, kScreenHeight);
        cairo_t* cr = canvas.cr;
        // The gradient runs from radius 150 to radius 520 about the screen centre. The farthest
        // corners are sqrt(400^2 + 300^2) = 500 away, still inside 520, so they darken toward
        // alpha 0.75 without reaching the end circle.
        cairo_pattern_t* p = cairo_pattern_create_radial(400, 300, 150, 400, 300, 520);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.03, 0.1, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.03, 0.1, 0.75);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        save_picture(data, "adv\\bar\\cover01.png", canvas);
    }
}

}  // namespace

// Calls each writer once, in a fixed order. The two wipe calls differ only in file name and mirror
// flag.
void write_stage_ui_pictures(DataSet& data) {
    write_digits(data);
    write_roulette(data);
    write_gauge(data);
    write_banners(data);
    write_wipe(data, "gra\\wipe01.png", false);
    write_wipe(data, "gra\\wipe02.png", true);
    write_game_over(data);
    write_unused_extras(data);
}
