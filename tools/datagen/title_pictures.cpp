// The title screen, its menu strip with the four highlights and the locked-gallery
// cover, and the ranking background.
//
// The strip is drawn at (53, 350) and its items are tested in the boxes x 54..107
// (quit), 111..164 (ranking), 168..221 (gallery), 225..278 (start), y 351..509: the
// strip is 226 x 160 and item k (0 quit .. 3 start) fills x 57k + 1 .. 57k + 54 of it.
// The highlights are drawn at (53 + 57k, 350): 56 x 160 each, the item in its middle.
// The ranking draws its digit columns at x 608 - 62 (place - 1), y 330..585.
#include <cmath>
#include <cstdio>

#include "backdrops.h"
#include "figures.h"
#include "pictures.h"

namespace {

// Item 3 is drawn at x = 57 × 3 = 171 and its 54-pixel panel reaches 171 + 54 = 225, so 226 is the
// narrowest strip that holds all four items; change this together with kItemPitch.
constexpr int kStripWidth = 226;
constexpr int kStripHeight = 160;
// The same step separates the items on the strip and the highlights on the title screen (53 +
// 57k), so the hit boxes in the header move with it.
constexpr int kItemPitch = 57;
// Two pixels wider than the 54-pixel panel, which is drawn from the canvas's left edge; the height
// is the strip's, so a highlight covers exactly one slot.
constexpr int kHighlightWidth = 56;

// normal is used only on the strip, lit for the four highlight pictures, and locked only for the
// gallery's locked cover.
enum class ItemLook { normal, lit, locked };

// accent colours the letters in the normal look and the whole panel in the lit look;
// highlight_file is where the lit picture of this item is saved.
struct MenuItem {
    const char* label;
    const char* highlight_file;
    Rgb accent;
};

// Left to right on the strip: quit, ranking, gallery, start.
const MenuItem kItems[4] = {
    {"QUIT", "gra\\quit.png", rgb(210, 80, 70)},
    {"RANKING", "gra\\clg.png", rgb(214, 150, 30)},
    {"GALLERY", "gra\\gly.png", rgb(70, 130, 210)},
    {"START", "gra\\start.png", rgb(60, 160, 70)},
};

// One item panel with its top-left at (x, y): 54 x 159.
void draw_menu_item(cairo_t* cr, double x, double y, const MenuItem& item, ItemLook look) {
    // One pixel shorter than the 160-pixel strip.
    const double w = 54, h = 159;
    // These defaults are the normal look: a cream panel with accent letters and an outline half as
    // bright. The two branches below replace all three colours.
    Rgb panel = rgb(252, 244, 222), letters = item.accent, letter_line = darker(item.accent, 0.5);
    if (look == ItemLook::lit) {
        panel = item.accent;
        letters = rgb(255, 255, 255);
        letter_line = darker(item.accent, 0.55);
    } else if (look == ItemLook::locked) {
        panel = rgb(150, 150, 150);
        letters = rgb(196, 196, 196);
        letter_line = rgb(110, 110, 110);
    }
    // The path is inset by one pixel, so the 2- or 3-pixel stroke stays inside the 54 × 159 box.
    path_rounded_rect(cr, x + 1, y + 1, w - 2, h - 2, 8);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    // The gradient runs from the panel colour lightened by 0.25 at the top to the panel colour
    // darkened by 0.1 at the bottom.
    const Rgb top = lighter(panel, 0.25), bottom = darker(panel, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    // The fill keeps the rounded path, so the stroke below outlines the same shape.
    // cairo_set_source holds its own reference, which is why the pattern can be destroyed before
    // that stroke.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // A lit item gets a gold border 3 pixels wide. The other looks get a 2-pixel border in their
    // panel colour darkened by 0.45.
    set_colour(cr, look == ItemLook::lit ? rgb(255, 220, 70) : darker(panel, 0.45));
    cairo_set_line_width(cr, look == ItemLook::lit ? 3 : 2);
    cairo_stroke(cr);
    draw_text_stacked(cr, item.label, x + w / 2, y + h / 2, 19, 20.5, true, letters, letter_line,
                      look == ItemLook::lit ? 3 : 2);
    // The shackle is the upper half of a circle of radius 8 centred at cy − 8, so both of its ends
    // land on the top edge of the 26 × 20 body. The keyhole dot sits at cy + 1.
    if (look == ItemLook::locked) {  // a padlock over the middle
        const double cx = x + w / 2, cy = y + h / 2 + 4;
        // Clears any current point left by the label, so the arc does not begin with a line joined
        // to it.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy - 8, 8, M_PI, 2 * M_PI);
        set_colour(cr, rgb(70, 70, 76));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        path_rounded_rect(cr, cx - 13, cy - 8, 26, 20, 3);
        fill_and_stroke(cr, rgb(236, 190, 60), rgb(110, 80, 20), 1.5);
        path_ellipse(cr, cx, cy + 1, 2.5, 2.5);
        set_colour(cr, rgb(90, 60, 20));
        cairo_fill(cr);
    }
}

// The title screen draws this picture at (53, 350). The strip keeps its dark wood gradient only in
// the 3-pixel gaps between the items and at the right edge.
void write_menu_strip(DataSet& data) {
    Canvas canvas(kStripWidth, kStripHeight);
    cairo_t* cr = canvas.cr;
    fill_vertical_gradient(cr, 0, 0, kStripWidth, kStripHeight, rgb(96, 64, 38), rgb(66, 42, 24));
    // The order of kItems sets the order from left to right: quit, ranking, gallery, start. This
    // is the order of the hit boxes in the header.
    for (int k = 0; k < 4; ++k) draw_menu_item(cr, kItemPitch * k, 0, kItems[k], ItemLook::normal);
    save_picture(data, "gra\\title_menu.png", canvas);
}

// Each lit item goes to its own file. The locked gallery cover is drawn from kItems[2] at the same
// 56 × 160 size, so it fits the same slot as the gallery highlight.
void write_highlights(DataSet& data) {
    for (int k = 0; k < 4; ++k) {
        Canvas canvas(kHighlightWidth, kStripHeight);
        draw_menu_item(canvas.cr, 0, 0, kItems[k], ItemLook::lit);
        save_picture(data, kItems[k].highlight_file, canvas);
    }
    Canvas canvas(kHighlightWidth, kStripHeight);
    draw_menu_item(canvas.cr, 0, 0, kItems[2], ItemLook::locked);
    save_picture(data, "gra\\gly_no.png", canvas);
}

// The game's name, large, with a warm gradient.
void draw_logo(cairo_t* cr, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    const char* name = "Quillondra";
    cairo_text_extents_t ext;
    cairo_text_extents(cr, name, &ext);
    // This centres the ink box of the text on (cx, cy). For example, with width 600, x_bearing 5
    // and cx 400, x = 400 − 5 − 300 = 95.
    const double x = cx - ext.x_bearing - ext.width / 2;
    const double y = cy - ext.y_bearing - ext.height / 2;
    // The shadow is the same text path moved 5 right and 6 down. It is stroked 12 wide and then
    // filled at 35% opacity, so it is the glyphs grown by 6 pixels on every side.
    cairo_new_path(cr);  // soft shadow
    cairo_move_to(cr, x + 5, y + 6);
    cairo_text_path(cr, name);
    set_colour(cr, rgb(40, 30, 20), 0.35);
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    // The vertical range passed here is the text's ink box, cy ± height / 2. The cairo_save above
    // and the restore after this keep the bold font and size from reaching later drawing.
    paint_name_lettering(cr, name, x, y, cy - ext.height / 2, cy + ext.height / 2, 12, 5);
    cairo_restore(cr);
}

// Drawn back to front: the glow, the stand, the base, the red cushion, the sphere and then the
// sparkle. The sphere is drawn after the cushion so it sits on it. The glow fades from 0.6 opacity
// at half the radius to none at three radii; for radius 30 that is 90 pixels.
void draw_big_orb(cairo_t* cr, double ox, double oy, double radius, Rgb colour) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(ox, oy, radius * 0.5, ox, oy, radius * 3);
    cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 0.6);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0.0);
    path_ellipse(cr, ox, oy, radius * 3, radius * 3);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // Stand.
    cairo_new_path(cr);
    // The stand runs from 0.8 to 2.1 radii below the centre. The base ellipse is centred on its
    // bottom edge; for radius 30 that is 24 to 63 pixels below.
    cairo_rectangle(cr, ox - radius * 0.7, oy + radius * 0.8, radius * 1.4, radius * 1.3);
    fill_and_stroke(cr, rgb(196, 196, 204), rgb(90, 90, 100), 2);
    path_ellipse(cr, ox, oy + radius * 2.1, radius * 1.2, radius * 0.4);
    fill_and_stroke(cr, rgb(170, 170, 176), rgb(90, 90, 100), 2);
    path_ellipse(cr, ox, oy + radius * 0.85, radius * 0.85, radius * 0.3);
    fill_and_stroke(cr, rgb(210, 70, 70), rgb(120, 30, 40), 2);
    const Rgb light = lighter(colour, 0.75), deep = darker(colour, 0.35);
    // The bright spot of the sphere is moved up and to the left of the centre.
    cairo_pattern_t* p = cairo_pattern_create_radial(ox - radius * 0.35, oy - radius * 0.4, 2, ox, oy, radius);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 0.55, colour.r, colour.g, colour.b);
    cairo_pattern_add_color_stop_rgb(p, 1, deep.r, deep.g, deep.b);
    path_ellipse(cr, ox, oy, radius, radius);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    draw_sparkle(cr, ox + radius * 0.8, oy - radius * 0.9, radius * 0.3, rgb(255, 255, 240));
}

