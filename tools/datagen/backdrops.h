// Scenery shared by the full-screen pictures (800 x 600): sky, stars, rolling hills,
// rows of round trees, a wooden board and a leafy frame.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "canvas.h"

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

void draw_sky(cairo_t* cr, Rgb top, Rgb bottom);
void draw_stars(cairo_t* cr, int count, double max_y, uint32_t seed);
// A hill line across the screen: top edge around base_y, waving by amplitude.
void draw_hills(cairo_t* cr, double base_y, double amplitude, double phase, Rgb colour);
// A row of round tree tops across the screen, standing on base_y.
void draw_tree_row(cairo_t* cr, double base_y, double size, Rgb colour, uint32_t seed);
// A wooden panel with a darker rim.
void draw_board(cairo_t* cr, double x, double y, double w, double h, double radius);
// Vines with leaves along a rectangle's border (a decorative frame).
void draw_leaf_border(cairo_t* cr, double x, double y, double w, double h, uint32_t seed);
// One leaf, pointing along angle.
void draw_leaf(cairo_t* cr, double x, double y, double length, double angle, Rgb colour);
