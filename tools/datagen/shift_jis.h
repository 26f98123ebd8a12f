// Conversion of the story's text from UTF-8 (as written in the generator's sources)
// to Shift-JIS, code page 932, as the game reads it.
#pragma once

#include <string>

// Converts utf8 to code page 932 into out. On a character that code page 932 cannot
// hold (or a malformed UTF-8 sequence) returns false and names the offending spot in
// failure; out is then incomplete.
bool utf8_to_cp932(const std::string& utf8, std::string& out, std::string& failure);
