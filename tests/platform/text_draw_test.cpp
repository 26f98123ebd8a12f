#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/test_hooks.h"
#include "platform/text_draw.h"
#include "platform/text_fonts.h"

namespace {

// "漢字テスト", "座標" and "あい" in Shift-JIS.
const char* const kKanjiTest = "\x8a\xbf\x8e\x9a\x83\x65\x83\x58\x83\x67";
const char* const kZahyou = "\x8d\xc0\x95\x57";
const char* const kAi = "\x82\xa0\x82\xa2";

const Colour kWhite = 0xFFFFFF;

class TextDraw : public ::testing::Test {
protected:
    void SetUp() override {
        std::string file;
        int index = 0;
        if (!find_font_face("", file, index)) GTEST_SKIP() << "no font is installed";
        use_headless_platform(HeadlessConfig{});
        ASSERT_EQ(InitPlatform(), 0);
        SetDrawBrightness(255, 255, 255);
        SetBlendMode(BlendMode::none, 0);
        ClearScreen();
    }
    void TearDown() override {
        for (FontHandle handle : handles) DeleteFontHandle(handle);
        ShutdownPlatform();
    }

    FontHandle font(int size, int thickness, FontType type) {
        const FontHandle handle = CreateFontToHandle(nullptr, size, thickness, type);
        EXPECT_GT(handle_number(handle), 0);
        handles.push_back(handle);
        return handle;
    }

    // The screen with every recorded draw rasterised.
    static const Surface565& screen() {
        finish_drawing();
        return test_screen();
    }
    static uint16_t pixel(int x, int y) { return screen().pixels[static_cast<size_t>(y) * screen().width + x]; }

    // Lit pixels inside the rectangle [x0, x1) x [y0, y1).
    static int lit_in(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pixel(x, y) != 0;
        return n;
    }
    static int lit_total() { return lit_in(0, 0, screen().width, screen().height); }

    // What one draw puts on a black screen.
    template <typename Draw>
    static std::vector<uint16_t> drawn(Draw draw) {
        ClearScreen();
        draw();
        return screen().pixels;
    }

    std::vector<FontHandle> handles;
};

}  // namespace

TEST_F(TextDraw, JapaneseTextLandsInItsLineBox) {
    // Five full-width characters of the 16-pixel default font at (100, 50): each
    // 16 x 16 cell holds its character, and nothing lies outside the line.
    ASSERT_EQ(DrawText(100, 50, kKanjiTest, kWhite, 0), 0);
    for (int k = 0; k < 5; ++k) EXPECT_GE(lit_in(100 + 16 * k, 50, 116 + 16 * k, 66), 20) << "character " << k;
    EXPECT_EQ(lit_in(100, 50, 180, 66), lit_total());

    // The 18-pixel story font: one character in its 18 x 18 cell.
    ClearScreen();
    ASSERT_EQ(DrawTextWithFont(300, 200, "\x8e\x9a", kWhite, font(18, 5, FontType::anti_aliased), 0), 0);
    EXPECT_GE(lit_in(300, 200, 318, 218), 30);
    EXPECT_EQ(lit_in(300, 200, 318, 218), lit_total());

    // The face really has the characters: they are not the square shown for a
    // byte pair that is no character.
    const auto kanji = drawn([] { DrawText(0, 0, "\x8a\xbf", kWhite, 0); });
    const auto kana = drawn([] { DrawText(0, 0, "\x82\xa0", kWhite, 0); });
    const auto missing = drawn([] { DrawText(0, 0, "\x85\x40", kWhite, 0); });
    EXPECT_NE(kanji, missing);
    EXPECT_NE(kana, missing);
    EXPECT_NE(kanji, kana);
}

TEST_F(TextDraw, AntiAliasedAndMonochromeFontsDiffer) {
    const FontHandle smooth = font(18, 5, FontType::anti_aliased), mono = font(18, 5, FontType::plain);
    const auto a = drawn([&] { DrawTextWithFont(10, 10, kKanjiTest, kWhite, smooth, 0); });
    const auto m = drawn([&] { DrawTextWithFont(10, 10, kKanjiTest, kWhite, mono, 0); });
    EXPECT_NE(a, m);
    int mono_lit = 0, smooth_lit = 0, smooth_partial = 0;
    for (uint16_t v : m) {
        ASSERT_TRUE(v == 0 || v == 0xFFFF) << "monochrome text has two levels only, got " << v;
        mono_lit += v != 0;
    }
    for (uint16_t v : a) {
        smooth_lit += v != 0;
        smooth_partial += v != 0 && v != 0xFFFF;
    }
    EXPECT_GT(mono_lit, 100);
    EXPECT_GT(smooth_lit, 100);
    EXPECT_GT(smooth_partial, 20);
}

TEST_F(TextDraw, FormattedTextIsTheTextItFormats) {
    struct Case {
        std::vector<uint16_t> formatted, plain;
        const char* what;
    };
    const Case cases[] = {
        {drawn([] { DrawFormattedText(0, 20, kWhite, "%dms", 32); }), drawn([] { DrawText(0, 20, "32ms", kWhite, 0); }),
         "%d"},
        {drawn([] { DrawFormattedText(0, 0, kWhite, "%.1fFPS", 1000.0 / 33); }),
         drawn([] { DrawText(0, 0, "30.3FPS", kWhite, 0); }), "%.1f"},
        {drawn([] { DrawFormattedText(0, 40, kWhite, "\x8d\xc0\x95\x57%d:%d", 1234, -56); }), drawn([] {
             DrawText(0, 40,
                      "\x8d\xc0\x95\x57"
                      "1234:-56",
                      kWhite, 0);
         }),
         "Shift-JIS format"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.formatted, c.plain) << c.what;
        EXPECT_NE(c.plain, std::vector<uint16_t>(c.plain.size(), 0)) << c.what;
    }
    // Different numbers draw differently.
    EXPECT_NE(drawn([] { DrawFormattedText(0, 0, kWhite, "%d", 17); }),
              drawn([] { DrawFormattedText(0, 0, kWhite, "%d", 71); }));
}