void write_title(DataSet& data) {
    Canvas canvas(kScreenWidth, kScreenHeight);
    cairo_t* cr = canvas.cr;
    // Layers are painted back to front. Each later call covers the earlier ones, so the hills and
    // the tree row go from far (y 320) to near (y 500).
    draw_sky(cr, rgb(112, 184, 240), rgb(252, 232, 190));
    cairo_pattern_t* sun = cairo_pattern_create_radial(680, 90, 20, 680, 90, 160);
    cairo_pattern_add_color_stop_rgba(sun, 0, 1, 0.98, 0.85, 0.95);
    cairo_pattern_add_color_stop_rgba(sun, 1, 1, 0.98, 0.85, 0.0);
    cairo_set_source(cr, sun);
    // The paint covers the whole canvas. The last colour stop has opacity 0, so only the area
    // within 160 pixels of (680, 90) is tinted.
    cairo_paint(cr);
    cairo_pattern_destroy(sun);
    draw_hills(cr, 320, 22, 0.4, rgb(160, 206, 160));
    draw_tree_row(cr, 372, 30, rgb(96, 160, 104), 11);
    draw_hills(cr, 420, 16, 1.7, rgb(116, 184, 92));
    draw_hills(cr, 500, 10, 3.1, rgb(132, 198, 100));

    draw_big_orb(cr, 610, 392, 30, orb_colour(0));
    Pose player;
    face_direction(player, 1);
    player.x = 520;
    player.y = 560;
    player.scale = 3.0;
    player.arm_near = 2.2;
    player.arm_far = 0.5;
    player.eyes = Eyes::open;
    player.mouth = Mouth::grin;
    // Each shadow is drawn before its figure so the figure stands on it.
    draw_shadow(cr, player.x, player.y, 44);
    draw_player_figure(cr, player);
    Pose imp1;
    face_direction(imp1, 1);
    imp1.x = 700;
    imp1.y = 520;
    imp1.scale = 2.2;
    imp1.arm_near = 1.6;
    imp1.lean = 0.15;
    draw_shadow(cr, imp1.x, imp1.y, 34);
    draw_imp_figure(cr, 1, imp1);
    Pose imp2;
    face_direction(imp2, 1);
    imp2.x = 760;
    imp2.y = 590;
    imp2.scale = 2.2;
    imp2.arm_near = 2.4;
    imp2.arm_far = 1.0;
    draw_shadow(cr, imp2.x, imp2.y, 34);
    draw_imp_figure(cr, 2, imp2);

    draw_logo(cr, 400, 150, 112);
    draw_text_centred(cr, "Guardians of the Shrine Orbs", 400, 232, 24, true, rgb(255, 255, 250), rgb(60, 100, 50), 4);
    // Where the menu strip sits: a soft shadow under it, and the key hint below it.
    path_rounded_rect(cr, 57, 356, kStripWidth, kStripHeight, 10);
    set_colour(cr, rgb(30, 40, 20), 0.35);
    cairo_fill(cr);
    // x 166 = 53 + 226 / 2, which centres the hint under the strip.
    draw_text_centred(cr, "\u2190 \u2192 choose    Z / click: select", 166, 540, 14, true, rgb(255, 255, 250),
                      rgb(50, 80, 40), 3);
    save_picture(data, "gra\\title.png", canvas);
}

