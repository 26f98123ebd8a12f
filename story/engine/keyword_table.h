// The command keywords in the order in which they are tested after "@@".
#pragma once

#include <cstdint>
#include <span>

#include "story/engine/interpreter.h"

using CommandHandler = void (*)(ScriptStep& step, int32_t param);

struct KeywordEntry {
    const char* keyword;
    int32_t skip;  // bytes consumed after "@@" before the arguments
    CommandHandler run;
    int32_t param;
};

std::span<const KeywordEntry> keyword_table();

// True when the script bytes at pos spell the keyword, in any letter case.
bool keyword_at(const char* keyword, int32_t pos);

// True for the bytes keywords are written with: ASCII letters, digits and "_".
inline bool is_keyword_byte(uint8_t b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_';
}
