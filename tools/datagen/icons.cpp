/*
 * Draws one small cartoon icon, chosen by Icon, centred at (cx, cy). Every icon is designed on a
 * 24-unit grid around the origin and scaled to the requested size by one translate and scale. The
 * calls are wrapped in save and restore so the caller's transform, colour and line width survive.
 * Colours and the note come from the shared canvas and figure helpers, so the voice icon matches
 * the round imp's body colour.
 */
#include "icons.h"

#include <cmath>

#include "canvas.h"
#include "figures.h"

void draw_icon(cairo_t* cr, Icon icon, double cx, double cy, double size) {
    const Rgb ink = rgb(70, 42, 22);
    // For example, size 48 gives s = 2, so the house roof spans -22..22 pixels around cx.
    const double s = size / 24.0;  // icons are designed 24 pixels across
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // Clears any pending path so the first shape does not join onto leftovers from the caller.
    cairo_new_path(cr);
    switch (icon) {
        case Icon::house:
            cairo_move_to(cr, -11, 0);
            cairo_line_to(cr, 0, -10);
            cairo_line_to(cr, 11, 0);
            cairo_close_path(cr);
            fill_and_stroke(cr, rgb(220, 90, 70), ink, 1.6);
            cairo_rectangle(cr, -7, 0, 14, 10);
            fill_and_stroke(cr, rgb(255, 240, 210), ink, 1.6);
            cairo_rectangle(cr, -2, 4, 4, 6);
            set_colour(cr, ink);
            cairo_fill(cr);
            break;
        case Icon::play:
            cairo_move_to(cr, -7, -10);
            cairo_line_to(cr, 10, 0);
            cairo_line_to(cr, -7, 10);
            cairo_close_path(cr);
            fill_and_stroke(cr, rgb(90, 190, 90), ink, 1.6);
            break;
        case Icon::retry:
            // The arc leaves a gap at the upper right, where the arrowhead triangle near (11, -11)
            // is placed.
            cairo_arc(cr, 0, 0, 9, -0.3 * M_PI, 1.45 * M_PI);
            set_colour(cr, rgb(60, 150, 70));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            cairo_move_to(cr, 11, -11);
            cairo_line_to(cr, 7, -2);
            cairo_line_to(cr, 1, -9);
            cairo_close_path(cr);
            fill_and_stroke(cr, rgb(60, 150, 70), rgb(60, 150, 70), 1.5);
            break;
        // The horns are open polylines that fill_and_stroke still fills, since cairo closes
        // subpaths when filling. The eyes are small caret strokes, and the pink dashes to the
        // right read as giggle marks.
        case Icon::voice: {  // a little imp face with a giggle
            path_ellipse(cr, -2, 1, 9, 8.5);
            fill_and_stroke(cr, imp_body_colour(1), ink, 1.4);
            cairo_move_to(cr, -8, -5);
            cairo_line_to(cr, -6, -12);
            cairo_line_to(cr, -3, -7);
            cairo_move_to(cr, 4, -5);
            cairo_line_to(cr, 3, -12);
            cairo_line_to(cr, 0, -7);
            fill_and_stroke(cr, rgb(246, 226, 150), ink, 1.0);
            cairo_move_to(cr, -6, 0);
            cairo_line_to(cr, -4.5, -2);
            cairo_line_to(cr, -3, 0);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 1.5, -2);
            cairo_line_to(cr, 3, 0);
            cairo_move_to(cr, -5, 4);
            cairo_curve_to(cr, -3, 6.5, 0, 6.5, 2, 4);
            set_colour(cr, ink);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
            cairo_move_to(cr, 9, -6);
            cairo_line_to(cr, 12, -8);
            cairo_move_to(cr, 10, -1);
            cairo_line_to(cr, 13, -1);
            set_colour(cr, rgb(230, 90, 130));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            break;
        }
        // Two curves meet at the top to form the bell body, with a round clapper below at y 8 and
        // a short stem above.
        case Icon::bell:
            cairo_move_to(cr, -9, 6);
            cairo_curve_to(cr, -6, 3, -8, -9, 0, -9);
            cairo_curve_to(cr, 8, -9, 6, 3, 9, 6);
            cairo_close_path(cr);
            fill_and_stroke(cr, rgb(250, 200, 60), ink, 1.5);
            path_ellipse(cr, 0, 8, 2.5, 2.5);
            fill_and_stroke(cr, rgb(250, 200, 60), ink, 1.2);
            cairo_move_to(cr, 0, -9);
            cairo_line_to(cr, 0, -11);
            set_colour(cr, ink);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            break;
        case Icon::note:
            // The note is drawn in icon units, so the current scale sizes it along with everything
            // else.
            draw_note(cr, -3, 7, 16, rgb(80, 110, 210));
            break;
    }
    // Undoes the translate and scale so later drawing is unaffected.
    cairo_restore(cr);
}
