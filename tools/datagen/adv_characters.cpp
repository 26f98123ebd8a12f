// The cast of the story as character pictures ("adv\chr", PNG with alpha): Quill the
// forest sprite, Tokiwa the shrine keeper, the round imp Mame (em01), the tall imp
// Hyoro (em02) and the imp boss, each with the looks the scripts use, and the
// flip-books of the slots (waving, giggling, sweeping, stamping, tickling).
//
// A character picture is 300 x 440 with the feet at (150, 432); the boss's is
// 360 x 500 with the feet at (180, 492); the tickling pair's 400 x 440. Quill stands on
// the left of the screen and faces right; the others face left.
#include <cmath>
#include <string>

#include "figures.h"
#include "story_pictures.h"

namespace {

// Pixels a figure's full figure_height spans when draw_cast gets size 1. With size 1, Quill's 58
// units become 400 px at scale 400 / 58, about 6.9.
constexpr double kPortraitHeight = 400;

// Outline colour for every part of Tokiwa that has no ink of its own: sandals, robe, sleeves, hand
// and face.
const Rgb kKeeperInk = rgb(74, 50, 40);
const Rgb kSkin = rgb(255, 228, 204);
const Rgb kHair = rgb(236, 236, 240);
const Rgb kRobeWhite = rgb(250, 248, 242);
const Rgb kSkirtRed = rgb(214, 58, 58);

// Height in figure units, from the feet to the top of the head's ornaments.
double figure_height(Cast cast) {
    switch (cast) {
        case Cast::quill:
            return 58;
        case Cast::tokiwa:
            return 78;
        case Cast::mame:
            return 70;  // the ears reach wide: a little smaller
        case Cast::hyoro:
            return 80;
        case Cast::boss:
            return 78;
    }
    // Reached only for a Cast value outside the listed cases, so draw_cast never divides by zero.
    return 60;
}

// Enters figure units: origin at the feet, x mirrored so that the figure's own
// "forward" is -x (f = -1) as in the shared figures.
void enter_units(cairo_t* cr, double x, double y, double scale, bool facing_right) {
    // Every call must be matched by a cairo_restore. Each caller restores on every path, including
    // the early returns in draw_quill, draw_imp and draw_boss.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // A negative x scale flips the figure. With facing_right, units at -x (the figure's front)
    // land to the right of x on the canvas.
    cairo_scale(cr, facing_right ? -scale : scale, scale);
}

void brows(cairo_t* cr, double x1, double x2, double y, double tilt, Rgb colour, double width) {
    // tilt > 0: inner ends down (cross); tilt < 0: inner ends up (worried).
    for (double x : {x1, x2}) {
        // The end nearer the midpoint is the inner one. For x1 = -8.5 and x2 = 0 the midpoint is
        // -4.25, so x1's inner end points +x and x2's points -x.
        const double inner = x < (x1 + x2) / 2 ? 1 : -1;  // toward the face's middle
        cairo_new_path(cr);
        // The outer end sits at y - tilt and the inner end at y + tilt. Because y grows downward,
        // a positive tilt lowers the inner ends.
        cairo_move_to(cr, x - inner * 2.6, y - tilt);
        cairo_line_to(cr, x + inner * 2.6, y + tilt);
        set_colour(cr, colour);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
}

// The laugh marks of the shared figures, grown to the picture's scale.
void big_laugh_marks(cairo_t* cr, double x, double head_y, double scale, int frame) {
    cairo_save(cr);
    cairo_translate(cr, x, head_y);
    // Works in canvas pixels, not figure units, so the marks are never mirrored. They only grow
    // with the figure's scale.
    cairo_scale(cr, scale * 0.55, scale * 0.55);
    draw_laugh_marks(cr, 0, 0, 30, frame);
    cairo_restore(cr);
}

void sweat_drop(cairo_t* cr, double x, double y, double s) {
    cairo_new_path(cr);
    // A drop with its point at y - s and a round bottom at y + 0.8 s, built from two mirrored
    // curves.
    cairo_move_to(cr, x, y - s);
    cairo_curve_to(cr, x + s * 0.7, y, x + s * 0.7, y + s * 0.8, x, y + s * 0.8);
    cairo_curve_to(cr, x - s * 0.7, y + s * 0.8, x - s * 0.7, y, x, y - s);
    cairo_close_path(cr);
    fill_and_stroke(cr, rgb(170, 220, 255), rgb(70, 130, 200), 0.5);
}

void tear(cairo_t* cr, double x, double y) {
    path_ellipse(cr, x, y, 0.9, 1.4);
    set_colour(cr, rgb(120, 190, 255));
    cairo_fill(cr);
}

void anger_mark(cairo_t* cr, double x, double y, double s) {
    cairo_new_path(cr);
    for (int k = 0; k < 4; ++k) {
        // Four arms at 45, 135, 225 and 315 degrees. Each is drawn as one curve from 0.3 s out to
        // 0.9 s, and all four are stroked together.
        const double a = k * M_PI / 2 + M_PI / 4;
        cairo_move_to(cr, x + std::cos(a) * s * 0.3, y + std::sin(a) * s * 0.3);
        cairo_curve_to(cr, x + std::cos(a) * s, y + std::sin(a) * s * 0.2, x + std::cos(a) * s * 0.2,
                       y + std::sin(a) * s, x + std::cos(a) * s * 0.9, y + std::sin(a) * s * 0.9);
    }
    set_colour(cr, rgb(230, 40, 50));
    cairo_set_line_width(cr, s * 0.22);
    cairo_stroke(cr);
}

// ---- Quill and the imps: the shared figures plus a face's extras ------------------------

Pose portrait_pose(double scale, bool facing_right) {
    // Places the pose at the origin. Every caller then sets x and y to the feet's canvas position.
    // mirrored follows facing_right, so the shared figure and enter_units flip the same way.
    Pose pose;
    pose.x = 0;
    pose.y = 0;
    pose.scale = scale;
    pose.mirrored = facing_right;
    return pose;
}

void draw_quill(cairo_t* cr, Mood mood, double x, double y, double scale, bool facing_right, double wave) {
    Pose pose = portrait_pose(scale, facing_right);
    pose.x = x;
    pose.y = y;
    // Moods left out of this switch keep the Pose defaults. Angry shares the determined arms and
    // grin, but the extras below give brows only to determined.
    switch (mood) {
        case Mood::happy:
            pose.eyes = Eyes::happy;
            pose.mouth = Mouth::laugh;
            pose.arm_near = 2.6;
            pose.arm_far = 2.3;
            pose.blush = true;
            break;
        case Mood::surprised:
            pose.eyes = Eyes::wide;
            pose.mouth = Mouth::small_o;
            pose.arm_near = 1.9;
            pose.arm_far = 1.7;
            break;
        case Mood::worried:
        case Mood::sad:
            pose.mouth = Mouth::wobbly;
            pose.arm_near = 0.15;
            pose.arm_far = 0.15;
            pose.bob = 1;
            break;
        case Mood::determined:
        case Mood::angry:
            pose.mouth = Mouth::grin;
            pose.arm_near = 1.45;
            pose.arm_far = 0.5;
            break;
        case Mood::laugh:
            pose.eyes = Eyes::closed;
            pose.mouth = Mouth::laugh;
            pose.blush = true;
            pose.arm_near = 1.2;
            pose.arm_far = 1.0;
            break;
        case Mood::normal:
            break;
    }
    // A wave value takes over the face and the near arm whatever the mood. The stills pass 0 and
    // so keep their mood's pose.
    if (wave > 0) {  // a waving flip-book frame
        pose.eyes = Eyes::happy;
        pose.mouth = Mouth::laugh;
        pose.arm_near = wave;
        pose.blush = true;
    }
    draw_player_figure(cr, pose);
    // Extras in figure units, the head's middle at (f * 1, -36 + bob), f = -1.
    enter_units(cr, x, y, scale, facing_right);
    // Uses the bob chosen above. Worried and sad set bob 1, so their brows and sweat drop sit one
    // unit lower, with the head.
    const double hy = -36 + pose.bob;
    if (mood == Mood::worried || mood == Mood::sad) {
        brows(cr, -8.5, -2.5, hy - 4, -0.9, rgb(70, 48, 36), 0.9);
        sweat_drop(cr, 9, hy - 6, 2.6);
    } else if (mood == Mood::determined) {
        brows(cr, -8.5, -2.5, hy - 4, 0.9, rgb(70, 48, 36), 1.1);
    } else if (mood == Mood::surprised) {
        // The restore comes first because the exclamation mark is placed in canvas pixels. The
        // mark goes 20 units toward the side Quill faces: right when facing_right, left otherwise.
        cairo_restore(cr);
        draw_exclamation(cr, x + (facing_right ? 1 : -1) * 20 * scale, y + (hy - 8) * scale, 9 * scale);
        return;
    } else if (mood == Mood::laugh) {
        cairo_restore(cr);
        big_laugh_marks(cr, x, y + hy * scale, scale, 0);
        return;
    }
    cairo_restore(cr);
}

void draw_imp(cairo_t* cr, int kind, Mood mood, double x, double y, double scale, bool facing_right, int giggle) {
    Pose pose = portrait_pose(scale, facing_right);
    pose.x = x;
    pose.y = y;
    // Imp defaults. Normal falls to the default case and keeps this grin and these low arms.
    pose.mouth = Mouth::grin;
    pose.arm_near = 0.7;
    pose.arm_far = 0.5;
    switch (mood) {
        case Mood::laugh:
            pose.eyes = Eyes::closed;
            pose.mouth = Mouth::laugh;
            pose.blush = true;
            pose.arm_near = 2.4;
            pose.arm_far = 2.2;
            break;
        case Mood::surprised:
            pose.eyes = Eyes::wide;
            pose.mouth = Mouth::small_o;
            pose.arm_near = 2.0;
            pose.arm_far = 2.0;
            break;
        case Mood::sad:
        case Mood::worried:
            pose.mouth = Mouth::wobbly;
            pose.arm_near = 0.1;
            pose.arm_far = 0.1;
            pose.squash = 0.06;
            break;
        case Mood::angry:
            pose.mouth = Mouth::grin;
            pose.arm_near = 1.6;
            pose.arm_far = 1.4;
            break;
        default:
            break;
    }
    if (giggle >= 0) {  // a giggling flip-book frame
        pose.eyes = Eyes::closed;
        pose.mouth = Mouth::laugh;
        pose.blush = true;
        // Odd frames rise by 2.5 units and stretch; even frames stay down and squash. The lean
        // goes forward on frame 1 and back on frame 3. For giggle 1: bob -2.5, squash -0.04, lean
        // 0.08, near arm 1.3.
        pose.bob = (giggle % 2) ? -2.5 : 0;
        pose.squash = (giggle % 2) ? -0.04 : 0.05;
        pose.lean = (giggle == 1 ? 0.08 : giggle == 3 ? -0.08 : 0);
        pose.arm_near = 1.0 + 0.3 * (giggle % 2);
        pose.arm_far = 0.8;
    }
    draw_imp_figure(cr, kind, pose);
    // The eyes as the shared figure places them, in figure units (f = -1, hx = f).
    const bool tall = kind == 2;
    const double f = -1, hx = f;
    // Tall imps (kind 2) carry the head higher. For kind 1 with bob 0: hy = -38, ex = -1 - 7.5 =
    // -8.5, ex2 = -1 + 1.0 = 0, ey = -40.
    const double hy = (tall ? -50 : -38) + pose.bob;
    const double ex = hx + f * (tall ? 6.5 : 7.5), ex2 = hx - f * (tall ? 1.5 : 1.0);
    const double ey = hy - (tall ? 1 : 2);
    enter_units(cr, x, y, scale, facing_right);
    // Sad and worried get brows with raised inner ends and a tear under each eye, then return.
    // They get neither an exclamation mark nor laugh marks.
    if (mood == Mood::sad || mood == Mood::worried) {
        brows(cr, ex, ex2, ey - 6, -1.0, rgb(60, 30, 40), 1.1);
        tear(cr, ex, ey + 4);
        tear(cr, ex2, ey + 5);
        cairo_restore(cr);
        return;
    }
    // The state is restored before the canvas-pixel marks. The exclamation sits 22 units on the
    // facing side. A giggle frame's number also picks the laugh-mark frame, so the marks move with
    // the flip-book.
    cairo_restore(cr);
    if (mood == Mood::surprised) {
        draw_exclamation(cr, x + (facing_right ? 1 : -1) * 22 * scale, y + (hy - 10) * scale, 9 * scale);
    } else if (mood == Mood::laugh || giggle >= 0) {
        big_laugh_marks(cr, x, y + hy * scale, scale, giggle < 0 ? 0 : giggle);
    }
}

// ---- Tokiwa, the shrine keeper ----------------------------------------------------------

// Tokiwa in figure units (feet at the origin, facing -x); broom_angle tilts the broom.
void draw_keeper_units(cairo_t* cr, Mood mood, double broom_angle) {
    // Works entirely in figure units. Callers must wrap the call in enter_units and cairo_restore,
    // as draw_cast and the sweep flip-book do.
    const double f = -1;
    auto draw_broom = [&]() {
        // The broom in the near hand: a bamboo handle and a bundle of twigs.
        cairo_save(cr);
        // Pivots at the near hand, (-15, -30). rotate(-f * angle) equals rotate(angle), so a
        // positive broom_angle turns the handle clockwise on an unmirrored canvas.
        cairo_translate(cr, f * 15, -30);
        cairo_rotate(cr, -f * broom_angle);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -22);
        cairo_line_to(cr, 0, 24);
        set_colour(cr, rgb(120, 90, 40));
        cairo_set_line_width(cr, 3.4);
        // The handle is stroked twice over one path: 3.4 wide in dark brown, then 2.0 wide in tan.
        // This leaves a dark rim around a light core.
        cairo_stroke_preserve(cr);
        set_colour(cr, rgb(210, 180, 90));
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, -1.5, 22);
        cairo_line_to(cr, -7, 36);
        cairo_line_to(cr, 7, 36);
        cairo_line_to(cr, 1.5, 22);
        cairo_close_path(cr);
        fill_and_stroke(cr, rgb(200, 160, 80), rgb(120, 86, 40), 0.9);
        // Five twig lines that fan out from the bundle's neck (spacing 0.6) to its bottom edge
        // (spacing 2.6).
        for (int i = -2; i <= 2; ++i) {
            cairo_move_to(cr, i * 0.6, 24);
            cairo_line_to(cr, i * 2.6, 35);
        }
        set_colour(cr, rgb(140, 100, 50));
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    };

