/*
 * Draws the player figure, two variants of an imp figure and small effect marks with Cairo, plus
 * lookups that place figures and pick colours. A Pose drives both figures: each draw call saves
 * the context, moves the origin to the feet and scales or mirrors it, then paints back to front
 * (feet, far arm, body, head, face, near arm) and restores the context at the end. Inside the
 * figure frame f is the facing sign; pose.back swaps front details for back ones, and mirroring
 * the whole frame turns the figure around. The effect marks use canvas coordinates and leave the
 * source and line width changed.
 */
#include "figures.h"

#include <cmath>

namespace {

// kEyeDark is shared by both figures for eyes, mouth lines and the fang outline; kInk outlines
// only the player.
const Rgb kInk = rgb(70, 48, 36);  // outline of the player
const Rgb kPlayerBody = rgb(250, 240, 214);
const Rgb kPlayerLeaf = rgb(82, 166, 70);
const Rgb kPlayerLeafDark = rgb(44, 106, 44);
const Rgb kScarf = rgb(240, 128, 56);
const Rgb kPlayerFeet = rgb(150, 100, 62);
const Rgb kCheek = rgb(255, 140, 150);
const Rgb kEyeDark = rgb(40, 28, 30);
const Rgb kMouthRed = rgb(170, 40, 60);
const Rgb kTongue = rgb(255, 130, 140);

struct ImpColours {
    Rgb body, line, belly, feet, horn, inner_ear;
};

// Kind 2 gets the first palette; every other value, including out-of-range kinds, gets the second.
ImpColours imp_colours(int kind) {
    if (kind == 2) {
        return ImpColours{rgb(238, 132, 58), rgb(112, 50, 20),  rgb(252, 210, 160),
                          rgb(168, 78, 30),  rgb(60, 172, 164), rgb(250, 170, 130)};
    }
    return ImpColours{rgb(150, 96, 206), rgb(62, 34, 96),    rgb(210, 186, 242),
                      rgb(96, 56, 140),  rgb(246, 226, 150), rgb(236, 160, 210)};
}

// A limb from (x0, y0): angle 0 hangs down, pi/2 points forward (f = +1 right, -1 left).
void draw_limb(cairo_t* cr, double x0, double y0, double angle, double length, double f, double width, Rgb fill,
               Rgb line) {
    // f flips the horizontal direction: angle pi/2 with f = -1 and length 9 ends 9 pixels left at
    // shoulder height, while angle 0 ends 9 pixels straight below.
    const double x1 = x0 + f * std::sin(angle) * length;
    const double y1 = y0 + std::cos(angle) * length;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    // Two strokes share one path: the line colour 2.4 wider first, then the fill colour on top,
    // which leaves a 1.2 outline on each side. A filled circle at the far end forms the hand.
    set_colour(cr, line);
    cairo_set_line_width(cr, width + 2.4);
    cairo_stroke_preserve(cr);
    set_colour(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    path_ellipse(cr, x1, y1, width * 0.62, width * 0.62);
    fill_and_stroke(cr, fill, line, 1.2);
}

// size scales every feature, and f shifts pupils and highlights towards the facing side. Imp eyes
// are a pale ellipse with a dark pupil, while player eyes are plain dark ovals. wide enlarges both
// by 1.35, and only open and wide get the white highlight.
void draw_eye(cairo_t* cr, Eyes eyes, double x, double y, double size, double f, bool imp) {
    cairo_new_path(cr);
    cairo_set_line_width(cr, 1.4);
    switch (eyes) {
        case Eyes::open:
        case Eyes::wide: {
            const double grow = eyes == Eyes::wide ? 1.35 : 1.0;
            if (imp) {
                path_ellipse(cr, x, y, size * 1.5 * grow, size * 1.8 * grow);
                fill_and_stroke(cr, rgb(255, 252, 236), kEyeDark, 1.0);
                path_ellipse(cr, x + f * size * 0.45, y + size * 0.2, size * 0.8, size * 0.95);
                set_colour(cr, kEyeDark);
                cairo_fill(cr);
            } else {
                path_ellipse(cr, x, y, size * 0.75 * grow, size * 1.05 * grow);
                set_colour(cr, kEyeDark);
                cairo_fill(cr);
            }
            path_ellipse(cr, x + f * size * 0.1 - size * 0.25, y - size * 0.45, size * 0.32, size * 0.32);
            set_colour(cr, rgb(255, 255, 255));
            cairo_fill(cr);
            break;
        }
        case Eyes::blink:
            cairo_move_to(cr, x - size * 0.9, y);
            cairo_line_to(cr, x + size * 0.9, y);
            set_colour(cr, kEyeDark);
            cairo_stroke(cr);
            break;
        case Eyes::happy:  // ^ ^
            cairo_move_to(cr, x - size, y + size * 0.5);
            cairo_line_to(cr, x, y - size * 0.6);
            cairo_line_to(cr, x + size, y + size * 0.5);
            set_colour(cr, kEyeDark);
            cairo_stroke(cr);
            break;
        case Eyes::closed:  // u u
            // The arc's centre is 0.4 size above y, and the angles 0.15 pi to 0.85 pi run below it
            // (y points down), which gives the u shape.
            cairo_arc(cr, x, y - size * 0.4, size * 0.9, 0.15 * M_PI, 0.85 * M_PI);
            set_colour(cr, kEyeDark);
            cairo_stroke(cr);
            break;
        case Eyes::dizzy: {  // spiral
            // Twenty segments 0.55 radians apart grow the radius linearly to 1.2 * size: 11
            // radians, about 1.75 turns.
            cairo_move_to(cr, x, y);
            for (int i = 1; i <= 20; ++i) {
                const double a = i * 0.55;
                const double r = size * 1.2 * i / 20.0;
                cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
            }
            set_colour(cr, kEyeDark);
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
            break;
        }
    }
}

// Every mouth starts from the dark colour at width 1.3; fang matters only for grin.
void draw_mouth(cairo_t* cr, Mouth mouth, double x, double y, double size, bool fang) {
    cairo_new_path(cr);
    cairo_set_line_width(cr, 1.3);
    set_colour(cr, kEyeDark);
    switch (mouth) {
        case Mouth::smile:
            cairo_arc(cr, x, y - size * 0.5, size, 0.2 * M_PI, 0.8 * M_PI);
            cairo_stroke(cr);
            break;
        case Mouth::grin:
            cairo_move_to(cr, x - size * 1.3, y - size * 0.2);
            cairo_curve_to(cr, x - size * 0.5, y + size * 0.9, x + size * 0.5, y + size * 0.9, x + size * 1.3,
                           y - size * 0.2);
            cairo_stroke(cr);
            if (fang) {
                cairo_move_to(cr, x + size * 0.3, y + size * 0.45);
                cairo_line_to(cr, x + size * 0.65, y + size * 1.05);
                cairo_line_to(cr, x + size * 0.95, y + size * 0.3);
                cairo_close_path(cr);
                fill_and_stroke(cr, rgb(255, 255, 255), kEyeDark, 0.8);
            }
            break;
        case Mouth::laugh:
            cairo_move_to(cr, x - size * 1.2, y - size * 0.3);
            cairo_line_to(cr, x + size * 1.2, y - size * 0.3);
            cairo_curve_to(cr, x + size * 1.1, y + size * 1.4, x - size * 1.1, y + size * 1.4, x - size * 1.2,
                           y - size * 0.3);
            cairo_close_path(cr);
            fill_and_stroke(cr, kMouthRed, kEyeDark, 1.0);
            path_ellipse(cr, x, y + size * 0.6, size * 0.6, size * 0.32);
            set_colour(cr, kTongue);
            cairo_fill(cr);
            break;
        case Mouth::small_o:
            path_ellipse(cr, x, y + size * 0.2, size * 0.45, size * 0.6);
            fill_and_stroke(cr, kMouthRed, kEyeDark, 1.0);
            break;
        case Mouth::wobbly:
            cairo_move_to(cr, x - size * 1.2, y);
            for (int i = 1; i <= 4; ++i) {
                // A zigzag whose points alternate 0.3 * size up and down: with size 2, x steps by
                // 1.2 from x - 2.4, and y goes y - 0.6, y + 0.6, and so on.
                cairo_line_to(cr, x - size * 1.2 + i * size * 0.6, y + ((i % 2) ? -0.5 : 0.5) * size * 0.6);
            }
            cairo_stroke(cr);
            break;
    }
}

// Applies the figure's placement: origin at its feet, x mirrored as asked.
void enter_figure(cairo_t* cr, const Pose& pose) {
    // A negative x scale mirrors the whole figure, so the drawing code never handles direction
    // itself. Each enter_figure needs a matching cairo_restore.
    cairo_save(cr);
    cairo_translate(cr, pose.x, pose.y);
    cairo_scale(cr, pose.mirrored ? -pose.scale : pose.scale, pose.scale);
}

// Turns the upper body around the hips by the lean.
void lean_upper_body(cairo_t* cr, const Pose& pose, double f, double hip_y) {
    // Rotating about (0, hip_y) keeps the hips in place. Multiplying by f makes a positive lean
    // tip the top towards the facing side.
    cairo_translate(cr, 0, hip_y);
    cairo_rotate(cr, pose.lean * f);
    cairo_translate(cr, 0, -hip_y);
}

// Sitting puts both feet forward on the f side and ignores spread and step. Standing, the feet
// start at -spread and +spread and shift by step * 4 in opposite directions; positive step lifts
// the first foot and negative step the second. With spread 5 and step 0.5 the feet sit at -3 and 3
// (plus f * 1.5), and the first is raised 1.
void draw_feet(cairo_t* cr, const Pose& pose, double f, double spread, double rx, double ry, Rgb fill, Rgb line) {
    if (pose.sitting) {
        path_ellipse(cr, f * 9, -3, rx, ry * 1.1);
        fill_and_stroke(cr, fill, line, 1.2);
        path_ellipse(cr, f * 3, -2, rx, ry * 1.1);
        fill_and_stroke(cr, fill, line, 1.2);
        return;
    }
    const double a = -spread + pose.step * 4;
    const double b = spread - pose.step * 4;
    const double lift_a = pose.step > 0 ? pose.step * 2 : 0;
    const double lift_b = pose.step < 0 ? -pose.step * 2 : 0;
    path_ellipse(cr, a + f * 1.5, -ry - lift_a, rx, ry);
    fill_and_stroke(cr, fill, line, 1.2);
    path_ellipse(cr, b + f * 1.5, -ry - lift_b, rx, ry);
    fill_and_stroke(cr, fill, line, 1.2);
}

}  // namespace

Rgb imp_body_colour(int kind) { return imp_colours(kind).body; }
Rgb player_leaf_colour() { return kPlayerLeaf; }

// Indices are clamped to the table, so -3 gives the first colour and 12 the last.
Rgb orb_colour(int index) {
    static const Rgb colours[10] = {rgb(90, 170, 255),  rgb(255, 90, 110), rgb(255, 200, 60), rgb(120, 220, 120),
                                    rgb(190, 120, 255), rgb(255, 150, 60), rgb(80, 230, 220), rgb(255, 130, 210),
                                    rgb(245, 245, 255), rgb(120, 110, 230)};
    if (index < 0) index = 0;
    if (index > 9) index = 9;
    return colours[index];
}

// direction & 3 keeps the low two bits, so 4 acts as 0 and -1 as 3. Each step is half as tall as
// it is wide, matching the (+-50, +25) cell spacing.
void direction_step(int direction, double& dx, double& dy) {
    static const double steps[4][2] = {{1, 0.5}, {-1, 0.5}, {-1, -0.5}, {1, -0.5}};
    dx = steps[direction & 3][0];
    dy = steps[direction & 3][1];
}

// 1 is front unmirrored, 0 front mirrored, 3 back unmirrored and 2 back mirrored.
void face_direction(Pose& pose, int direction) {
    pose.back = direction == 2 || direction == 3;
    pose.mirrored = direction == 0 || direction == 2;
}

// The same head centre draw_player_figure uses, in figure units (-36 + bob, plus 3 when sitting),
// converted to canvas y through scale; lean is not included. With y 100, scale 2, bob 0 and
// standing, it gives 28.
double player_head_y(const Pose& pose) { return pose.y + (-36 + pose.bob + (pose.sitting ? 3 : 0)) * pose.scale; }

// The kind 2 head is at -50 and every other kind's at -38; sitting adds 4, as in draw_imp_figure.
double imp_head_y(int kind, const Pose& pose) {
    const double sit = pose.sitting ? 4 : 0;
    return pose.y + ((kind == 2 ? -50 : -38) + pose.bob + sit) * pose.scale;
}

void draw_shadow(cairo_t* cr, double x, double y, double rx) {
    path_ellipse(cr, x, y, rx, rx * 0.32);
    cairo_set_source_rgba(cr, 0.1, 0.12, 0.05, 0.28);
    cairo_fill(cr);
}

void draw_player_figure(cairo_t* cr, const Pose& pose) {
    const double f = pose.back ? 1 : -1;      // the side the figure faces, in its own frame
    const double sit = pose.sitting ? 3 : 0;  // the seat rests on the ground line
    const double by = pose.bob + sit;
    enter_figure(cr, pose);

    draw_feet(cr, pose, f, 5, 5, 2.8, kPlayerFeet, kInk);
    // The feet are drawn before the lean so they stay planted; everything after this rotates about
    // the hips at -6, or -3 when sitting.
    lean_upper_body(cr, pose, f, -6 + sit);

    // Far arm, behind the body.
    draw_limb(cr, -f * 7, -20 + by, pose.arm_far, 9, f, 4.2, kPlayerBody, kInk);

    // Body.
    const double body_ry = 12 * (1 - pose.squash);
    path_ellipse(cr, 0, -3 - body_ry + by, 11, body_ry);
    fill_and_stroke(cr, kPlayerBody, kInk, 1.5);
    if (pose.back) {  // a little leaf on the back
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -8 + by);
        cairo_curve_to(cr, 5, -12 + by, 5, -17 + by, 0, -21 + by);
        cairo_curve_to(cr, -5, -17 + by, -5, -12 + by, 0, -8 + by);
        fill_and_stroke(cr, kPlayerLeaf, kPlayerLeafDark, 1.0);
    }

