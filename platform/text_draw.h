// The platform's side of the text operations (the operations themselves are
// declared in platform.h).
#pragma once

#include <string_view>

#include "platform/compositor.h"
#include "platform/platform.h"

struct Font;

// Deletes every font handle and the default font; for the platform's end.
void delete_all_fonts();

// Draws a text into the surface at once (the rasteriser of a recorded text draw).
void draw_text_now(Surface565& dst, Font& font, int x, int y, std::string_view text, Colour colour, Colour edge_colour,
                   const DrawParams& params);
// The pixels draw_text_now can change (empty when none).
DrawBounds text_bounds(Font& font, int x, int y, std::string_view text, Colour edge_colour);