    // Sandals.
    path_ellipse(cr, f * 5 - 3, -1.6, 5, 1.8);
    path_ellipse(cr, f * 5 + 7, -1.6, 5, 1.8);
    fill_and_stroke(cr, rgb(140, 100, 60), kKeeperInk, 0.8);
    // The red skirt, wide and pleated.
    cairo_new_path(cr);
    cairo_move_to(cr, -11, -30);
    cairo_line_to(cr, 11, -30);
    cairo_line_to(cr, 15, -3);
    cairo_line_to(cr, -15, -3);
    cairo_close_path(cr);
    // The pleat lines spread like the skirt itself. Each starts at i * 4 near the waist and ends
    // at i * 5.5 near the hem.
    fill_and_stroke(cr, kSkirtRed, darker(kSkirtRed, 0.5), 1.2);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * 4, -28);
        cairo_line_to(cr, i * 5.5, -4);
    }
    set_colour(cr, darker(kSkirtRed, 0.3));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    // The white robe with wide sleeves.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, side * 8, -46);
        cairo_curve_to(cr, side * 18, -44, side * 20, -32, side * 18, -24);
        cairo_line_to(cr, side * 10, -24);
        cairo_close_path(cr);
        fill_and_stroke(cr, kRobeWhite, kKeeperInk, 1.1);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -10, -48);
    cairo_line_to(cr, 10, -48);
    cairo_line_to(cr, 12, -28);
    cairo_line_to(cr, -12, -28);
    cairo_close_path(cr);
    fill_and_stroke(cr, kRobeWhite, kKeeperInk, 1.2);
    cairo_new_path(cr);  // collar
    cairo_move_to(cr, -4, -48);
    cairo_line_to(cr, 0, -40);
    cairo_line_to(cr, 4, -48);
    set_colour(cr, kSkirtRed);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The drawing order sets the layering. Robe and collar come first, the broom goes over them,
    // the hand goes over the broom's handle, and the head comes last over everything.
    draw_broom();
    // The hand on the broom.
    path_ellipse(cr, f * 15, -30, 2.6, 2.4);
    fill_and_stroke(cr, kSkin, kKeeperInk, 0.8);

    // Head, hair and bun.
    const double hx = f * 1, hy = -57;
    path_ellipse(cr, hx, hy, 11, 11.5);
    fill_and_stroke(cr, kSkin, kKeeperInk, 1.2);
    cairo_new_path(cr);
    // The arc's angles from 1.02 pi to 1.98 pi cover the top of the head, because y points down.
    // The two curves then close the hair along the forehead.
    cairo_arc(cr, hx, hy - 1, 11.4, M_PI * 1.02, M_PI * 1.98);
    cairo_curve_to(cr, hx + 9, hy - 5, hx + 2, hy - 7, hx - f * 2, hy - 8);
    cairo_curve_to(cr, hx - 4, hy - 7, hx - 9, hy - 5, hx - 11.3, hy - 2);
    cairo_close_path(cr);
    fill_and_stroke(cr, kHair, rgb(150, 150, 160), 1.0);
    // The bun sits above the head. The ribbon rectangle below is 12 units wide and centred on the
    // bun's x, so it crosses the bun.
    path_ellipse(cr, hx - f * 1, hy - 15, 6.5, 5.5);
    fill_and_stroke(cr, kHair, rgb(150, 150, 160), 1.0);
    cairo_new_path(cr);  // a red hair ribbon
    cairo_rectangle(cr, hx - f * 1 - 6, hy - 11.5, 12, 2.2);
    set_colour(cr, kSkirtRed);
    cairo_fill(cr);

    // Face: round glasses, eyes by mood, a small mouth.
    const double ex1 = hx + f * 6, ex2 = hx + f * 0.2, ey = hy + 1;
    const Rgb dark = rgb(50, 36, 30);
    cairo_set_line_width(cr, 0.8);
    // Happy and laugh get stroked arcs. Every other mood gets a filled dot, and continue skips the
    // stroke meant for the arcs.
    for (double ex : {ex1, ex2}) {
        cairo_new_path(cr);
        if (mood == Mood::happy || mood == Mood::laugh) {
            cairo_arc(cr, ex, ey + 0.4, 1.4, M_PI * 1.1, M_PI * 1.9);  // smiling eyes
        } else {
            path_ellipse(cr, ex, ey, 0.9, 1.1);
            set_colour(cr, dark);
            cairo_fill(cr);
            continue;
        }
        set_colour(cr, dark);
        cairo_stroke(cr);
    }
    for (double ex : {ex1, ex2}) {
        path_ellipse(cr, ex, ey, 2.6, 2.4);
        set_colour(cr, rgb(120, 90, 60));
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // The bridge joins the inner rims of the lenses: from ex1 + 2.6 = -4.4 to ex2 - 2.6 = -3.8. It
    // is stroked with the colour and 0.6 width still set by the lens loop.
    cairo_move_to(cr, ex1 - f * 2.6, ey);
    cairo_line_to(cr, ex2 + f * 2.6, ey);
    cairo_stroke(cr);
    if (mood == Mood::worried || mood == Mood::sad) {
        brows(cr, ex1, ex2, ey - 4.2, -0.7, rgb(170, 170, 176), 0.9);
        cairo_new_path(cr);
        // The curve's ends sit at hy + 6.5 and its middle rises to hy + 5.5, so the mouth turns
        // down. The other branch uses the lower part of a circle, from 0.2 pi to 0.8 pi, for a
        // smile.
        cairo_move_to(cr, hx + f * 5, hy + 6.5);
        cairo_curve_to(cr, hx + f * 4, hy + 5.5, hx + f * 2, hy + 5.5, hx + f * 1, hy + 6.5);
    } else {
        brows(cr, ex1, ex2, ey - 4.2, 0.2, rgb(190, 190, 196), 0.9);
        cairo_new_path(cr);
        cairo_arc(cr, hx + f * 3, hy + 4.6, 2.0, 0.2 * M_PI, 0.8 * M_PI);
    }
    set_colour(cr, dark);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    path_ellipse(cr, hx + f * 8.5, hy + 4.5, 1.8, 1.1);
    path_ellipse(cr, hx - f * 2.2, hy + 4.5, 1.8, 1.1);
    // Two cheek ellipses filled together at 0.6 alpha.
    set_colour(cr, rgb(255, 150, 150), 0.6);
    cairo_fill(cr);
}

