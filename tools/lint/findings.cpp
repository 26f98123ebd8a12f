#include "tools/lint/findings.h"

#include <algorithm>

#include "platform/text_encoding.h"
#include "tools/headless/json_text.h"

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
    json_append_string(out, shown(f.path));
    out += ",\"line\":" + std::to_string(f.line);
    out += ",\"column\":" + std::to_string(f.column);
    out += ",\"severity\":";
    out += f.severity == Severity::error ? "\"error\"" : "\"warning\"";
    out += ",\"kind\":";
    json_append_string(out, f.kind);
    out += ",\"message\":";
    json_append_string(out, f.message);
    out += "}";
    return out;
}

std::string shown(const std::string& sjis) { return sjis_to_utf8(sjis); }
