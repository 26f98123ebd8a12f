/*
 * Helpers that append JSON text to a caller's string. Strings are quoted and escaped, and keys get
 * a leading comma decided from the last character already written.
 */
#include "json_text.h"

#include <cstdio>

void json_append_string(std::string& out, const std::string& s) {
    out += '"';
    for (const char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", c);
                    out += esc;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void json_key(std::string& out, const char* name) {
    // No comma is added at the very start or right after '{', so only the first field of an object
    // goes without one.
    if (!out.empty() && out.back() != '{') out += ',';
    json_append_string(out, name);
    out += ':';
}

void json_int_field(std::string& out, const char* name, long long value) {
    json_key(out, name);
    out += std::to_string(value);
}
