// The text operations: Shift-JIS text drawn with a font handle or the default
// font into the draw target, through the compositor (the draw brightness and
// the blend mode apply).
//
// A text's position is the top-left of its line box; characters follow one
// another by their advances, and a line feed starts a new line one font size
// lower. Edge colour: 0 means no edge, as every caller that wants plain text
// passes 0; any other colour draws a one-pixel outline of the characters in
// that colour behind the whole text (so a black edge cannot be asked for; a
// near-black such as MakeColour(0, 0, 1) can).
#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/compositor.h"
#include "platform/draw_list.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/text_draw.h"
#include "platform/text_encoding.h"
#include "platform/text_fonts.h"

namespace {

// The font of DrawText and DrawFormattedText.
const FontSpec default_font_spec{"", 16, 5, true};

std::shared_ptr<Font> font_of(int handle) {
    const std::vector<std::shared_ptr<Font>>& fonts = font_store().fonts;
    if (handle <= 0 || handle > static_cast<int>(fonts.size())) return nullptr;
    return fonts[static_cast<size_t>(handle) - 1];
}

// The most deleted fonts kept for reuse.
constexpr size_t closed_font_limit = 6;

bool same_spec(const FontSpec& a, const FontSpec& b) {
    return a.name == b.name && a.size == b.size && a.thickness == b.thickness && a.anti_aliased == b.anti_aliased;
}

std::shared_ptr<Font> default_font() {
    FontStore& store = font_store();
    if (!store.default_font_tried) {
        store.default_font_tried = true;
        store.default_font = open_font(default_font_spec);
    }
    return store.default_font;
}

Surface565* draw_target() {
    PlatformState& p = platform_state();
    return p.back_buffer.pixels.empty() ? nullptr : &p.back_buffer;
}

// Lays out the text and hands each character's glyph and top-left to place
// (the outline's glyph when outline is true). Pen positions far off the
// surface are left out.
template <typename Place>
void lay_out(Font& font, int x, int y, std::string_view text, bool utf8, bool outline, Place place) {
    const int64_t line_height = font_line_height(font);
    int64_t pen_x = x, line_y = y;
    constexpr int64_t far = INT_MAX / 2;
    for (size_t pos = 0; pos < text.size();) {
        const DecodedCharacter c = utf8 ? decode_utf8_character(text, pos) : decode_sjis_character(text, pos);
        pos += c.length;
        if (c.code == '\n') {
            pen_x = x;
            line_y += line_height;
            continue;
        }
        if (c.code < 0x20 || c.code == 0x7F) continue;  // other control characters take no room
        const Glyph& glyph = outline ? font_glyph_with_outline(font, c.code) : font_glyph(font, c.code);
        if (pen_x > -far && pen_x < far && line_y > -far && line_y < far) {
            place(glyph, static_cast<int>(pen_x) + glyph.left, static_cast<int>(line_y) + glyph.top);
        }
        pen_x += glyph.advance;
    }
}

// Draws every character's outline (outline true) or its coverage.
void draw_pass(Surface565& dst, Font& font, int x, int y, std::string_view text, bool utf8, Colour colour, bool outline,
               const DrawParams& params) {
    lay_out(font, x, y, text, utf8, outline, [&](const Glyph& glyph, int gx, int gy) {
        if (outline) {
            composite_mask(dst, glyph.outline, glyph.width + 2, glyph.height + 2, gx - 1, gy - 1, colour, params);
        } else {
            composite_mask(dst, glyph.coverage, glyph.width, glyph.height, gx, gy, colour, params);
        }
    });
}

int draw_with(std::shared_ptr<Font> font, int x, int y, const char* text, Colour colour, Colour edge_colour,
              bool utf8 = false) {
    if (!font || !text || !draw_target()) return -1;
    DrawOp op;
    op.kind = DrawOpKind::text;
    op.font = std::move(font);
    op.x1 = x;
    op.y1 = y;
    op.text = text;
    op.utf8 = utf8;
    op.colour = colour;
    op.edge_colour = edge_colour;
    op.params = platform_state().draw;
    submit_draw(std::move(op));
    return 0;
}

}  // namespace

FontStore& font_store() {
    static FontStore store;
    return store;
}

void draw_text_now(Surface565& dst, Font& font, int x, int y, std::string_view text, Colour colour, Colour edge_colour,
                   const DrawParams& params, bool utf8) {
    if ((edge_colour & 0xFFFFFFu) != 0) draw_pass(dst, font, x, y, text, utf8, edge_colour, true, params);
    draw_pass(dst, font, x, y, text, utf8, colour, false, params);
}

