// The options panel and the stage select screen.
//
// Options: the panel is drawn opaque at (480, 440), so it fills 480..799 x 440..599:
// 320 x 160. Its six items are 40 apart, the cursor at (508 + 40 i, 440); the sound
// switch marks at x 628, 668, 708 and y 527 (on) or 559 (off). So the item columns are
// x 28 + 40 i of the panel, the cursor 40 wide, and the on/off cells 40 x 32 at panel
// y 87 and 119.
//
// Stage select: full-screen picture; stage s has its plate at (670, 40 + 50 s) for even
// s and (540, 30 + 50 s) for odd s; the cursor and the covers are drawn at the same
// places. Columns are 130 apart and plates of a column 100 apart: plates 120 x 90.
#include <cmath>
#include <cstdio>

#include "backdrops.h"
#include "figures.h"
#include "icons.h"
#include "pictures.h"

namespace {

// The panel is filled opaque from corner to corner below, so no pixel of it is left transparent
// when the game draws it.
constexpr int kPanelWidth = 320;
constexpr int kPanelHeight = 160;
// Item i starts at panel x 28 + 40 i; item 5 spans 228..268, which leaves 268..320 for the orb and
// leaves drawn at x 294.
constexpr double kFirstColumn = 28;
constexpr double kColumnWidth = 40;
// The cursor is one column wide and 66 tall, enough to cover an item's box (y 5..43) and its label
// at y 54.
constexpr double kCursorHeight = 66;
// The on row spans 87..119 and the off row 119..151, so the two 32-tall cells touch and the off
// cell ends 9 px above the panel's bottom edge.
constexpr double kSwitchOnY = 87;
constexpr double kSwitchOffY = 119;
constexpr double kSwitchHeight = 32;

// Writes three pictures: the opaque panel, the item cursor and the switch mark, the last two sized
// from the same column constants.
void write_options(DataSet& data) {
    {
        Canvas canvas(kPanelWidth, kPanelHeight);
        cairo_t* cr = canvas.cr;
        cairo_rectangle(cr, 0, 0, kPanelWidth, kPanelHeight);
        set_colour(cr, rgb(40, 26, 14));
        cairo_fill(cr);
        draw_board(cr, 1.5, 1.5, kPanelWidth - 3, kPanelHeight - 3, 10);
        // "OPTIONS" up the left margin.
        cairo_save(cr);
        // Translating to (14, 80) and then rotating by -90 degrees makes the word read bottom to
        // top, centred at mid-height in the left margin; the save and restore keep the rotation
        // off the items.
        cairo_translate(cr, 14, 80);
        cairo_rotate(cr, -M_PI / 2);
        draw_text_centred(cr, "OPTIONS", 0, 0, 14, true, rgb(255, 236, 170), rgb(60, 34, 16), 2.5);
        cairo_restore(cr);
        static const Icon icons[6] = {Icon::house, Icon::play, Icon::retry, Icon::voice, Icon::bell, Icon::note};
        static const char* const labels[6] = {"TITLE", "PLAY", "RETRY", "VOICE", "SE", "BGM"};
        // Each item gets a box inset 3 px from its column edges (34 px wide), its icon centred at
        // y 24 and its label at y 54.
        for (int i = 0; i < 6; ++i) {
            const double x = kFirstColumn + kColumnWidth * i;
            path_rounded_rect(cr, x + 3, 5, kColumnWidth - 6, 38, 6);
            fill_and_stroke(cr, rgb(252, 244, 222), rgb(90, 58, 32), 1.5);
            draw_icon(cr, icons[i], x + kColumnWidth / 2, 24, 26);
            draw_text_centred(cr, labels[i], x + kColumnWidth / 2, 54, 9, true, rgb(255, 246, 220), rgb(50, 30, 14), 2);
        }
        // Only items 3..5 (VOICE, SE, BGM) have switches; for i = 3, x = 148, and 148 + 480 = 628,
        // the first switch mark x of the panel's placement.
        for (int i = 3; i < 6; ++i) {
            const double x = kFirstColumn + kColumnWidth * i;
            const double rows[2] = {kSwitchOnY, kSwitchOffY};
            const char* words[2] = {"ON", "OFF"};
            for (int r = 0; r < 2; ++r) {
                path_rounded_rect(cr, x + 3, rows[r] + 3, kColumnWidth - 6, kSwitchHeight - 6, 5);
                fill_and_stroke(cr, rgb(226, 214, 190), rgb(90, 58, 32), 1.2);
                draw_text_centred(cr, words[r], x + kColumnWidth / 2, rows[r] + kSwitchHeight / 2, 11, true,
                                  rgb(70, 42, 22), rgb(0, 0, 0), 0);
            }
        }
        // The hints go under the first three columns, centred at x 88 on rows 92, 114 and 136,
        // where no switch cells are drawn.
        const char* hints[3] = {"\u2190 \u2192  choose", "Z  decide", "P  close"};
        for (int i = 0; i < 3; ++i) {
            draw_text_centred(cr, hints[i], kFirstColumn + 60, 92 + 22 * i, 12, true, rgb(255, 246, 220),
                              rgb(50, 30, 14), 2.5);
        }
        // A small orb and leaves in the right margin.
        path_ellipse(cr, 294, 34, 11, 11);
        // orb_colour(0) is the same colour draw_stage_plate gives the first stage's orb.
        fill_and_stroke(cr, orb_colour(0), rgb(40, 80, 140), 1.5);
        path_ellipse(cr, 290, 30, 3, 2.2);
        set_colour(cr, rgb(255, 255, 255));
        cairo_fill(cr);
        draw_leaf(cr, 294, 120, 22, -2.0, rgb(110, 186, 84));
        draw_leaf(cr, 294, 120, 20, -1.0, rgb(96, 170, 76));
        save_picture(data, "gra\\opt_base.png", canvas);
    }
    {
        // The stroke sits 1.5 px in with width 3, so its outer edge touches but never crosses the
        // canvas border.
        Canvas canvas(static_cast<int>(kColumnWidth), static_cast<int>(kCursorHeight));
        cairo_t* cr = canvas.cr;
        path_rounded_rect(cr, 1.5, 1.5, kColumnWidth - 3, kCursorHeight - 3, 7);
        // fill_preserve keeps the rounded path so the opaque gold outline is stroked over the
        // faint fill.
        set_colour(cr, rgb(255, 250, 190), 0.25);
        cairo_fill_preserve(cr);
        set_colour(cr, rgb(255, 204, 40));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        save_picture(data, "gra\\opt_s01.png", canvas);
    }
    {
        // The switch mark has exactly the size of one on/off cell, 40 x 32.
        Canvas canvas(static_cast<int>(kColumnWidth), static_cast<int>(kSwitchHeight));
        cairo_t* cr = canvas.cr;
        path_rounded_rect(cr, 2, 2, kColumnWidth - 4, kSwitchHeight - 4, 6);
        set_colour(cr, rgb(255, 220, 60), 0.55);
        cairo_fill_preserve(cr);
        set_colour(cr, rgb(230, 100, 20));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        save_picture(data, "gra\\opt_s02.png", canvas);
    }
}

// With columns 130 apart and plates 100 apart, a 120 x 90 plate leaves a 10 px gap in both
// directions.
constexpr int kPlateWidth = 120;
constexpr int kPlateHeight = 90;
// The locked covers fill their whole rectangle with this colour, so their corners match the panel
// around the plates in the background picture.
const Rgb kPlateBackdrop = rgb(44, 78, 56);  // the panel behind all plates

// Even stages go in the right column, odd ones in the left. Stage 0 lands at (670, 40), stage 1 at
// (540, 80), stage 9 at (540, 480) and stage 8 at (670, 440).
void stage_position(int stage, double& x, double& y) {
    x = (stage % 2 == 0) ? 670 : 540;
    y = (stage % 2 == 0) ? 40 + 50 * stage : 30 + 50 * stage;
}

// Text fills the left part of the plate, centred at x + 46; the orb sits at x + 96, y + 52 with
// radius 13, inside the 120-wide plate.
void draw_stage_plate(cairo_t* cr, double x, double y, int stage) {
    draw_board(cr, x + 1.5, y + 1.5, kPlateWidth - 3, kPlateHeight - 3, 10);
    draw_text_centred(cr, "STAGE", x + 46, y + 20, 15, true, rgb(255, 236, 170), rgb(60, 34, 16), 2.5);
    char number[8];
    // Stages are counted from 0 here, so the plate shows stage + 1; the buffer of 8 holds any int
    // the loop passes.
    std::snprintf(number, sizeof number, "%d", stage + 1);
    draw_text_centred(cr, number, x + 46, y + 56, 34, true, rgb(255, 255, 245), rgb(60, 34, 16), 4);
    const Rgb colour = orb_colour(stage);
    const double ox = x + 96, oy = y + 52, r = 13;
    // The inner circle is offset 4 left and 5 up from the outer centre, putting the lit spot at
    // the top left of the orb.
    cairo_pattern_t* p = cairo_pattern_create_radial(ox - 4, oy - 5, 1, ox, oy, r);
    const Rgb light = lighter(colour, 0.7), deep = darker(colour, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, deep.r, deep.g, deep.b);
    path_ellipse(cr, ox, oy, r, r);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The pattern can be destroyed once filled, because cairo keeps its own reference while the
    // pattern is the source; the preserved path is then outlined.
    cairo_pattern_destroy(p);
    set_colour(cr, darker(colour, 0.55));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// Writes the full-screen background with all ten plates, the plate cursor and one locked cover for
// each stage after the first.
void write_stage_select(DataSet& data) {
    {
        Canvas canvas(kScreenWidth, kScreenHeight);
        cairo_t* cr = canvas.cr;
        draw_sky(cr, rgb(150, 206, 246), rgb(236, 240, 200));
        draw_hills(cr, 300, 20, 0.9, rgb(160, 206, 150));
        draw_tree_row(cr, 360, 28, rgb(100, 164, 100), 919);
        draw_hills(cr, 420, 14, 2.4, rgb(124, 190, 96));
        // A winding path toward the stages.
        cairo_new_path(cr);
        cairo_move_to(cr, 60, 600);
        cairo_curve_to(cr, 200, 520, 120, 450, 300, 430);
        cairo_curve_to(cr, 430, 416, 420, 360, 520, 330);
        set_colour(cr, rgb(232, 204, 150));
        cairo_set_line_width(cr, 34);
        cairo_stroke(cr);
        draw_text_centred(cr, "STAGE SELECT", 260, 70, 44, true, rgb(255, 236, 120), rgb(70, 44, 20), 6);
        draw_text_centred(cr, "Where shall we go?", 260, 118, 20, true, rgb(255, 255, 250), rgb(60, 100, 50), 3);
        Pose player;
        face_direction(player, 0);
        player.x = 250;
        player.y = 470;
        player.scale = 2.6;
        player.arm_near = 2.7;
        player.mouth = Mouth::grin;
        draw_shadow(cr, player.x, player.y, 36);
        draw_player_figure(cr, player);
        draw_text_centred(cr, "\u2191\u2193\u2190\u2192 choose   Z: start   X: back", 260, 570, 15, true,
                          rgb(255, 255, 250), rgb(60, 90, 40), 3);
        // The backdrop spans 528..792 x 28..582, enclosing both columns (540..660 and 670..790)
        // and the lowest plate, stage 9, which ends at y 570.
        path_rounded_rect(cr, 528, 28, 264, 554, 16);
        fill_and_stroke(cr, kPlateBackdrop, rgb(30, 50, 36), 3);
        for (int stage = 0; stage < 10; ++stage) {
            double x, y;
            stage_position(stage, x, y);
            draw_stage_plate(cr, x, y, stage);
        }
        // Saved as JPEG, so the picture carries no transparency; everything on it is painted over
        // the opaque sky.
        save_picture(data, "gra\\stsl.jpg", canvas);
    }
    {
        Canvas canvas(kPlateWidth, kPlateHeight);
        cairo_t* cr = canvas.cr;
        path_rounded_rect(cr, 2, 2, kPlateWidth - 4, kPlateHeight - 4, 11);
        set_colour(cr, rgb(255, 250, 190), 0.6);
        cairo_set_line_width(cr, 4);
        // The wide pale stroke is laid first and the narrower gold one over the same preserved
        // path, leaving a soft halo on both sides of the gold line.
        cairo_stroke_preserve(cr);
        set_colour(cr, rgb(255, 200, 30));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        draw_sparkle(cr, 10, 10, 7, rgb(255, 255, 230));
        save_picture(data, "gra\\stsl01.png", canvas);
    }
    // Stage 0 never gets a cover; the others are named from stage + 1, giving stsl_c02 to
    // stsl_c10.
    for (int stage = 1; stage < 10; ++stage) {  // locked covers, drawn opaque
        Canvas canvas(kPlateWidth, kPlateHeight);
        cairo_t* cr = canvas.cr;
        cairo_rectangle(cr, 0, 0, kPlateWidth, kPlateHeight);
        set_colour(cr, kPlateBackdrop);
        cairo_fill(cr);
        path_rounded_rect(cr, 1.5, 1.5, kPlateWidth - 3, kPlateHeight - 3, 10);
        fill_and_stroke(cr, rgb(150, 150, 156), rgb(90, 90, 98), 3);
        char label[16];
        std::snprintf(label, sizeof label, "STAGE %d", stage + 1);
        draw_text_centred(cr, label, 60, 20, 14, true, rgb(200, 200, 206), rgb(100, 100, 108), 2);
        const double cx = 60, cy = 54;
        cairo_new_path(cr);
        // Since y grows downward, the arc from pi to 2 pi is the upper half circle, the shackle
        // standing on the lock body whose top is at cy - 8.
        cairo_arc(cr, cx, cy - 8, 9, M_PI, 2 * M_PI);
        set_colour(cr, rgb(80, 80, 86));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        path_rounded_rect(cr, cx - 14, cy - 8, 28, 22, 3);
        fill_and_stroke(cr, rgb(236, 190, 60), rgb(110, 80, 20), 1.5);
        path_ellipse(cr, cx, cy + 2, 2.8, 2.8);
        set_colour(cr, rgb(90, 60, 20));
        cairo_fill(cr);
        save_picture(data, asset_name("gra\\stsl_c%02d.png", stage + 1), canvas);
    }
}

}  // namespace

void write_menu_pictures(DataSet& data) {
    write_options(data);
    write_stage_select(data);
}
