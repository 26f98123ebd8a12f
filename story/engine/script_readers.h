// Readers of command arguments: each reads at script_pos and moves it.
#pragma once

#include <cstdint>

#include "story/engine/script_loader.h"

// Up to 100 decimal digits as an unsigned value (kept modulo 2^32), then
// exactly one more byte is skipped, whatever it is; its value goes to
// `terminator` when asked for. No digit gives 0.
int32_t read_number(uint8_t* terminator = nullptr);

// The bytes up to the next ";", which is skipped; the first 99 are kept. The
// reader runs on to the next ";" wherever it is (at most to the buffer's end).
// In a UTF-8 script the name is given as cp932_name gives it.
AssetName read_name();

// A token up to the next ";" (skipped), as a decimal integer: leading blanks
// and one sign allowed, stops at the first other byte, no digits give 0.
// Values beyond 32 bits are held at the nearest limit.
int32_t read_integer_token();

// A token's text converted by the same rule.
int32_t integer_value(const char* text);

// The same token as a decimal number with an optional fraction and exponent.
float read_decimal_token();

// True for the first byte of a double-byte Shift-JIS character.
inline bool is_lead_byte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Parses unsigned decimal digits at index i (after any blanks) modulo 2^32,
// stopping at the first other byte or at `end`; i moves past the digits.
int32_t parse_unsigned_digits(int32_t& i, int32_t end);