// ---- the boss: a big round imp in red with a crown and a cape -----------------------------

void draw_boss(cairo_t* cr, Mood mood, double x, double y, double scale, bool facing_right, int stomp) {
    Pose pose = portrait_pose(scale, facing_right);
    pose.x = x;
    pose.y = y;
    pose.mouth = mood == Mood::laugh ? Mouth::laugh : Mouth::grin;
    pose.eyes = mood == Mood::laugh ? Eyes::closed : Eyes::open;
    pose.blush = mood == Mood::laugh;
    pose.arm_near = mood == Mood::laugh ? 2.5 : 1.2;
    pose.arm_far = mood == Mood::laugh ? 2.3 : 1.0;
    if (stomp >= 0) {
        // Stomp frames alternate feet: odd frames step 1, rise 2 units and swap the arm heights.
        // Frame 1 gives near arm 2.4 and far arm 2.0, and frame 0 the reverse.
        pose.step = (stomp % 2) ? 1 : -1;
        pose.bob = (stomp % 2) ? -2 : 0;
        pose.arm_near = 2.0 + 0.4 * (stomp % 2);
        pose.arm_far = 2.4 - 0.4 * (stomp % 2);
    }
    const double hy = -38 + pose.bob;
    // The cape behind the body.
    enter_units(cr, x, y, scale, facing_right);
    cairo_new_path(cr);
    cairo_move_to(cr, -12, hy + 14);
    cairo_curve_to(cr, -24, -10, -26, -2, -22, -1);
    cairo_line_to(cr, 22, -1);
    cairo_curve_to(cr, 26, -2, 24, -10, 12, hy + 14);
    cairo_close_path(cr);
    fill_and_stroke(cr, rgb(60, 70, 170), rgb(30, 30, 80), 1.2);
    cairo_restore(cr);

    // The imp, turned red: drawn apart, then its hue replaced inside its own shape.
    cairo_surface_t* target = cairo_get_target(cr);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    // Both layers are as large as the target's image, so the layer can be painted back at identity
    // with no offset.
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_t* shape = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    {
        cairo_t* lc = cairo_create(layer);
        cairo_set_line_join(lc, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(lc, CAIRO_LINE_CAP_ROUND);
        cairo_matrix_t m;
        // The layer's context copies cr's current matrix, so the figure lands on the same pixels
        // it would have on cr.
        cairo_get_matrix(cr, &m);
        cairo_set_matrix(lc, &m);
        draw_imp_figure(lc, 1, pose);
        cairo_destroy(lc);
        cairo_t* sc = cairo_create(shape);
        // shape is a copy of the uncoloured imp. Its alpha limits the hue change below to the
        // pixels the imp covers and leaves the empty area transparent.
        cairo_set_source_surface(sc, layer, 0, 0);
        cairo_paint(sc);
        cairo_destroy(sc);
        lc = cairo_create(layer);
        // The HSL hue operator takes only the hue from the source red and keeps each pixel's
        // saturation and luminosity. The imp's shading and outlines survive the recolouring.
        cairo_set_operator(lc, CAIRO_OPERATOR_HSL_HUE);
        cairo_set_source_rgb(lc, 0.85, 0.15, 0.1);
        cairo_mask_surface(lc, shape, 0, 0);
        cairo_destroy(lc);
    }
    cairo_save(cr);
    // The layer is already in device pixels, so it is painted with the identity matrix to avoid
    // scaling it a second time.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(layer);
    cairo_surface_destroy(shape);

    // The crown and the face's extras.
    enter_units(cr, x, y, scale, facing_right);
    // The crown's base sits 14.5 units above the head's middle and moves with bob during a stomp.
    // Three points rise to top - 7, top - 9 and top - 7.
    const double top = hy - 14.5;
    cairo_new_path(cr);
    cairo_move_to(cr, -8, top + 3);
    cairo_line_to(cr, -9, top - 7);
    cairo_line_to(cr, -4.5, top - 2);
    cairo_line_to(cr, 0, top - 9);
    cairo_line_to(cr, 4.5, top - 2);
    cairo_line_to(cr, 9, top - 7);
    cairo_line_to(cr, 8, top + 3);
    cairo_close_path(cr);
    fill_and_stroke(cr, rgb(255, 206, 60), rgb(150, 100, 20), 1.0);
    for (int i = -1; i <= 1; ++i) {
        path_ellipse(cr, i * 4.5, top, 1.2, 1.2);
        set_colour(cr, i == 0 ? rgb(90, 160, 255) : rgb(255, 90, 110));
        cairo_fill(cr);
    }
    // These are the eye positions draw_imp computes for kind 1 (-8.5 and 0), and the boss is drawn
    // as kind 1.
    const double ex = -8.5, ex2 = 0;
    // Every stomp frame frowns, whatever the mood. The anger mark goes 12 units behind the head,
    // on the side opposite the facing side.
    if (mood == Mood::angry || stomp >= 0) {
        brows(cr, ex, ex2, hy - 8, 1.2, rgb(70, 20, 20), 1.4);
        cairo_restore(cr);
        anger_mark(cr, x + (facing_right ? -1 : 1) * 12 * scale, y + (hy - 10) * scale, 5 * scale);
        return;
    }
    // Laugh has closed eyes and no brows. Only normal and the other moods get the milder cross
    // brows, with tilt 0.8.
    if (mood != Mood::laugh) brows(cr, ex, ex2, hy - 8, 0.8, rgb(70, 20, 20), 1.2);
    cairo_restore(cr);
    if (mood == Mood::laugh) big_laugh_marks(cr, x, y + hy * scale, scale, 0);
}

// ---- the tickling pair ------------------------------------------------------------------

void draw_feather(cairo_t* cr, double x, double y, double length, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    // The vane runs from the pivot out to length. It is wider above the shaft (0.22 length) than
    // below it (0.16 length).
    cairo_curve_to(cr, length * 0.3, -length * 0.22, length * 0.8, -length * 0.16, length, 0);
    cairo_curve_to(cr, length * 0.8, length * 0.12, length * 0.3, length * 0.16, 0, 0);
    cairo_close_path(cr);
    fill_and_stroke(cr, rgb(255, 250, 240), rgb(200, 150, 120), 1.5);
    cairo_new_path(cr);
    cairo_move_to(cr, -length * 0.15, 0);
    cairo_line_to(cr, length * 0.95, 0);
    set_colour(cr, rgb(210, 140, 100));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_tickle_pair(cairo_t* cr, int frame) {
    // The imp faces left; Quill comes from behind it, on its right, feather in hand.
    draw_imp(cr, 1, Mood::laugh, 150, 432, 5.4, false, frame);
    draw_quill(cr, Mood::happy, 320, 432, 5.6, false, 0);
    // The feather from Quill's raised hand to the imp's back.
    draw_feather(cr, 262, 300, 100, M_PI - 0.15 + 0.22 * ((frame + 1) % 2) - 0.08 * (frame / 2));
}

// ---- files ----------------------------------------------------------------------------------

void save_character(DataSet& data, const std::string& name, int width, int height, Cast cast, Mood mood) {
    Canvas canvas(width, height);
    // Leaves 40 px of the height free. At 440 high, size = 400 / 400 = 1. At the boss's 500, size
    // = 1.15, so the scale is 460 / 78, about 5.9. The feet sit 8 px above the bottom edge.
    const double size = (height - 40.0) / kPortraitHeight;
    draw_cast(canvas.cr, cast, mood, width / 2.0, height - 8.0, size, cast == Cast::quill);
    save_story_picture(data, name, canvas);
}

}  // namespace

void draw_cast(cairo_t* cr, Cast cast, Mood mood, double x, double y, double size, bool facing_right) {
    // Converts the requested size into figure units. With size 1, each cast member is 400 px tall
    // from the feet to the top of the head's ornaments, whatever its own figure_height.
    const double scale = size * kPortraitHeight / figure_height(cast);
    switch (cast) {
        case Cast::quill:
            draw_quill(cr, mood, x, y, scale, facing_right, 0);
            break;
        case Cast::mame:
            draw_imp(cr, 1, mood, x, y, scale, facing_right, -1);
            break;
        case Cast::hyoro:
            draw_imp(cr, 2, mood, x, y, scale, facing_right, -1);
            break;
        case Cast::boss:
            draw_boss(cr, mood, x, y, scale, facing_right, -1);
            break;
        case Cast::tokiwa:
            // Tokiwa has no shared figure, so the units are entered and left here around
            // draw_keeper_units.
            enter_units(cr, x, y, scale, facing_right);
            draw_keeper_units(cr, mood, 0.15);
            cairo_restore(cr);
            break;
    }
}

void write_story_characters(DataSet& data) {
    static const struct {
        const char* name;
        Cast cast;
        Mood mood;
    } kPictures[] = {
        {"quill_normal", Cast::quill, Mood::normal},
        {"quill_happy", Cast::quill, Mood::happy},
        {"quill_surprised", Cast::quill, Mood::surprised},
        {"quill_worried", Cast::quill, Mood::worried},
        {"quill_determined", Cast::quill, Mood::determined},
        {"quill_laugh", Cast::quill, Mood::laugh},
        {"toki_normal", Cast::tokiwa, Mood::normal},
        {"toki_smile", Cast::tokiwa, Mood::happy},
        {"toki_worried", Cast::tokiwa, Mood::worried},
        {"mame_grin", Cast::mame, Mood::normal},
        {"mame_laugh", Cast::mame, Mood::laugh},
        {"mame_surprised", Cast::mame, Mood::surprised},
        {"hyoro_grin", Cast::hyoro, Mood::normal},
        {"hyoro_sad", Cast::hyoro, Mood::sad},
        {"boss_grin", Cast::boss, Mood::normal},
        {"boss_angry", Cast::boss, Mood::angry},
        {"boss_laugh", Cast::boss, Mood::laugh},
    };
    for (const auto& p : kPictures) {
        const bool boss = p.cast == Cast::boss;
        // The boss gets the larger canvas; everyone else gets 300 x 440. Quill is the only one
        // facing right, via save_character.
        save_character(data, std::string("adv\\chr\\") + p.name + ".png", boss ? 360 : 300, boss ? 500 : 440, p.cast,
                       p.mood);
    }

    // The flip-books: four frames each, numbered from 0.
    for (int f = 0; f < 4; ++f) {
        {
            Canvas canvas(300, 440);
            static const double kWave[4] = {2.3, 2.9, 2.3, 1.8};
            // The flip-books use 392 instead of draw_cast's 400, so they come out slightly smaller
            // than the stills. The happy mood is overridden by the wave value for each frame.
            draw_quill(canvas.cr, Mood::happy, 150, 432, 392 / figure_height(Cast::quill), true, kWave[f]);
            // The frame number fills the %d, giving quill_wave0 to quill_wave3.
            save_story_picture(data, asset_name("adv\\chr\\quill_wave%d.png", f), canvas);
        }
        for (int kind = 1; kind <= 2; ++kind) {
            Canvas canvas(300, 440);
            const Cast cast = kind == 1 ? Cast::mame : Cast::hyoro;
            // The giggle frame number drives bob, squash, lean and the laugh marks in draw_imp.
            draw_imp(canvas.cr, kind, Mood::laugh, 150, 432, 392 / figure_height(cast), false, f);
            save_story_picture(
                data, asset_name(kind == 1 ? "adv\\chr\\mame_giggle%d.png" : "adv\\chr\\hyoro_giggle%d.png", f),
                canvas);
        }
        {
            Canvas canvas(300, 440);
            // The broom swings from 0.45 through 0.15 to -0.15 and back to 0.15. The stills use
            // 0.15, the middle of the swing.
            static const double kBroom[4] = {0.45, 0.15, -0.15, 0.15};
            enter_units(canvas.cr, 150, 432, 392 / figure_height(Cast::tokiwa), false);
            draw_keeper_units(canvas.cr, Mood::happy, kBroom[f]);
            cairo_restore(canvas.cr);
            save_story_picture(data, asset_name("adv\\chr\\toki_sweep%d.png", f), canvas);
        }
        {
            Canvas canvas(360, 500);
            // Angry with a stomp frame adds the anger mark. Its scale, 452 / 78, is again a little
            // below the still's 460 / 78.
            draw_boss(canvas.cr, Mood::angry, 180, 492, 452 / figure_height(Cast::boss), false, f);
            save_story_picture(data, asset_name("adv\\chr\\boss_stomp%d.png", f), canvas);
        }
        {
            // The tickling pair needs a wider canvas because it holds two figures side by side.
            Canvas canvas(400, 440);
            draw_tickle_pair(canvas.cr, f);
            save_story_picture(data, asset_name("adv\\chr\\tickle%d.png", f), canvas);
        }
    }
}