    // Scarf.
    path_rounded_rect(cr, -10, -27 + by, 20, 5, 2.5);
    fill_and_stroke(cr, kScarf, kInk, 1.1);
    cairo_new_path(cr);
    cairo_move_to(cr, -f * 6, -23 + by);
    cairo_line_to(cr, -f * 11, -14 + by);
    cairo_line_to(cr, -f * 6.5, -15 + by);
    cairo_close_path(cr);
    fill_and_stroke(cr, kScarf, kInk, 1.0);

    // Head with its leaf hood.
    const double hx = f * 1, hy = -36 + by;
    path_ellipse(cr, hx, hy, 12.5, 12);
    // From behind, the head is painted in leaf colours, since the hood covers it.
    fill_and_stroke(cr, pose.back ? kPlayerLeaf : kPlayerBody, pose.back ? kPlayerLeafDark : kInk, 1.5);
    // The hood: the top of the head, with its tip sweeping backwards.
    cairo_new_path(cr);
    cairo_move_to(cr, hx + f * 12.5, hy - 1);
    cairo_curve_to(cr, hx + f * 12, hy - 15, hx - f * 8, hy - 17, hx - f * 18, hy - 16);
    cairo_curve_to(cr, hx - f * 14, hy - 10, hx - f * 13, hy - 4, hx - f * 12.5, hy + 2);
    // The hood's lower edge: from behind it sweeps below the head centre to cover the back of the
    // head; from the front it curves above the eyes, leaving the face clear.
    if (pose.back) {
        cairo_curve_to(cr, hx - f * 4, hy + 8, hx + f * 6, hy + 8, hx + f * 12.5, hy - 1);
    } else {
        cairo_curve_to(cr, hx - f * 6, hy - 6, hx + f * 4, hy - 7, hx + f * 12.5, hy - 1);
    }
    cairo_close_path(cr);
    fill_and_stroke(cr, kPlayerLeaf, kPlayerLeafDark, 1.4);
    cairo_new_path(cr);  // leaf vein
    cairo_move_to(cr, hx + f * 8, hy - 7);
    cairo_curve_to(cr, hx, hy - 12, hx - f * 8, hy - 13, hx - f * 16, hy - 15);
    set_colour(cr, kPlayerLeafDark);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Sprout on top.
    cairo_move_to(cr, hx + f * 2, hy - 11);
    cairo_curve_to(cr, hx + f * 2, hy - 17, hx + f * 6, hy - 19, hx + f * 8, hy - 18);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    path_ellipse(cr, hx + f * 9, hy - 19, 3, 2);
    fill_and_stroke(cr, kPlayerLeaf, kPlayerLeafDark, 1.0);

