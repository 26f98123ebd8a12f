// Fonts through fontconfig and FreeType. See text_fonts.h for the size,
// baseline and thickness rules.
#include "platform/text_fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "platform/platform.h"
#include "platform/text_encoding.h"

struct Font {
    FontSpec spec;
    FT_Face face = nullptr;
    int size = 16;
    int baseline = 14;    // pixels from the line top
    FT_Pos embolden = 0;  // 26.6 pixels, 0 for the face's own weight
    bool anti_aliased = true;
    bool scalable = true;                        // outlines; else the face's own bitmaps
    std::unordered_map<char32_t, Glyph> glyphs;  // looked up only, never walked
    std::map<std::string, FontPtr> fallbacks;    // other faces at this font's size, by file and index
};

namespace {

// A page of kanji stays cached; a text that walks the whole code page starts
// the cache afresh now and then instead of growing without end.
constexpr size_t glyph_cache_limit = 4096;

FT_Library freetype() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

bool covers_japanese(FcPattern* font) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) return false;
    // hiragana, katakana and a kanji
    return FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0x30A2) && FcCharSetHasChar(chars, 0x6F22);
}

bool is_outline_font(FcPattern* font) {
    FcBool outline = FcFalse;
    return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}

bool take_location(FcPattern* font, FaceLocation& out) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file || !*file) return false;
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    out.found = true;
    out.file = reinterpret_cast<const char*>(file);
    out.index = index;
    return true;
}

