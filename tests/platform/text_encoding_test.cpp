/*
 * Tests the Shift-JIS (code page 932) text support. Whole texts are converted to UTF-32, and any
 * byte or byte pair that forms no character comes out as U+FFFD. The single-character decoder is
 * checked on all 65536 byte pairs, and on each pair cut to its first byte, so the length it
 * reports never goes past the text. The UTF-8 decoder, the code page 932 encoder and the cell
 * width are checked together, one character per case.
 */
#include "platform/text_encoding.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <string_view>

namespace {

std::string hex(std::u32string_view s) {
    std::string out;
    char buf[16];
    for (char32_t c : s) {
        std::snprintf(buf, sizeof buf, " U+%04X", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

}  // namespace

TEST(TextEncoding, ConvertsCodePage932CharacterByCharacter) {
    struct Case {
        const char* what;
        std::string_view bytes;
        std::u32string expected;
    };
    // The malformed cases show that a lead byte that cannot pair takes only itself. In
    // "\x81\x20\x81\x7f" each \x81 becomes U+FFFD, and the space and \x7f that follow still decode
    // as themselves.
    const Case cases[] = {
        {"ASCII", "Az 9%", U"Az 9%"},
        {"backslash stays a backslash", "\x5c~", U"\\~"},
        {"hiragana", "\x82\xa0\x82\xf1", U"\u3042\u3093"},
        {"katakana", "\x83\x65\x83\x58\x83\x67", U"\u30c6\u30b9\u30c8"},
        {"kanji", "\x8a\xbf\x8e\x9a\x8d\xc0\x95\x57", U"\u6f22\u5b57\u5ea7\u6a19"},
        {"half-width katakana", "\xa1\xb1\xdf", U"\uff61\uff71\uff9f"},
        {"code page 932's own characters", "\x87\x40\x81\x5f\x81\x60", U"\u2460\uff3c\uff5e"},
        {"mixed widths",
         "A\x82\xa0\xb1"
         "1",
         U"A\u3042\uff711"},
        {"a lone lead byte at the end", "\x82\xa0\x82", U"\u3042\ufffd"},
        {"a lead byte before a byte that cannot follow it",
         "\x81\x20\x81\x7f"
         "B",
         U"\ufffd \ufffd\x7f"
         U"B"},
        {"a well-formed pair that is no character", "\x85\x40X", U"\ufffdX"},
        {"bytes that are no character at all", "\x80\xa0\xfd\xff", U"\ufffd\ufffd\ufffd\ufffd"},
        {"an embedded NUL is a character too", std::string_view("\x82\0A", 3), U"\ufffd" + std::u32string(1, 0) + U"A"},
        {"nothing", "", U""},
    };
    for (const Case& c : cases) {
        // The whole expected string is compared at once, so a wrong length or a wrong character
        // anywhere fails the case.
        const std::u32string got = sjis_to_unicode(c.bytes);
        EXPECT_EQ(got, c.expected) << c.what << ": got" << hex(got) << ", expected" << hex(c.expected);
    }
}

// Each of the 65536 pairs is decoded once whole and once cut to its first byte. That covers every
// lead byte both with a following byte and with nothing after it.
TEST(TextEncoding, NeverReadsPastTheEndOfTheText) {
    // Every byte pair, and every byte as the last one of a text cut short: the
    // character takes one or two bytes of what is there, never more.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const char bytes[2] = {static_cast<char>(a), static_cast<char>(b)};
            const DecodedCharacter whole = decode_sjis_character(std::string_view(bytes, 2), 0);
            ASSERT_TRUE(whole.length == 1 || whole.length == 2) << a << " " << b;
            // Whatever the bytes, the result must be a Unicode scalar value: at most U+10FFFF and
            // outside the surrogate range D800 to DFFF.
            ASSERT_TRUE(whole.code <= 0x10FFFF && (whole.code < 0xD800 || whole.code > 0xDFFF)) << a << " " << b;
            const DecodedCharacter cut = decode_sjis_character(std::string_view(bytes, 1), 0);
            ASSERT_EQ(cut.length, 1u) << a;
            // A pair that decoded as two bytes starts with a lead byte, so on its own that byte
            // has nothing to pair with and must give the replacement character.
            if (whole.length == 2) {
                ASSERT_EQ(cut.code, replacement_character) << a;
            } else {
                ASSERT_EQ(cut.code, whole.code) << a;  // the second byte played no part
            }
        }
    }
    // A position at or past the end is no character.
    EXPECT_EQ(decode_sjis_character("AB", 2).code, replacement_character);
    // Even at the end the decoder reports a length of 1, never 0, so a caller that steps forward
    // by the length always moves.
    EXPECT_EQ(decode_sjis_character("AB", 2).length, 1u);
}

// DecodeCharacter returns how many bytes it took and writes the code point through the pointer. In
// every malformed case below it takes one byte and gives U+FFFD.
TEST(TextEncoding, DecodesUtf8EncodesCodePage932AndGivesEachCharacterItsCells) {
    struct Case {
        const char* what;
        std::string utf8;
        int length;         // bytes DecodeCharacter takes
        char32_t code;      // what it gives
        std::string cp932;  // EncodeCp932Character's bytes (empty: none)
        int cells;          // CharacterCells
    };
    const Case cases[] = {
        {"a letter", "A", 1, 'A', "A", 1},
        {"a kana", "\xE3\x81\x82", 3, 0x3042, "\x82\xA0", 2},
        {"half-width katakana", "\xEF\xBD\xB1", 3, 0xFF71, "\xB1", 1},
        {"a full-width tilde", "\xEF\xBD\x9E", 3, 0xFF5E, "\x81\x60", 2},
        {"an accented letter", "\xC3\xA9", 2, 0xE9, "", 1},
        {"an emoji", "\xF0\x9F\x98\x80", 4, 0x1F600, "", 2},
        {"a wide ideograph outside code page 932", "\xE4\xB8\x82", 3, 0x4E02, "", 2},
        {"a stray continuation byte", "\x80", 1, 0xFFFD, "", 1},
        {"an overlong form", "\xC0\xAF", 1, 0xFFFD, "", 1},
        {"a surrogate", "\xED\xA0\x80", 1, 0xFFFD, "", 1},
        {"a cut sequence", "\xE3\x81", 1, 0xFFFD, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char32_t code = 0;
        EXPECT_EQ(DecodeCharacter(TextEncoding::utf8, reinterpret_cast<const uint8_t*>(c.utf8.data()),
                                  static_cast<int>(c.utf8.size()), &code),
                  c.length);
        EXPECT_EQ(code, c.code);
        // Replacement results have no encoding or cell count to check, so those cases stop after
        // decoding.
        if (c.code == 0xFFFD) continue;
        uint8_t bytes[2] = {};
        // Code page 932 characters take one or two bytes, so two bytes of room is enough. A count
        // of 0 means the character has no code page 932 form, which matches the empty expected
        // string.
        const int count = EncodeCp932Character(c.code, bytes);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count)), c.cp932);
        // In these cases kana, ideographs, the full-width tilde and the emoji take two cells,
        // while half-width katakana and the accented letter take one.
        EXPECT_EQ(CharacterCells(c.code), c.cells);
    }
    char32_t code = 0;
    // A text of length 0 gives a count of 0: there is no byte to take, not even for a replacement.
    EXPECT_EQ(DecodeCharacter(TextEncoding::utf8, reinterpret_cast<const uint8_t*>("x"), 0, &code), 0);
    // Passing shift_jis selects the Shift-JIS decoder; the two bytes are taken together as one
    // character.
    EXPECT_EQ(DecodeCharacter(TextEncoding::shift_jis, reinterpret_cast<const uint8_t*>("\x82\xA0"), 2, &code), 2);
    EXPECT_EQ(code, 0x3042u);
}
