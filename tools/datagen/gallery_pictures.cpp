// The gallery: three full-screen pages ("adv\bg\gly01.jpg" .. "gly03.jpg") that show
// their 18 entries as thumbnails where the mouse boxes are, with the three page buttons
// and the back button; the lit buttons ("adv\bar\mov.png", "adv.png", "pic.png",
// "back.png", 50 x 100) and the frame around the entry under the mouse
// ("adv\bar\gly_sl.png", 120 x 90). These are loaded at start-up, under the green key.
//
// Entry boxes (top-left, 120 x 90): entries 1..4 at x 450, y 130 + 100 k; entries 5..9
// at x 320 and entries 10..14 at x 190, y 60 + 100 k; entries 15..18 at x 60, y 60 + 100 k.
#include <cstdio>
#include <string>

#include "backdrops.h"
#include "figures.h"
#include "story_pictures.h"

namespace {

// Each gallery entry's thumbnail. casts picks how many figures are drawn: 0 reads only scenery, 1
// adds cast1 with mood1, and 2 adds cast2 with mood2 as well. Fields that are not read are filled
// with Q and N.
struct Thumb {
    Scenery scenery;
    int casts;  // 0, 1 or 2
    Cast cast1;
    Mood mood1;
    Cast cast2;
    Mood mood2;
};

// Short names for the table below.
constexpr Cast Q = Cast::quill, T = Cast::tokiwa, M = Cast::mame, H = Cast::hyoro, B = Cast::boss;
// One-letter moods for the table, with J for happy, L for laugh and X for sad.
constexpr Mood N = Mood::normal, J = Mood::happy, S = Mood::surprised, W = Mood::worried, D = Mood::determined,
               L = Mood::laugh, A = Mood::angry, X = Mood::sad;

// What each entry's thumbnail shows, entries 1..54.
const Thumb kThumbs[54] = {
    // page 1: animated pieces
    {Scenery::shrine_day, 1, Q, J, Q, N},
    {Scenery::forest, 0, Q, N, Q, N},
    {Scenery::shrine_day, 2, M, L, Q, J},
    {Scenery::pond, 0, Q, N, Q, N},
    {Scenery::sky, 0, Q, N, Q, N},
    {Scenery::meadow_night, 0, Q, N, Q, N},
    {Scenery::hollow, 1, M, L, Q, N},
    {Scenery::camp, 1, H, L, Q, N},
    {Scenery::shrine_day, 1, T, J, Q, N},
    {Scenery::orb_hall, 1, B, A, Q, N},
    {Scenery::meadow, 0, Q, N, Q, N},
    {Scenery::orb_hall, 0, Q, N, Q, N},
    {Scenery::cedar, 0, Q, N, Q, N},
    {Scenery::sky, 0, Q, N, Q, N},
    {Scenery::meadow, 2, M, N, H, N},
    {Scenery::memory, 0, Q, N, Q, N},
    {Scenery::festival, 0, Q, N, Q, N},
    {Scenery::meadow, 1, Q, J, Q, N},
    // page 2: story scenes 0..10 and 100, then the side stories
    {Scenery::shrine_day, 2, Q, N, T, N},
    {Scenery::forest, 2, Q, J, M, N},
    {Scenery::pond, 2, Q, W, H, X},
    {Scenery::shrine_night, 2, Q, S, B, N},
    {Scenery::hollow, 2, Q, N, T, N},
    {Scenery::pond_mist, 2, Q, J, M, S},
    {Scenery::cedar, 2, Q, N, M, L},
    {Scenery::meadow_night, 2, Q, J, H, N},
    {Scenery::camp, 2, Q, S, H, L},
    {Scenery::orb_hall, 2, Q, D, B, A},
    {Scenery::festival, 2, Q, L, B, L},
    {Scenery::orb_hall, 2, Q, W, M, L},
    {Scenery::shrine_day, 2, Q, J, T, J},
    {Scenery::hollow, 1, M, L, Q, N},
    {Scenery::pond, 2, Q, N, H, N},
    {Scenery::camp, 1, B, N, Q, N},
    {Scenery::cedar, 2, Q, D, T, N},
    {Scenery::meadow, 2, Q, J, M, N},
    // page 3: the album
    {Scenery::shrine_day, 0, Q, N, Q, N},
    {Scenery::shrine_night, 0, Q, N, Q, N},
    {Scenery::forest, 0, Q, N, Q, N},
    {Scenery::pond, 0, Q, N, Q, N},
    {Scenery::pond_mist, 0, Q, N, Q, N},
    {Scenery::hollow, 0, Q, N, Q, N},
    {Scenery::cedar, 0, Q, N, Q, N},
    {Scenery::meadow, 0, Q, N, Q, N},
    {Scenery::meadow_night, 0, Q, N, Q, N},
    {Scenery::camp, 0, Q, N, Q, N},
    {Scenery::orb_hall, 0, Q, N, Q, N},
    {Scenery::festival, 0, Q, N, Q, N},
    {Scenery::memory, 0, Q, N, Q, N},
    {Scenery::sky, 0, Q, N, Q, N},
    {Scenery::shrine_day, 2, Q, J, T, J},
    {Scenery::hollow, 2, M, N, H, N},
    {Scenery::orb_hall, 1, B, N, Q, N},
    {Scenery::festival, 2, Q, L, B, L},
};

// Top-left of entry e (0..17) of a page.
void entry_box(int e, double& x, double& y) {
    // Four columns of boxes, right to left. The first column starts 70 pixels lower than the
    // others. For example, e = 5 gives x 320 and y 60 + 100 * 1 = 160, and e = 14 gives x 60 and y
    // 60.
    if (e < 4) {
        x = 450;
        y = 130 + 100 * e;
    } else if (e < 9) {
        x = 320;
        y = 60 + 100 * (e - 4);
    } else if (e < 14) {
        x = 190;
        y = 60 + 100 * (e - 9);
    } else {
        x = 60;
        y = 60 + 100 * (e - 14);
    }
}

// Fills a brown 120 x 90 frame. The scene is then drawn in full-screen coordinates, shrunk into
// the 114 x 84 inner area, so scenery and cast positions are given as on the real screen. A
// two-digit number badge goes on top.
void draw_thumbnail(cairo_t* cr, double x, double y, const Thumb& thumb, int number) {
    path_rounded_rect(cr, x, y, 120, 90, 5);
    set_colour(cr, rgb(60, 40, 26));
    cairo_fill(cr);
    // The save and restore keep the clip and the shrinking transform off the badge drawn
    // afterwards.
    cairo_save(cr);
    cairo_rectangle(cr, x + 3, y + 3, 114, 84);
    cairo_clip(cr);
    cairo_translate(cr, x + 3, y + 3);
    cairo_scale(cr, 114.0 / kScreenWidth, 84.0 / kScreenHeight);
    draw_scenery(cr, thumb.scenery);
    if (thumb.casts == 1) {
        // A lone figure sits at screen x 400, slightly larger. The final flag is true only when
        // that figure is quill, while a pair passes true for the left figure and false for the
        // right.
        draw_cast(cr, thumb.cast1, thumb.mood1, 400, 560, 1.15, thumb.cast1 == Cast::quill);
    } else if (thumb.casts == 2) {
        draw_cast(cr, thumb.cast1, thumb.mood1, 230, 560, 1.0, true);
        draw_cast(cr, thumb.cast2, thumb.mood2, 570, 560, 1.0, false);
    }
    cairo_restore(cr);
    // number runs 1..54, so "%02d" writes two digits (for example "07") and fits easily in 8
    // bytes.
    char label[8];
    std::snprintf(label, sizeof label, "%02d", number);
    path_rounded_rect(cr, x + 4, y + 4, 26, 16, 4);
    set_colour(cr, rgb(40, 30, 20), 0.7);
    cairo_fill(cr);
    draw_text_centred(cr, label, x + 17, y + 12, 11, true, rgb(255, 240, 200), rgb(0, 0, 0), 0);
}

// A tall button, 50 x 100, its label's letters stacked.
void draw_button(cairo_t* cr, double x, double y, const char* label, Rgb accent, bool lit) {
    // Inset by one pixel so the stroke stays inside the 50 x 100 picture.
    path_rounded_rect(cr, x + 1, y + 1, 48, 98, 8);
    const Rgb panel = lit ? accent : rgb(248, 238, 214);
    fill_and_stroke(cr, panel, lit ? rgb(255, 226, 90) : darker(accent, 0.3), lit ? 3 : 2);
    // Labels longer than five letters use size 12 with step 13, and shorter ones use size 15 with
    // step 16. None of the labels in kButtons is longer than five letters.
    const int letters = static_cast<int>(std::char_traits<char>::length(label));
    const double step = letters > 5 ? 13 : 16;
    draw_text_stacked(cr, label, x + 25, y + 50, letters > 5 ? 12 : 15, step, true, lit ? rgb(255, 255, 255) : accent,
                      darker(accent, 0.5), lit ? 2.5 : 1.5);
}

struct Button {
    const char* label;
    const char* file;
    double x, y;
    Rgb accent;
};

// The first three buttons match pages 1..3 in order, because write_page lights button b when b ==
// page - 1. BACK is never lit on a page picture, only in its own picture.
const Button kButtons[4] = {
    {"MOVIE", "adv\\bar\\mov.png", 620, 10, rgb(70, 130, 210)},
    {"STORY", "adv\\bar\\adv.png", 570, 10, rgb(60, 160, 70)},
    {"ALBUM", "adv\\bar\\pic.png", 520, 10, rgb(214, 140, 30)},
    {"BACK", "adv\\bar\\back.png", 620, 490, rgb(200, 80, 70)},
};

// page must be 1..3, or kThumbs and kPageNames are read out of range. Entry numbers are e + 1 + 18
// * (page - 1). For example, page 2 with e = 0 gives 19, which is kThumbs[18], the first story
// scene.
void write_page(DataSet& data, int page) {
    Canvas canvas(kScreenWidth, kScreenHeight);
    cairo_t* cr = canvas.cr;
    draw_sky(cr, rgb(40, 70, 50), rgb(90, 130, 80));
    draw_leaf_border(cr, 14, 14, 772, 572, 9100 + page);
    draw_board(cr, 40, 40, 550, 530, 14);
    for (int e = 0; e < 18; ++e) {
        double x, y;
        entry_box(e, x, y);
        const int number = e + 1 + 18 * (page - 1);
        draw_thumbnail(cr, x, y, kThumbs[number - 1], number);
    }
    for (int b = 0; b < 4; ++b) {
        draw_button(cr, kButtons[b].x, kButtons[b].y, kButtons[b].label, kButtons[b].accent, b == page - 1);
    }
    draw_text_stacked(cr, "GALLERY", 700, 250, 22, 26, true, rgb(255, 236, 170), rgb(70, 50, 20), 3);
    static const char* const kPageNames[3] = {"MOVIE", "STORY", "ALBUM"};
    draw_text_centred(cr, kPageNames[page - 1], 645, 450, 16, true, rgb(255, 255, 255), rgb(60, 40, 20), 2.5);
    // The player stands in the lower right corner with the near arm at 2.5 radians, raised past
    // forward toward up.
    Pose quill;
    quill.x = 745;
    quill.y = 470;
    quill.scale = 1.2;
    quill.eyes = Eyes::happy;
    quill.arm_near = 2.5;
    draw_player_figure(cr, quill);
    // The page number fills the "%02d", so pages 1..3 are written as gly01.jpg .. gly03.jpg.
    save_picture(data, asset_name("adv\\bg\\gly%02d.jpg", page), canvas);
}

}  // namespace

// Writes the three pages, then one lit 50 x 100 picture per button drawn at the origin, then the
// selection frame.
void write_gallery_pictures(DataSet& data) {
    for (int page = 1; page <= 3; ++page) write_page(data, page);
    for (const Button& b : kButtons) {
        Canvas canvas(50, 100);
        draw_button(canvas.cr, 0, 0, b.label, b.accent, true);
        save_story_picture(data, b.file, canvas);
    }
    // The frame has only strokes, a thick yellow outer line and a thinner translucent inner one.
    // Nothing fills its inside.
    Canvas frame(120, 90);
    path_rounded_rect(frame.cr, 2, 2, 116, 86, 6);
    set_colour(frame.cr, rgb(255, 220, 80));
    cairo_set_line_width(frame.cr, 4);
    cairo_stroke(frame.cr);
    path_rounded_rect(frame.cr, 5, 5, 110, 80, 4);
    set_colour(frame.cr, rgb(255, 255, 220), 0.8);
    cairo_set_line_width(frame.cr, 1.5);
    cairo_stroke(frame.cr);
    draw_sparkle(frame.cr, 108, 12, 7, rgb(255, 255, 230));
    save_story_picture(data, "adv\\bar\\gly_sl.png", frame);
}