    // The face is drawn only from the front; both cheek ellipses share one fill.
    if (!pose.back) {
        const double cheek_alpha = pose.blush ? 0.85 : 0.45;
        path_ellipse(cr, hx + f * 10, hy + 5, 2.6, 1.7);
        path_ellipse(cr, hx - f * 1.5, hy + 5, 2.6, 1.7);
        set_colour(cr, kCheek, cheek_alpha);
        cairo_fill(cr);
        draw_eye(cr, pose.eyes, hx + f * 7.5, hy + 1, 2.3, f, false);
        draw_eye(cr, pose.eyes, hx + f * 1.5, hy + 1, 2.3, f, false);
        draw_mouth(cr, pose.mouth, hx + f * 5, hy + 6.5, 2.2, false);
    }

    // Near arm, in front of the body.
    draw_limb(cr, f * 7, -20 + by, pose.arm_near, 9, f, 4.2, kPlayerBody, kInk);
    cairo_restore(cr);
}

// Same painting order as the player. Seen from the front, the tail comes first, behind everything;
// seen from behind, it is drawn last over the body.
void draw_imp_figure(cairo_t* cr, int kind, const Pose& pose) {
    const ImpColours c = imp_colours(kind);
    const double f = pose.back ? 1 : -1;
    const bool tall = kind == 2;
    const double sit = pose.sitting ? 4 : 0;  // the seat rests on the ground line
    const double by = pose.bob + sit;
    enter_figure(cr, pose);

    // Tail: behind the body when seen from the front.
    auto draw_tail = [&]() {
        cairo_new_path(cr);
        if (tall) {
            cairo_move_to(cr, -f * 6, -12 + by);
            cairo_curve_to(cr, -f * 21, -12 + by, -f * 23, -30 + by, -f * 17, -42 + by);
            set_colour(cr, c.line);
            cairo_set_line_width(cr, 5.4);
            cairo_stroke_preserve(cr);
            set_colour(cr, c.body);
            cairo_set_line_width(cr, 3.2);
            cairo_stroke_preserve(cr);
            // The tall tail is three strokes on one preserved path: outline, body colour, then
            // dashes in the feet colour as stripes. The dash is cleared afterwards so later
            // strokes are solid.
            const double dash[2] = {3.0, 4.0};
            cairo_set_dash(cr, dash, 2, 0);
            set_colour(cr, c.feet);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            path_ellipse(cr, -f * 17, -44 + by, 4, 5);  // tuft
            fill_and_stroke(cr, c.horn, c.line, 1.2);
        } else {
            cairo_move_to(cr, -f * 8, -10 + by);
            cairo_curve_to(cr, -f * 22, -8 + by, -f * 22, -22 + by, -f * 18, -28 + by);
            set_colour(cr, c.line);
            cairo_set_line_width(cr, 4.2);
            cairo_stroke_preserve(cr);
            set_colour(cr, c.body);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
            // Spade tip.
            const double tx = -f * 18, ty = -30 + by;
            cairo_move_to(cr, tx, ty - 6);
            cairo_curve_to(cr, tx + 6, ty - 2, tx + 4, ty + 3, tx, ty + 2);
            cairo_curve_to(cr, tx - 4, ty + 3, tx - 6, ty - 2, tx, ty - 6);
            cairo_close_path(cr);
            fill_and_stroke(cr, c.feet, c.line, 1.2);
        }
    };
    if (!pose.back) draw_tail();

    draw_feet(cr, pose, f, tall ? 5 : 6, tall ? 5 : 6, 3, c.feet, c.line);
    // The feet, and the front-view tail before them, stay upright; the lean pivots at -8, or -4
    // when sitting.
    lean_upper_body(cr, pose, f, -8 + sit);

    const double shoulder_y = (tall ? -32 : -22) + by;
    const double arm_length = tall ? 13 : 9;
    draw_limb(cr, -f * (tall ? 8 : 10), shoulder_y, pose.arm_far, arm_length, f, 4.4, c.body, c.line);

    // Body and belly.
    const double body_rx = tall ? 11 : 14;
    const double body_ry = (tall ? 17 : 14) * (1 - pose.squash);
    const double body_cy = -4 - body_ry + by;
    path_ellipse(cr, 0, body_cy, body_rx, body_ry);
    fill_and_stroke(cr, c.body, c.line, 1.6);
    if (!pose.back) {
        // The belly sits 3 towards the facing side and 2 below the body centre.
        path_ellipse(cr, f * 3, body_cy + 2, body_rx * 0.62, body_ry * 0.65);
        set_colour(cr, c.belly);
        cairo_fill(cr);
    } else {  // a row of little back spikes
        for (int i = 0; i < 3; ++i) {
            // Three spikes are spaced 0.45 of the body's vertical radius apart, starting half a
            // radius above its centre.
            const double sy = body_cy - body_ry * 0.5 + i * body_ry * 0.45;
            cairo_move_to(cr, -3, sy);
            cairo_line_to(cr, 0, sy - 4);
            cairo_line_to(cr, 3, sy);
            cairo_close_path(cr);
            fill_and_stroke(cr, c.feet, c.line, 0.9);
        }
    }

    // Head.
    const double hx = f * 1;
    const double hy = (tall ? -50 : -38) + by;
    const double hrx = tall ? 14 : 15.5, hry = tall ? 12.5 : 14.5;
    // Ears, behind the head.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        if (tall) {  // long, drooping
            cairo_move_to(cr, hx + side * 10, hy - 6);
            cairo_curve_to(cr, hx + side * 19, hy - 6, hx + side * 20, hy + 2, hx + side * 22, hy + 8);
            cairo_curve_to(cr, hx + side * 19, hy + 6, hx + side * 16, hy + 4, hx + side * 10, hy + 3);
        } else {  // short and pointed
            cairo_move_to(cr, hx + side * 11, hy - 8);
            cairo_line_to(cr, hx + side * 23, hy - 12);
            cairo_line_to(cr, hx + side * 13, hy + 2);
        }
        cairo_close_path(cr);
        fill_and_stroke(cr, c.body, c.line, 1.3);
        cairo_new_path(cr);
        if (tall) {
            cairo_move_to(cr, hx + side * 13, hy - 2);
            cairo_curve_to(cr, hx + side * 17, hy - 2, hx + side * 18, hy + 2, hx + side * 20, hy + 6);
            cairo_line_to(cr, hx + side * 14, hy + 2);
        } else {
            cairo_move_to(cr, hx + side * 13, hy - 7);
            cairo_line_to(cr, hx + side * 19, hy - 10);
            cairo_line_to(cr, hx + side * 14, hy - 1);
        }
        cairo_close_path(cr);
        set_colour(cr, c.inner_ear);
        cairo_fill(cr);
    }
    // Horns.
    if (tall) {
        // Kind 2 gets one curved horn that sweeps towards +x in the figure frame; other kinds get
        // a pair.
        cairo_new_path(cr);
        cairo_move_to(cr, hx - 3.5, hy - hry + 2);
        cairo_curve_to(cr, hx - 4, hy - hry - 8, hx + 6, hy - hry - 14, hx + 9, hy - hry - 9);
        cairo_curve_to(cr, hx + 4, hy - hry - 9, hx + 3, hy - hry - 4, hx + 3.5, hy - hry + 2);
        cairo_close_path(cr);
        fill_and_stroke(cr, c.horn, c.line, 1.3);
    } else {
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, hx + side * 4, hy - hry + 3);
            cairo_line_to(cr, hx + side * 9, hy - hry - 8);
            cairo_line_to(cr, hx + side * 11, hy - hry + 4);
            cairo_close_path(cr);
            fill_and_stroke(cr, c.horn, c.line, 1.2);
        }
    }
    path_ellipse(cr, hx, hy, hrx, hry);
    fill_and_stroke(cr, c.body, c.line, 1.6);

    if (!pose.back) {
        // ex is the eye on the facing side and ex2 the far one. Each brow drops 1.5 towards its
        // outer end.
        const double ex = hx + f * (tall ? 6.5 : 7.5), ex2 = hx - f * (tall ? 1.5 : 1.0);
        const double ey = hy - (tall ? 1 : 2);
        if (tall) {  // freckles
            for (int i = 0; i < 3; ++i) {
                path_ellipse(cr, hx + f * (9 + i * 1.8), hy + 4 + (i % 2), 0.8, 0.8);
                path_ellipse(cr, hx - f * (1 + i * 1.8), hy + 4 + (i % 2), 0.8, 0.8);
            }
            // All six freckles share one fill at 0.7 alpha.
            set_colour(cr, c.line, 0.7);
            cairo_fill(cr);
        }
        if (pose.blush) {
            path_ellipse(cr, hx + f * 11, hy + 5, 2.8, 1.8);
            path_ellipse(cr, hx - f * 4, hy + 5, 2.8, 1.8);
            set_colour(cr, kCheek, 0.8);
            cairo_fill(cr);
        }
        draw_eye(cr, pose.eyes, ex, ey, tall ? 2.1 : 2.4, f, true);
        draw_eye(cr, pose.eyes, ex2, ey, tall ? 2.1 : 2.4, f, true);
        if (pose.eyes == Eyes::open) {  // mischievous brows
            cairo_new_path(cr);
            cairo_move_to(cr, ex - f * 3, ey - 6.5);
            cairo_line_to(cr, ex + f * 3, ey - 5);
            cairo_move_to(cr, ex2 + f * 3, ey - 6.5);
            cairo_line_to(cr, ex2 - f * 3, ey - 5);
            set_colour(cr, c.line);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
        }
        draw_mouth(cr, pose.mouth, hx + f * 3.5, hy + (tall ? 6 : 7), tall ? 2.6 : 3.0, true);
    }

    draw_limb(cr, f * (tall ? 8 : 10), shoulder_y, pose.arm_near, arm_length, f, 4.4, c.body, c.line);
    // The first restore pairs with the opening enter_figure and drops the lean; the second
    // enter_figure pairs with the final restore.
    if (pose.back) {
        cairo_restore(cr);  // the tail in front, without the lean
        enter_figure(cr, pose);
        draw_tail();
    }
    cairo_restore(cr);
}

