/*
 * Collects findings without duplicates and keeps the error and warning counts in step with what
 * was accepted. Folds are only recorded as they arrive; sorted() applies them to a copy, so the
 * stored list and the counts keep every finding even when some of them print as notes. gcc_line
 * and json_line each render one sorted finding together with its notes.
 */
#include "tools/lint/findings.h"

#include <algorithm>

#include "platform/text_encoding.h"
#include "tools/headless/json_text.h"

void Findings::add(Finding finding) {
    // A finding with the same path, line, column, kind and message as an earlier one is dropped
    // before it is counted, so errors() and warnings() count distinct findings.
    if (!seen_.insert(finding.key()).second) return;
    (finding.severity == Severity::error ? errors_ : warnings_) += 1;
    list_.push_back(std::move(finding));
}

void Findings::error(const std::string& path, int32_t line, int32_t column, const std::string& kind,
                     const std::string& message) {
    add(Finding{path, line, column, Severity::error, kind, message, {}});
}

void Findings::warning(const std::string& path, int32_t line, int32_t column, const std::string& kind,
                       const std::string& message) {
    add(Finding{path, line, column, Severity::warning, kind, message, {}});
}

void Findings::fold(const FindingPlace& consequence, const FindingPlace& cause) {
    folds_.emplace_back(consequence, cause);
}

namespace {

bool at(const Finding& f, const FindingPlace& p) {
    return f.path == p.path && f.line == p.line && f.column == p.column && f.kind == p.kind;
}

}  // namespace

std::vector<Finding> Findings::sorted() const {
    std::vector<Finding> out = list_;
    for (const auto& fold : folds_) {
        const FindingPlace& consequence = fold.first;
        const FindingPlace& cause = fold.second;
        // Only the first finding at the cause's place and kind receives the notes. If there is no
        // such finding, the fold does nothing and the consequences stay separate findings.
        auto c = std::find_if(out.begin(), out.end(), [&](const Finding& f) { return at(f, cause); });
        if (c == out.end()) continue;
        Finding* owner = &*c;
        std::vector<Note> notes;
        for (const Finding& f : out) {
            // Every finding at the consequence's place and kind, apart from the owner, becomes a
            // note in list order. A note keeps path, line, column and message but drops severity
            // and kind.
            if (&f != owner && at(f, consequence)) notes.push_back(Note{f.path, f.line, f.column, f.message});
        }
        if (notes.empty()) continue;
        for (Note& n : notes) owner->notes.push_back(std::move(n));
        out.erase(
            std::remove_if(out.begin(), out.end(), [&](const Finding& f) { return &f != owner && at(f, consequence); }),
            out.end());
    }
    // stable_sort keeps findings at the same path, line and column in the order they were added;
    // severity and kind play no part in the order.
    std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.path, a.line, a.column) < std::tie(b.path, b.line, b.column);
    });
    return out;
}

std::string gcc_line(const Finding& f) {
    std::string out = shown(f.path) + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
                      (f.severity == Severity::error ? "error" : "warning") + ": " + escaped_utf8_text(f.message);
    for (const Note& n : f.notes) {
        out += "\n" + shown(n.path) + ":" + std::to_string(n.line) + ":" + std::to_string(n.column) +
               ": note: " + escaped_utf8_text(n.message);
    }
    return out;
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
    // The message is escaped the same way as in the GCC form before it is JSON-quoted, so both
    // output forms show the same text.
    json_append_string(out, escaped_utf8_text(f.message));
    if (!f.notes.empty()) {
        out += ",\"notes\":[";
        for (size_t i = 0; i < f.notes.size(); ++i) {
            const Note& n = f.notes[i];
            if (i) out += ",";
            out += "{\"path\":";
            json_append_string(out, shown(n.path));
            out += ",\"line\":" + std::to_string(n.line) + ",\"column\":" + std::to_string(n.column) + ",\"message\":";
            json_append_string(out, escaped_utf8_text(n.message));
            out += "}";
        }
        out += "]";
    }
    out += "}";
    return out;
}

std::string shown(const std::string& sjis) { return escaped_text(sjis); }

std::string shown_utf8(const std::string& utf8) { return escaped_utf8_text(utf8); }