// The named family (or sans-serif) for Japanese, in fontconfig's order of
// preference: the first scalable face that has Japanese characters; failing
// that, the first face fontconfig offers at all.
FaceLocation find_face(const std::string& name_sjis) {
    FaceLocation out;
    std::string family = sjis_to_utf8(name_sjis);
    if (family.empty()) family = "sans-serif";

    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return out;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    if (fonts) {
        for (int i = 0; i < fonts->nfont && !out.found; ++i) {
            FcPattern* font = fonts->fonts[i];
            if (is_outline_font(font) && covers_japanese(font)) take_location(font, out);
        }
        for (int i = 0; i < fonts->nfont && !out.found; ++i) take_location(fonts->fonts[i], out);
        FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
    return out;
}

// Fontconfig is held only for the look-up: the answer is kept by the caller,
// and everything fontconfig allocated is given back at once, so nothing of it
// is left at exit.
FaceLocation look_up_face(const std::string& name_sjis) {
    if (!FcInit()) return {};
    FaceLocation out = find_face(name_sjis);
    FcFini();
    return out;
}

// Copies FreeType's bitmap into a coverage mask: grey levels as they are, the
// bits of a monochrome bitmap as 0 or 255.
bool copy_bitmap(const FT_Bitmap& bitmap, Glyph& glyph) {
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    glyph.width = w;
    glyph.height = h;
    glyph.coverage.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    if (w == 0 || h == 0) return true;
    if (!bitmap.buffer) return false;
    const int pitch = bitmap.pitch;
    for (int row = 0; row < h; ++row) {
        // A negative pitch means the rows are stored bottom-up.
        const unsigned char* src = pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(row) * pitch
                                              : bitmap.buffer + static_cast<ptrdiff_t>(h - 1 - row) * -pitch;
        uint8_t* dst = glyph.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(w);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const int levels = std::max(2, static_cast<int>(bitmap.num_grays));
            for (int x = 0; x < w; ++x) dst[x] = static_cast<uint8_t>(std::min(255, src[x] * 255 / (levels - 1)));
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < w; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else {
            return false;
        }
    }
    return true;
}

// Renders glyph `index` of the face; false when FreeType fails on it.
bool render_glyph_index(Font& font, FT_UInt index, Glyph& glyph) {
    // Outlines always (a face's embedded bitmaps would ignore the font type and
    // the thickness), unless the face has nothing else.
    const FT_Int32 load = (font.scalable ? FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT) |
                          (font.anti_aliased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(font.face, index, load) != 0) return false;
    FT_GlyphSlot slot = font.face->glyph;
    if (font.embolden > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Embolden(&slot->outline, font.embolden);
    }
    if (FT_Render_Glyph(slot, font.anti_aliased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return false;
    if (!copy_bitmap(slot->bitmap, glyph)) return false;
    glyph.left = slot->bitmap_left;
    glyph.top = font.baseline - slot->bitmap_top;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    return true;
}

// Renders the glyph of a code point; false when the face has no such character
// or FreeType fails on it.
bool render_glyph(Font& font, char32_t code, Glyph& glyph) {
    const FT_UInt index = FT_Get_Char_Index(font.face, code);
    if (index == 0) return false;
    return render_glyph_index(font, index, glyph);
}

// The first face fontconfig offers for sans-serif that has the character,
// outlines first; not found when none has it.
FaceLocation look_up_fallback(char32_t code) {
    FaceLocation out;
    if (!FcInit()) return out;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    if (pattern && wanted) {
        FcCharSetAddChar(wanted, code);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        if (fonts) {
            for (int pass = 0; pass < 2 && !out.found; ++pass) {
                for (int i = 0; i < fonts->nfont && !out.found; ++i) {
                    FcPattern* font = fonts->fonts[i];
                    FcCharSet* chars = nullptr;
                    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) continue;
                    if (!FcCharSetHasChar(chars, code) || (pass == 0 && !is_outline_font(font))) continue;
                    take_location(font, out);
                }
            }
            FcFontSetDestroy(fonts);
        }
    }
    if (wanted) FcCharSetDestroy(wanted);
    if (pattern) FcPatternDestroy(pattern);
    FcFini();
    return out;
}

FontPtr open_face(const FaceLocation& where, const FontSpec& spec);

// Draws a character the font's face lacks from another face that has it, on
// the font's baseline. False when no face has it.
bool render_from_fallback(Font& font, char32_t code, Glyph& glyph) {
    std::map<char32_t, FaceLocation>& known = font_face_cache().fallback;
    auto it = known.find(code);
    if (it == known.end()) it = known.emplace(code, look_up_fallback(code)).first;
    const FaceLocation& where = it->second;
    if (!where.found) return false;
    const std::string key = where.file + "#" + std::to_string(where.index);
    auto other = font.fallbacks.find(key);
    if (other == font.fallbacks.end()) other = font.fallbacks.emplace(key, open_face(where, font.spec)).first;
    if (!other->second || !render_glyph(*other->second, code, glyph)) return false;
    glyph.top += font.baseline - other->second->baseline;
    return true;
}

Glyph make_glyph(Font& font, char32_t code) {
    Glyph glyph;
    if (render_glyph(font, code, glyph)) return glyph;
    if (code != replacement_character) {
        if (render_from_fallback(font, code, glyph)) return glyph;
        if (font_face_cache().missing_reported.insert(code).second) {
            LogMessage(LogCategory::video, "no installed font has the character U+%04X; it is drawn as a box",
                       static_cast<unsigned>(code));
        }
        if (render_glyph_index(font, 0, glyph)) return glyph;
    }
    for (char32_t c : {replacement_character, char32_t{0x25A1}, char32_t{'?'}}) {
        if (render_glyph(font, c, glyph)) return glyph;
    }
    // Nothing at all to show: an empty cell of half the size.
    glyph = Glyph{};
    glyph.advance = font.size / 2;
    return glyph;
}

void make_outline(Glyph& glyph) {
    glyph.outline_made = true;
    const int w = glyph.width + 2, h = glyph.height + 2;
    if (glyph.width == 0 || glyph.height == 0) {
        glyph.outline.clear();
        return;
    }
    glyph.outline.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // Each coverage value spreads to its eight neighbours and itself.
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            const uint8_t v = glyph.coverage[static_cast<size_t>(y) * glyph.width + x];
            if (v == 0) continue;
            for (int dy = 0; dy < 3; ++dy) {
                uint8_t* row = glyph.outline.data() + static_cast<size_t>(y + dy) * w + x;
                row[0] = std::max(row[0], v);
                row[1] = std::max(row[1], v);
                row[2] = std::max(row[2], v);
            }
        }
    }
}

