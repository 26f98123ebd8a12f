// Shift-JIS (code page 932) text to Unicode code points, one character at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Shown in place of a byte sequence that is no character of code page 932.
inline constexpr char32_t replacement_character = 0xFFFD;

struct DecodedCharacter {
    char32_t code = replacement_character;
    size_t length = 1;  // bytes taken from the text, 1 or 2, never past its end
};

// Decodes the character that starts at text[pos] (pos < text.size()).
// ASCII and half-width katakana (0xA1..0xDF) are one byte; a lead byte
// (0x81..0x9F, 0xE0..0xFC) takes the next byte when that is a trail byte
// (0x40..0x7E, 0x80..0xFC). A lead byte at the end or before a byte that
// cannot follow it becomes one replacement character and only the lead byte
// is taken, so the next byte is read again as a character of its own. A
// well-formed pair that code page 932 leaves unassigned is one replacement
// character of two bytes.
DecodedCharacter decode_sjis_character(std::string_view text, size_t pos);

// The character that starts at text[pos] of UTF-8 text: a valid sequence
// is its length, anything else one byte of U+FFFD.
DecodedCharacter decode_utf8_character(std::string_view text, size_t pos);

// The bytes of a character in code page 932 (1 or 2), empty when the code page
// has no character that reads back as it.
std::string encode_cp932_character(char32_t code);

// True for an East Asian wide or full-width character.
bool is_wide_character(char32_t code);

// The whole text, character by character.
std::u32string sjis_to_unicode(std::string_view text);

// Appends the code point c as UTF-8 (1 to 4 bytes).
void append_utf8(std::string& out, char32_t c);

// The whole text as UTF-8; what is no character becomes U+FFFD.
std::string sjis_to_utf8(std::string_view text);

// Text from data made safe to print (a terminal, a log, a message): the
// output is valid UTF-8 without control characters. escaped_text reads
// Shift-JIS (names and scripts as stored): each character as UTF-8, each
// control byte (0x00..0x1F, 0x7F) and each byte that forms no character as
// "\xNN". escaped_utf8_text reads UTF-8: valid characters pass, control
// characters (C0, DEL, C1) and bytes that form no character become "\xNN"
// per byte.
std::string escaped_text(std::string_view sjis);
std::string escaped_utf8_text(std::string_view utf8);
