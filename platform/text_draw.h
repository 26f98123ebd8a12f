// The platform's side of the text operations (the operations themselves are
// declared in platform.h).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/compositor.h"
#include "platform/platform.h"
#include "platform/text_fonts.h"

// A font whose handle was deleted, kept for reuse: a story scene deletes its
// three fonts and makes the same three again, and opening a face and
// rendering its glyphs anew each time is most of the work of a scene start.
struct ClosedFont {
    FontSpec spec;
    std::shared_ptr<Font> font;
};

// The fonts behind the font handles and the default font of DrawText.
struct FontStore {
    // Handles are 1-based indices; a deleted handle's place is reused. Shared
    // so that a recorded text draw keeps its font alive after DeleteFontHandle.
    std::vector<std::shared_ptr<Font>> fonts;
    std::vector<FontSpec> font_specs;  // what each handle's font was made from
    std::vector<int> free_handles;
    std::vector<ClosedFont> closed_fonts;  // newest last
    // The default font, opened on first use.
    std::shared_ptr<Font> default_font;
    bool default_font_tried = false;
};

FontStore& font_store();

// Deletes every font handle and the default font (the store back to its
// start); for the platform's end.
void delete_all_fonts();

// Draws a text (Shift-JIS, or UTF-8 with utf8) into the surface at once (the
// rasteriser of a recorded text draw).
void draw_text_now(Surface565& dst, Font& font, int x, int y, std::string_view text, Colour colour, Colour edge_colour,
                   const DrawParams& params, bool utf8 = false);
// The pixels draw_text_now can change (empty when none).
DrawBounds text_bounds(Font& font, int x, int y, std::string_view text, Colour edge_colour, bool utf8 = false);