DrawBounds text_bounds(Font& font, int x, int y, std::string_view text, Colour edge_colour, bool utf8) {
    DrawBounds box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    auto add = [&](int64_t x0, int64_t y0, int64_t width, int64_t height) {
        if (width <= 0 || height <= 0) return;
        box.x0 = std::min(box.x0, x0);
        box.y0 = std::min(box.y0, y0);
        box.x1 = std::max(box.x1, x0 + width);
        box.y1 = std::max(box.y1, y0 + height);
    };
    const bool edge = (edge_colour & 0xFFFFFFu) != 0;
    lay_out(font, x, y, text, utf8, edge, [&](const Glyph& glyph, int gx, int gy) {
        if (edge) add(int64_t{gx} - 1, int64_t{gy} - 1, int64_t{glyph.width} + 2, int64_t{glyph.height} + 2);
        add(gx, gy, glyph.width, glyph.height);
    });
    if (box.x0 >= box.x1) return DrawBounds{};
    return box;
}

int DrawText(int x, int y, const char* text, Colour colour, Colour edge_colour) {
    return draw_with(default_font(), x, y, text, colour, edge_colour);
}

int DrawFormattedText(int x, int y, Colour colour, const char* format, ...) {
    if (!format) return -1;
    // The format is Shift-JIS; printf only looks for "%", which is never the
    // second byte of a Shift-JIS character.
    char small[512];
    va_list args;
    va_start(args, format);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (needed < 0) return -1;
    if (static_cast<size_t>(needed) < sizeof small) return DrawText(x, y, small, colour, 0);
    std::vector<char> large(static_cast<size_t>(std::min(needed, 1 << 20)) + 1);
    va_start(args, format);
    std::vsnprintf(large.data(), large.size(), format, args);
    va_end(args);
    return DrawText(x, y, large.data(), colour, 0);
}

// name: null or empty for the default face; size: line height in pixels (-1 or
// 0: 16); thickness 0..9 (-1: 5); type bit 1 (value 2): anti-aliased.
FontHandle CreateFontToHandle(const char* name, int size, int thickness, FontType type) {
    FontSpec spec;
    spec.name = name ? name : "";
    spec.size = size <= 0 ? default_font_spec.size : size;
    spec.thickness = thickness < 0 ? default_font_spec.thickness : thickness;
    spec.anti_aliased = (static_cast<int>(type) & static_cast<int>(FontType::anti_aliased)) != 0;
    FontStore& store = font_store();
    std::shared_ptr<Font> font;
    for (auto it = store.closed_fonts.rbegin(); it != store.closed_fonts.rend(); ++it) {
        if (same_spec(it->spec, spec)) {
            font = std::move(it->font);
            store.closed_fonts.erase(std::next(it).base());
            break;
        }
    }
    if (!font) font = open_font(spec);
    if (!font) return FontHandle::none;
    if (!store.free_handles.empty()) {
        const int handle = store.free_handles.back();
        store.free_handles.pop_back();
        store.fonts[static_cast<size_t>(handle) - 1] = std::move(font);
        store.font_specs[static_cast<size_t>(handle) - 1] = spec;
        return FontHandle{handle};
    }
    store.fonts.push_back(std::move(font));
    store.font_specs.push_back(spec);
    return FontHandle{static_cast<int32_t>(store.fonts.size())};
}

int DeleteFontHandle(FontHandle font) {
    const int handle = handle_number(font);
    if (!font_of(handle)) return -1;
    FontStore& store = font_store();
    if (store.closed_fonts.size() == closed_font_limit) store.closed_fonts.erase(store.closed_fonts.begin());
    const size_t index = static_cast<size_t>(handle) - 1;
    store.closed_fonts.push_back({store.font_specs[index], std::move(store.fonts[index])});
    store.free_handles.push_back(handle);
    return 0;
}

void delete_all_fonts() { font_store() = FontStore{}; }

int DrawTextWithFont(int x, int y, const char* text, Colour colour, FontHandle font, Colour edge_colour) {
    return draw_with(font_of(handle_number(font)), x, y, text, colour, edge_colour);
}

int DrawUtf8Text(int x, int y, const char* text, Colour colour, Colour edge_colour) {
    return draw_with(default_font(), x, y, text, colour, edge_colour, true);
}

int DrawUtf8TextWithFont(int x, int y, const char* text, Colour colour, FontHandle font, Colour edge_colour) {
    return draw_with(font_of(handle_number(font)), x, y, text, colour, edge_colour, true);
}