Glyph& cached_glyph(Font& font, char32_t code) {
    auto it = font.glyphs.find(code);
    if (it != font.glyphs.end()) return it->second;
    if (font.glyphs.size() >= glyph_cache_limit) font.glyphs.clear();
    return font.glyphs.emplace(code, make_glyph(font, code)).first->second;
}

}  // namespace

void FontCloser::operator()(Font* font) const {
    if (!font) return;
    if (font->face) FT_Done_Face(font->face);
    delete font;
}

FontFaceCache& font_face_cache() {
    static FontFaceCache cache;
    return cache;
}

bool find_font_face(const std::string& name, std::string& file, int& index) {
    std::map<std::string, FaceLocation>& known = font_face_cache().known;
    auto it = known.find(name);
    if (it == known.end()) it = known.emplace(name, look_up_face(name)).first;
    if (!it->second.found) return false;
    file = it->second.file;
    index = it->second.index;
    return true;
}

FontPtr open_font(const FontSpec& spec) {
    if (spec.size < 1 || spec.size > 256) return nullptr;
    FaceLocation where;
    if (!find_font_face(spec.name, where.file, where.index)) return nullptr;
    where.found = true;
    return open_face(where, spec);
}

namespace {

FontPtr open_face(const FaceLocation& where, const FontSpec& spec) {
    if (spec.size < 1 || spec.size > 256) return nullptr;
    FT_Library library = freetype();
    if (!library) return nullptr;
    const std::string& file = where.file;
    const int index = where.index;

    FontPtr font(new Font);
    font->spec = spec;
    if (FT_New_Face(library, file.c_str(), index, &font->face) != 0) {
        font->face = nullptr;
        return nullptr;
    }
    FT_Face face = font->face;
    font->size = spec.size;
    font->anti_aliased = spec.anti_aliased;
    const int thickness = std::clamp(spec.thickness, 0, 9);
    if (thickness > 6) font->embolden = static_cast<FT_Pos>(spec.size) * 64 * (thickness - 6) / 48;

    font->scalable = FT_IS_SCALABLE(face);
    if (font->scalable) {
        // The ascender-to-descender height (in font units) is scaled to the line.
        const long em = face->units_per_EM > 0 ? face->units_per_EM : 1000;
        long ascender = face->ascender, descender = face->descender;  // descender is negative
        if (ascender <= 0 || ascender - descender <= 0) {
            ascender = em * 88 / 100;
            descender = ascender - em;
        }
        const long height = ascender - descender;
        const long ppem = std::max(1L, static_cast<long>(spec.size) * em / height);
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0) return nullptr;
        font->baseline = static_cast<int>((static_cast<long>(spec.size) * ascender * 2 + height) / (2 * height));
    } else {
        // A bitmap-only face: the strike nearest the size, baseline from its own metrics.
        if (face->num_fixed_sizes <= 0 || !face->available_sizes) return nullptr;
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (std::abs(face->available_sizes[i].height - spec.size) <
                std::abs(face->available_sizes[best].height - spec.size)) {
                best = i;
            }
        }
        if (FT_Select_Size(face, best) != 0) return nullptr;
        font->baseline = static_cast<int>(face->size->metrics.ascender >> 6);
    }
    return font;
}

}  // namespace

int font_line_height(const Font& font) { return font.size; }

const Glyph& font_glyph(Font& font, char32_t code) { return cached_glyph(font, code); }

const Glyph& font_glyph_with_outline(Font& font, char32_t code) {
    Glyph& glyph = cached_glyph(font, code);
    if (!glyph.outline_made) make_outline(glyph);
    return glyph;
}
