// Shift-JIS to Unicode through iconv's code page 932 tables. Each character is
// converted on its own the first time it is seen and remembered, so a page of
// text costs table look-ups only.
#include "platform/text_encoding.h"

#include <glib.h>
#include <iconv.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace {

// Sits above every code point (at most 0x10FFFF) and is never returned by convert_bytes, so a slot
// holding it has not been converted yet.
constexpr char32_t not_yet_known = 0xFFFFFFFFu;

bool is_lead_byte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

bool is_trail_byte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Caches for decoding: singles is indexed by the byte, and pairs by lead << 8 | trail, for example
// 0x82 then 0xA0 gives slot 0x82A0. Failures are cached as the replacement character too, so a bad
// sequence goes through iconv only once.
struct Converter {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    std::vector<char32_t> singles = std::vector<char32_t>(256, not_yet_known);
    std::vector<char32_t> pairs = std::vector<char32_t>(65536, not_yet_known);

    // If none of the names opens, cd stays at -1 and every non-ASCII byte decodes to the
    // replacement character.
    Converter() {
        // The same code page under the names different iconv builds know it by.
        for (const char* name : {"CP932", "WINDOWS-31J", "SHIFT_JIS"}) {
            cd = iconv_open("UTF-32LE", name);
            if (cd != reinterpret_cast<iconv_t>(-1)) break;
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // Lives until the program ends.
};

// Built on first use as a function-local static and shared by every later decode.
Converter& converter() {
    static Converter c;
    return c;
}

// One character's bytes through iconv: the code point, or the replacement when
// the bytes are not exactly one character.
char32_t convert_bytes(Converter& c, const uint8_t* bytes, size_t count) {
    if (c.cd == reinterpret_cast<iconv_t>(-1)) return replacement_character;
    // Resets the conversion state so that nothing left over from an earlier character affects this
    // one.
    iconv(c.cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    char in[2] = {static_cast<char>(bytes[0]), count > 1 ? static_cast<char>(bytes[1]) : '\0'};
    unsigned char out[16] = {};
    char* in_ptr = in;
    size_t in_left = count;
    char* out_ptr = reinterpret_cast<char*>(out);
    size_t out_left = sizeof out;
    const size_t result = iconv(c.cd, &in_ptr, &in_left, &out_ptr, &out_left);
    // Exactly four output bytes means exactly one UTF-32 code unit. Input that is left unread, or
    // that yields no code point or more than one, counts as not one character.
    if (result == static_cast<size_t>(-1) || in_left != 0 || sizeof out - out_left != 4) {
        return replacement_character;
    }
    // Assembles the little-endian UTF-32 value: the output bytes 42 30 00 00 give 0x3042.
    const char32_t code = static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 |
                          static_cast<char32_t>(out[2]) << 16 | static_cast<char32_t>(out[3]) << 24;
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return replacement_character;
    return code;
}

char32_t single_byte(uint8_t b) {
    // ASCII skips iconv and the cache.
    if (b < 0x80) return b;
    Converter& c = converter();
    char32_t& slot = c.singles[b];
    if (slot == not_yet_known) slot = convert_bytes(c, &b, 1);
    return slot;
}

char32_t byte_pair(uint8_t lead, uint8_t trail) {
    Converter& c = converter();
    char32_t& slot = c.pairs[static_cast<size_t>(lead) << 8 | trail];
    if (slot == not_yet_known) {
        const uint8_t bytes[2] = {lead, trail};
        slot = convert_bytes(c, bytes, 2);
    }
    return slot;
}

}  // namespace

// out starts as one byte of the replacement character, so every early return consumes exactly one
// byte. Callers that advance by length therefore always move forward.
DecodedCharacter decode_sjis_character(std::string_view text, size_t pos) {
    DecodedCharacter out;
    if (pos >= text.size()) return out;
    const uint8_t b = static_cast<uint8_t>(text[pos]);
    if (!is_lead_byte(b)) {
        out.code = single_byte(b);
        return out;
    }
    if (pos + 1 >= text.size()) return out;  // a lead byte at the end
    const uint8_t trail = static_cast<uint8_t>(text[pos + 1]);
    if (!is_trail_byte(trail)) return out;  // the next byte starts a character of its own
    out.code = byte_pair(b, trail);
    out.length = 2;
    return out;
}

// Reports a length of 1 on failure, so the bad byte is consumed and decoding resumes at the next
// byte.
DecodedCharacter decode_utf8_character(std::string_view text, size_t pos) {
    DecodedCharacter out;
    if (pos >= text.size()) return out;
    const char* p = text.data() + pos;
    const auto available = static_cast<gssize>(text.size() - pos);
    const gunichar c = g_utf8_get_char_validated(p, available);
    // glib returns -1 for an invalid sequence and -2 for one cut short by the end of the text.
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return out;
    const auto length = static_cast<size_t>(g_utf8_skip[static_cast<uint8_t>(*p)]);
    // Keeps the reported length from reaching past the end of the view, even if it disagrees with
    // what was validated.
    if (length > text.size() - pos) return out;
    out.code = c;
    out.length = length;
    return out;
}

namespace {

// Code points to their code page 932 bytes, found through iconv once each and
// kept: "" when the code page lacks the character.
struct Cp932Encoder {
    // known caches each result, including the empty string for a code point with no mapping.
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    std::unordered_map<char32_t, std::string> known;

    Cp932Encoder() {
        for (const char* name : {"CP932", "WINDOWS-31J", "SHIFT_JIS"}) {
            cd = iconv_open(name, "UTF-32LE");
            if (cd != reinterpret_cast<iconv_t>(-1)) break;
        }
    }
    Cp932Encoder(const Cp932Encoder&) = delete;
    Cp932Encoder& operator=(const Cp932Encoder&) = delete;
};

// At most this many characters are remembered; past it the table starts afresh.
constexpr size_t encoder_limit = 65536;

std::string convert_to_cp932(Cp932Encoder& e, char32_t code) {
    if (e.cd == reinterpret_cast<iconv_t>(-1) || code > 0x10FFFF) return {};
    iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
    char in[4] = {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF),
                  static_cast<char>((code >> 16) & 0xFF), static_cast<char>((code >> 24) & 0xFF)};
    char out[8] = {};
    char* in_ptr = in;
    size_t in_left = sizeof in;
    char* out_ptr = out;
    size_t out_left = sizeof out;
    // Fails when iconv has no mapping for the code point or does not consume all four input bytes.
    if (iconv(e.cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) || in_left != 0) return {};
    const std::string bytes(out, sizeof out - out_left);
    // A code page 932 character is one or two bytes, so any other count is rejected.
    if (bytes.empty() || bytes.size() > 2) return {};
    // Only a character that reads back as itself counts as held.
    const DecodedCharacter back = decode_sjis_character(bytes, 0);
    // A round trip through the decoder must give the same code point and length. This keeps
    // encode_cp932_character consistent with decode_sjis_character.
    if (back.length != bytes.size() || back.code != code) return {};
    return bytes;
}

}  // namespace

std::string encode_cp932_character(char32_t code) {
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    static Cp932Encoder encoder;
    const auto it = encoder.known.find(code);
    if (it != encoder.known.end()) return it->second;
    // Once the cache is full it is cleared completely rather than trimmed, so later look-ups go
    // through iconv again.
    if (encoder.known.size() >= encoder_limit) encoder.known.clear();
    return encoder.known.emplace(code, convert_to_cp932(encoder, code)).first->second;
}

// Values outside Unicode are rejected before glib's width table is consulted.
bool is_wide_character(char32_t code) { return code <= 0x10FFFF && g_unichar_iswide(code); }

// Returns the number of bytes the character takes: 0 for null or empty input, otherwise the length
// the decoder reported (at least 1). The code point is written only when code is non-null.
int DecodeCharacter(TextEncoding encoding, const uint8_t* text, int available, char32_t* code) {
    if (!text || available <= 0) return 0;
    const std::string_view view(reinterpret_cast<const char*>(text), static_cast<size_t>(available));
    const DecodedCharacter c =
        encoding == TextEncoding::utf8 ? decode_utf8_character(view, 0) : decode_sjis_character(view, 0);
    if (code) *code = c.code;
    return static_cast<int>(c.length);
}

// Writes at most two bytes and returns how many it wrote. It returns 0 when the code page lacks
// the character, and with null bytes it only reports the length.
int EncodeCp932Character(char32_t code, uint8_t* bytes) {
    const std::string encoded = encode_cp932_character(code);
    if (bytes) {
        for (size_t i = 0; i < encoded.size(); ++i) bytes[i] = static_cast<uint8_t>(encoded[i]);
    }
    return static_cast<int>(encoded.size());
}

// A character's encoded length in code page 932 gives its cell count. For example, U+3042 encodes
// to two bytes and takes 2 cells, while a half-width katakana encodes to one byte and takes 1.
// Characters the code page lacks fall back to glib's width.
int CharacterCells(char32_t code) {
    const std::string encoded = encode_cp932_character(code);
    if (!encoded.empty()) return static_cast<int>(encoded.size());
    return is_wide_character(code) ? 2 : 1;
}

// Each step consumes at least one byte, so the loop always ends. Every byte that forms no
// character adds one U+FFFD.
std::u32string sjis_to_unicode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const DecodedCharacter c = decode_sjis_character(text, pos);
        out.push_back(c.code);
        pos += c.length;
    }
    return out;
}

