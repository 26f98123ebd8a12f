// Fonts: a face found through fontconfig, rendered by FreeType into 8-bit
// coverage masks, each glyph rendered once and kept in the font's cache.
//
// Size rule: a font's size is the height of its line (character cell) in
// pixels. The face is scaled so that its ascender-to-descender height fits
// that line (IPA Gothic, whose ascender and descender span exactly one em, is
// set at an em of `size` pixels: a size-16 font draws full-width characters in
// 16 x 16 cells, as a 16-dot Japanese bitmap font does). The baseline lies
// at the same fraction of the line as the face's ascender, rounded to a pixel.
//
// Thickness 0..9 (-1 = the default, 5): up to 6 the face's own weight; 7, 8, 9
// embolden the outlines by a third, two thirds and one whole pixel per 16
// pixels of size.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct FontSpec {
    std::string name;          // face name in Shift-JIS; empty: the default Japanese Gothic face
    int size = 16;             // line height in pixels, 1..256
    int thickness = 5;         // 0..9
    bool anti_aliased = true;  // else two levels only (0 and 255)
};

// One rendered character.
struct Glyph {
    // Coverage 0..255, row-major, width x height values, its top-left at
    // (pen x + left, line top + top).
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> coverage;
    int advance = 0;  // pixels the pen moves on
    // The one-pixel outline: every pixel within one pixel (eight neighbours) of
    // the coverage takes the largest coverage around it. (width + 2) x
    // (height + 2) values, its top-left at (left - 1, top - 1). Made on first use.
    bool outline_made = false;
    std::vector<uint8_t> outline;
};

struct Font;
struct FontCloser {
    void operator()(Font* font) const;
};
using FontPtr = std::unique_ptr<Font, FontCloser>;

// Null when no usable face is found or the requested size is out of range.
FontPtr open_font(const FontSpec& spec);

int font_line_height(const Font& font);

// The glyph of a code point. A character the face lacks is drawn from the
// first face fontconfig offers that has it, at the font's size and on its
// baseline; one that no installed face has is drawn as the face's
// missing-glyph box (and named once in the log). U+FFFD, what stands for bytes
// that form no character, is drawn from the face itself, else as a white
// square, else "?". The reference stays valid until the next call on the same
// font.
const Glyph& font_glyph(Font& font, char32_t code);
// The same, with its outline made.
const Glyph& font_glyph_with_outline(Font& font, char32_t code);

// Where fontconfig finds the face of a name (empty: the default); false when it
// finds none. The choice is remembered for the run.
bool find_font_face(const std::string& name, std::string& file, int& index);

// Where the face of a name was found (found false: nowhere).
struct FaceLocation {
    bool found = false;
    std::string file;
    int index = 0;
};

// The faces fontconfig found, by name in Shift-JIS, remembered for the run;
// the face that draws a character the game's faces lack, by character; the
// characters no face has that the log has named.
struct FontFaceCache {
    std::map<std::string, FaceLocation> known;
    std::map<char32_t, FaceLocation> fallback;
    std::set<char32_t> missing_reported;
};

FontFaceCache& font_face_cache();
