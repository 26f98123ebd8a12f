#include "tools/lint/findings.h"

#include <algorithm>
#include <cstdio>

#include "platform/text_encoding.h"

namespace {

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void append_json_string(std::string& out, const std::string& s) {
    out += '"';
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

}  // namespace

void Findings::add(Finding finding) {
    if (!seen_.insert(finding.key()).second) return;
    (finding.severity == Severity::error ? errors_ : warnings_) += 1;
    list_.push_back(std::move(finding));
}

void Findings::error(const std::string& path, int32_t line, int32_t column, const std::string& kind,
                     const std::string& message) {
    add(Finding{path, line, column, Severity::error, kind, message});
}

void Findings::warning(const std::string& path, int32_t line, int32_t column, const std::string& kind,
                       const std::string& message) {
    add(Finding{path, line, column, Severity::warning, kind, message});
}

std::vector<Finding> Findings::sorted() const {
    std::vector<Finding> out = list_;
    std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.path, a.line, a.column) < std::tie(b.path, b.line, b.column);
    });
    return out;
}

std::string gcc_line(const Finding& f) {
    return shown(f.path) + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
           (f.severity == Severity::error ? "error" : "warning") + ": " + f.message;
}

std::string json_line(const Finding& f) {
    std::string out = "{\"path\":";
    append_json_string(out, shown(f.path));
    out += ",\"line\":" + std::to_string(f.line);
    out += ",\"column\":" + std::to_string(f.column);
    out += ",\"severity\":";
    out += f.severity == Severity::error ? "\"error\"" : "\"warning\"";
    out += ",\"kind\":";
    append_json_string(out, f.kind);
    out += ",\"message\":";
    append_json_string(out, f.message);
    out += "}";
    return out;
}

std::string shown(const std::string& sjis) {
    std::string out;
    for (const char32_t c : sjis_to_unicode(sjis)) append_utf8(out, c);
    return out;
}