void write_ranking_background(DataSet& data) {
    Canvas canvas(kScreenWidth, kScreenHeight);
    cairo_t* cr = canvas.cr;
    draw_sky(cr, rgb(30, 40, 90), rgb(150, 110, 150));
    draw_stars(cr, 120, 300, 707);
    draw_hills(cr, 250, 16, 0.8, rgb(70, 70, 120));
    draw_tree_row(cr, 290, 28, rgb(50, 80, 80), 708);
    draw_text_centred(cr, "RANKING", 340, 88, 64, true, rgb(255, 230, 120), rgb(80, 40, 20), 7);
    draw_text_centred(cr, "The ten best guardians", 340, 146, 20, true, rgb(240, 236, 255), rgb(40, 30, 70), 3);
    draw_text_centred(cr, "X: back", 745, 24, 14, true, rgb(255, 255, 250), rgb(40, 30, 70), 3);
    draw_board(cr, 28, 268, 642, 326, 14);
    // The places run from right to left. Place 1 is at x 608, place 3 at 608 − 124 = 484, and
    // place 10 at 50. Each recess spans x − 3 to x + 35 and y 326 to 590, which holds the digit
    // band at y 330 to 585.
    for (int place = 1; place <= 10; ++place) {
        const double x = 608 - 62 * (place - 1);
        path_rounded_rect(cr, x - 3, 326, 38, 264, 5);  // recess behind the column
        set_colour(cr, rgb(40, 24, 12), 0.6);
        cairo_fill(cr);
        // Eight bytes easily hold "10" and its terminator.
        char label[8];
        std::snprintf(label, sizeof label, "%d", place);
        draw_text_centred(cr, label, x + 16, 300, 22, true, place == 1 ? rgb(255, 226, 90) : rgb(255, 246, 220),
                          rgb(60, 34, 16), 3);
    }
    // x 624 = 608 + 16, the centre of the first column, the same x as its label.
    path_star(cr, 624, 277, 8, 3.5, 0);  // a star over first place
    fill_and_stroke(cr, rgb(255, 220, 60), rgb(150, 90, 10), 1.2);
    draw_big_orb(cr, 736, 330, 24, orb_colour(2));
    Pose player;
    face_direction(player, 1);
    player.x = 736;
    player.y = 580;
    player.scale = 2.6;
    player.arm_near = player.arm_far = 2.8;
    player.eyes = Eyes::happy;
    player.mouth = Mouth::laugh;
    player.blush = true;
    draw_shadow(cr, player.x, player.y, 36);
    draw_player_figure(cr, player);
    save_picture(data, "gra\\Rank.jpg", canvas);
}

}  // namespace

// Each of the four writers makes its own canvas and file, so their order does not matter.
void write_title_pictures(DataSet& data) {
    write_title(data);
    write_menu_strip(data);
    write_highlights(data);
    write_ranking_background(data);
}