// Encodes without range checks. For example, U+3042 becomes E3 81 82: 0xE0 | 3, then 0x80 | 0x01,
// then 0x80 | 0x02.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string sjis_to_utf8(std::string_view text) {
    std::string out;
    // The reserve is only a starting size; multi-byte characters can make the output longer.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const DecodedCharacter c = decode_sjis_character(text, pos);
        append_utf8(out, c.code);
        pos += c.length;
    }
    return out;
}

namespace {

// Writes every byte as a backslash, x and two uppercase hex digits, so 0x1B becomes \x1B.
void append_escaped_bytes(std::string& out, std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += "\\x";
        out += digits[b >> 4];
        out += digits[b & 15];
    }
}

// Covers C0 controls, DEL and the C1 range 0x80..0x9F.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string escaped_text(std::string_view sjis) {
    std::string out;
    out.reserve(sjis.size());
    for (size_t pos = 0; pos < sjis.size();) {
        const DecodedCharacter c = decode_sjis_character(sjis, pos);
        const std::string_view bytes = sjis.substr(pos, c.length);
        // The replacement character here means the bytes decoded to nothing. Their one or two
        // source bytes are written out in hex instead of being shown as U+FFFD.
        if (c.code == replacement_character || is_control(c.code)) {
            append_escaped_bytes(out, bytes);
        } else {
            append_utf8(out, c.code);
        }
        pos += c.length;
    }
    return out;
}

std::string escaped_utf8_text(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const DecodedCharacter c = decode_utf8_character(utf8, pos);
        const std::string_view bytes = utf8.substr(pos, c.length);
        // A literal EF BF BD sequence is a valid U+FFFD and passes through unchanged. Only a
        // failed decode, which also reports U+FFFD but takes one byte, is escaped.
        const bool real_replacement = c.code == replacement_character && bytes == "\xEF\xBF\xBD";
        if ((c.code == replacement_character && !real_replacement) || is_control(c.code)) {
            append_escaped_bytes(out, bytes);
        } else {
            out.append(bytes);
        }
        pos += c.length;
    }
    return out;
}