// Three stars sit 120 degrees apart on an ellipse flattened to 0.35 of its width. Each star is
// turned by its own angle, so advancing turn from frame to frame spins them.
void draw_dizzy_stars(cairo_t* cr, double cx, double cy, double radius, double turn) {
    for (int i = 0; i < 3; ++i) {
        const double a = turn + i * 2 * M_PI / 3;
        const double x = cx + radius * std::cos(a);
        const double y = cy + radius * 0.35 * std::sin(a);
        path_star(cr, x, y, 4.5, 2, a);
        fill_and_stroke(cr, rgb(255, 226, 60), rgb(170, 110, 20), 1.0);
    }
}

// Three rays 0.55 radians apart fan around straight up. Odd frames turn them by +0.12 and push
// them 2 pixels outward, even frames by -0.12, so alternating frames make them jiggle.
void draw_laugh_marks(cairo_t* cr, double cx, double cy, double radius, int frame) {
    cairo_set_line_width(cr, 1.8);
    set_colour(cr, rgb(255, 120, 150));
    for (int i = 0; i < 3; ++i) {
        const double a = -M_PI / 2 + (i - 1) * 0.55 + ((frame % 2) ? 0.12 : -0.12);
        const double r0 = radius + (frame % 2) * 2;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
        cairo_line_to(cr, cx + (r0 + 6) * std::cos(a), cy + (r0 + 6) * std::sin(a));
        cairo_stroke(cr);
    }
}