TEST_F(TextDraw, EdgeColourOutlinesTheCharactersBehindThem) {
    // With a monochrome font every pixel is text, edge or untouched: the text
    // stays white, and exactly the untouched pixels next to it turn red.
    const FontHandle mono = font(18, 5, FontType::plain);
    const Colour red = 0xFF0000;
    const auto plain = drawn([&] { DrawTextWithFont(50, 50, kZahyou, kWhite, mono, 0); });
    const auto edged = drawn([&] { DrawTextWithFont(50, 50, kZahyou, kWhite, mono, red); });
    const int w = screen().width, h = screen().height;
    int edge_pixels = 0;
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            bool next_to_text = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) next_to_text |= plain[i + dy * w + dx] != 0;
            const uint16_t want = plain[i] != 0 ? 0xFFFF : next_to_text ? 0xF800 : 0;
            ASSERT_EQ(edged[i], want) << "at " << x << "," << y;
            edge_pixels += want == 0xF800;
        }
    }
    EXPECT_GT(edge_pixels, 50);

    // Edge colour 0 is no edge; the default font takes an edge too.
    EXPECT_EQ(drawn([&] { DrawTextWithFont(50, 50, kZahyou, kWhite, mono, 0); }), plain);
    const auto default_plain = drawn([] { DrawText(50, 50, kAi, kWhite, 0); });
    const auto default_edged = drawn([] { DrawText(50, 50, kAi, kWhite, 0x0000FF); });
    int blue = 0;
    for (uint16_t v : default_edged) blue += v == 0x001F;
    EXPECT_GT(blue, 20);
    EXPECT_NE(default_plain, default_edged);
}

TEST_F(TextDraw, GoesThroughTheDrawState) {
    // Brightness and blend mode apply to text as to pictures.
    SetDrawBrightness(255, 0, 0);
    DrawText(0, 0, kKanjiTest, kWhite, 0);
    int lit = 0;
    for (uint16_t v : screen().pixels) {
        ASSERT_EQ(v & 0x07FF, 0) << "only red may remain";
        lit += v != 0;
    }
    EXPECT_GT(lit, 100);
    SetDrawBrightness(255, 255, 255);
    ClearScreen();
    SetBlendMode(BlendMode::alpha, 0);  // fully transparent
    DrawText(0, 0, kKanjiTest, kWhite, 0xFF0000);
    EXPECT_EQ(lit_total(), 0);
}

TEST_F(TextDraw, BadHandlesAndBadTextDrawNothing) {
    const FontHandle deleted = font(16, 5, FontType::anti_aliased);
    ASSERT_EQ(DeleteFontHandle(deleted), 0);
    handles.clear();
    EXPECT_EQ(DeleteFontHandle(deleted), -1);
    for (int number : {0, -1, handle_number(deleted), 9999, INT_MIN, INT_MAX})
        EXPECT_EQ(DrawTextWithFont(10, 10, kAi, kWhite, FontHandle{number}, 0xFF0000), -1) << number;
    EXPECT_EQ(DrawText(10, 10, nullptr, kWhite, 0), -1);
    EXPECT_EQ(DrawTextWithFont(10, 10, nullptr, kWhite, font(16, 5, FontType::anti_aliased), 0), -1);
    EXPECT_EQ(DrawFormattedText(10, 10, kWhite, nullptr), -1);
    EXPECT_EQ(lit_total(), 0);
    EXPECT_EQ(CreateFontToHandle(nullptr, 100000, 5, FontType::anti_aliased), FontHandle::none);

    // A freed handle's number may come back for a new font, which then works.
    const FontHandle again = font(16, 5, FontType::anti_aliased);
    EXPECT_EQ(DrawTextWithFont(10, 10, kAi, kWhite, again, 0), 0);
    EXPECT_GT(lit_total(), 0);

    // The platform's end deletes every font; the default font comes back by itself.
    delete_all_fonts();
    ClearScreen();
    EXPECT_EQ(DrawTextWithFont(10, 10, kAi, kWhite, again, 0), -1);
    EXPECT_EQ(lit_total(), 0);
    EXPECT_EQ(DrawText(10, 10, kAi, kWhite, 0), 0);
    EXPECT_GT(lit_total(), 0);
}

TEST_F(TextDraw, AnyBytesAnywhereDrawWithoutHarm) {
    // Every byte value, lead bytes cut off by the end, at places on, across and
    // far off the edges of the screen.
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string reversed(all.rbegin(), all.rend());
    const std::string texts[] = {all, reversed, "\x82", "\x81\x20\xfc", "\xff\xfe\xfd\x80\xa0\x85\x40\x82\xa0\xe0"};
    struct Place {
        int x, y;
    };
    const Place places[] = {{0, 0}, {-8, -8}, {790, 592}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX - 3, 10}};
    const FontHandle big = font(40, 9, FontType::plain);
    for (const std::string& text : texts)
        for (const Place& p : places) {
            EXPECT_EQ(DrawText(p.x, p.y, text.c_str(), kWhite, 0x00FF00), 0);
            EXPECT_EQ(DrawTextWithFont(p.x, p.y, text.c_str(), kWhite, big, 0x00FF00), 0);
        }
    // Something was drawn where the screen was reached.
    EXPECT_GT(lit_in(0, 0, 100, 40), 0);
}
