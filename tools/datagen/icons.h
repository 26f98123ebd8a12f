// Small button icons shared by the option panel and the game-over screen.
#pragma once

#include <cairo.h>

enum class Icon { house, play, retry, voice, bell, note };

// Draws the icon centred on (cx, cy), about size pixels across.
void draw_icon(cairo_t* cr, Icon icon, double cx, double cy, double size);