// The note head is filled first; the stem and flag then share one stroke, 0.14 * size wide, rising
// from 0.36 * size right of the head's centre.
void draw_note(cairo_t* cr, double x, double y, double size, Rgb colour) {
    cairo_new_path(cr);
    path_ellipse(cr, x, y, size * 0.42, size * 0.3);
    set_colour(cr, colour);
    cairo_fill(cr);
    cairo_move_to(cr, x + size * 0.36, y);
    cairo_line_to(cr, x + size * 0.36, y - size);
    cairo_curve_to(cr, x + size * 0.6, y - size * 0.8, x + size * 0.8, y - size * 0.7, x + size * 0.75,
                   y - size * 0.45);
    cairo_set_line_width(cr, size * 0.14);
    cairo_stroke(cr);
}

// The outline width is 0.18 of size, so the mark keeps its look at any size.
void draw_exclamation(cairo_t* cr, double x, double y, double size) {
    draw_text_centred(cr, "!", x, y, size, true, rgb(235, 50, 50), rgb(255, 255, 255), size * 0.18);
}

void draw_question(cairo_t* cr, double x, double y, double size) {
    draw_text_centred(cr, "?", x, y, size, true, rgb(60, 110, 220), rgb(255, 255, 255), size * 0.18);
}

// Four-pointed star: each curve has both control points 0.15 * size from the centre, which pinches
// the sides inward and leaves thin points at distance size along the axes.
void draw_sparkle(cairo_t* cr, double x, double y, double size, Rgb colour) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - size);
    cairo_curve_to(cr, x + size * 0.15, y - size * 0.15, x + size * 0.15, y - size * 0.15, x + size, y);
    cairo_curve_to(cr, x + size * 0.15, y + size * 0.15, x + size * 0.15, y + size * 0.15, x, y + size);
    cairo_curve_to(cr, x - size * 0.15, y + size * 0.15, x - size * 0.15, y + size * 0.15, x - size, y);
    cairo_curve_to(cr, x - size * 0.15, y - size * 0.15, x - size * 0.15, y - size * 0.15, x, y - size);
    cairo_close_path(cr);
    set_colour(cr, colour);
    cairo_fill(cr);
}
