/*
 * Runs once for each loaded script over its kept bytes. check_encoding chooses UTF-8 or Shift-JIS
 * validation by the script's byte-order-mark flag and reports at most one bad character per line.
 * check_cut reports where the loader's length limit cut the script. check_labels warns about
 * labels written more than once. Kept-byte offsets become file lines and columns through
 * ScriptFile::locate, except for the cut, whose offset is already a source offset.
 */
#include "tools/lint/script_text_check.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"
#include "story/engine/script_state.h"
#include "tools/lint/lint_context.h"

namespace {

// True when the bytes are UTF-8 holding at least one character beyond ASCII.
bool looks_like_utf8(const std::vector<uint8_t>& text) {
    // Lead bytes are accepted as C2..DF (one continuation byte), E0..EF (two) or F0..F4 (three). A
    // file of ASCII only returns false, so plain ASCII is never taken for UTF-8.
    bool multibyte = false;
    for (size_t i = 0; i < text.size();) {
        const uint8_t b = text[i];
        size_t more = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0 && b >= 0xC2) {
            more = 1;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2;
        } else if ((b & 0xF8) == 0xF0 && b <= 0xF4) {
            more = 3;
        } else {
            return false;
        }
        // i + more is the index of the last continuation byte, so a sequence that the file's end
        // truncates rejects the whole file.
        if (i + more >= text.size()) return false;
        for (size_t k = 1; k <= more; ++k) {
            if ((text[i + k] & 0xC0) != 0x80) return false;
        }
        multibyte = true;
        i += more + 1;
    }
    return multibyte;
}

// A UTF-8 script (it begins with the byte-order mark): every byte sequence
// that is no UTF-8 character, once a line.
void check_utf8(LintContext& ctx, int s) {
    const ScriptFile& script = *ctx.scripts[static_cast<size_t>(s)];
    const std::string_view text(reinterpret_cast<const char*>(script.text.data()), script.text.size());
    std::set<int32_t> lines_reported;
    for (size_t i = 0; i < text.size();) {
        const DecodedCharacter c = decode_utf8_character(text, i);
        // When the loader cut the script, a decode failure within the last four bytes may be a
        // character the cut split, so it is left to check_cut.
        const bool split_by_cut = script.source.cut_offset >= 0 && i + 4 > text.size();
        // Only one-byte failures count: the decoder gives a bad byte length 1, and decoding
        // resumes at the very next byte.
        if (c.code == replacement_character && c.length == 1 && !split_by_cut) {
            int32_t line = 0;
            int32_t column = 0;
            script.locate(static_cast<int32_t>(i), line, column);
            // insert fails once a line already has a finding, so a line full of bad bytes yields
            // one error, at its first bad byte.
            if (lines_reported.insert(line).second) {
                char bytes[8];
                std::snprintf(bytes, sizeof bytes, "0x%02X", static_cast<uint8_t>(text[i]));
                ctx.findings.error(script.path, line, column, "not-utf-8",
                                   std::string("byte ") + bytes +
                                       " is no UTF-8 character (the file begins with UTF-8's byte-order mark)");
            }
        }
        i += c.length;
    }
}

void check_encoding(LintContext& ctx, int s) {
    const ScriptFile& script = *ctx.scripts[static_cast<size_t>(s)];
    if (script.source.utf8) {
        check_utf8(ctx, s);
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(script.text.data()), script.text.size());
    // A file without the mark that still decodes as UTF-8 with at least one non-ASCII character
    // gets a single error. The Shift-JIS pass is skipped, because every multibyte character would
    // fail it.
    if (looks_like_utf8(script.text)) {
        // Points the finding at the first non-ASCII byte, the first place the two readings of the
        // file differ.
        size_t first = 0;
        while (first < script.text.size() && script.text[first] < 0x80) ++first;
        ctx.error_at(s, static_cast<int32_t>(first), "utf-8",
                     "the file is UTF-8 without the byte-order mark, so the game reads it as Shift-JIS: save it as "
                     "UTF-8 with the byte-order mark (EF BB BF), or convert it with iconv -f UTF-8 -t CP932");
        return;
    }
    std::set<int32_t> lines_reported;
    for (size_t i = 0; i < text.size();) {
        const DecodedCharacter c = decode_sjis_character(text, i);
        // A character split by the loader's limit is reported as the cut itself.
        const bool split_by_cut = script.source.cut_offset >= 0 && i + c.length == text.size();
        if (c.code == replacement_character && !split_by_cut) {
            int32_t line = 0;
            int32_t column = 0;
            script.locate(static_cast<int32_t>(i), line, column);
            if (lines_reported.insert(line).second) {
                char bytes[16];
                const auto b0 = static_cast<uint8_t>(text[i]);
                // A two-byte failure shows both bytes, because the pair was taken as one
                // character.
                if (c.length == 2) {
                    std::snprintf(bytes, sizeof bytes, "0x%02X 0x%02X", b0, static_cast<uint8_t>(text[i + 1]));
                } else {
                    std::snprintf(bytes, sizeof bytes, "0x%02X", b0);
                }
                ctx.findings.error(script.path, line, column, "not-shift-jis",
                                   std::string(c.length == 2 ? "bytes " : "byte ") + bytes +
                                       (c.length == 2 ? " are" : " is") + " no Shift-JIS character");
            }
        }
        i += c.length;
    }
}

void check_cut(LintContext& ctx, int s) {
    const ScriptFile& script = *ctx.scripts[static_cast<size_t>(s)];
    // A negative cut_offset means the loader kept the whole script.
    if (script.source.cut_offset < 0) return;
    int32_t line = 0;
    int32_t column = 0;
    source_line_column(script.source, script.source.cut_offset, line, column);
    ctx.findings.error(script.path, line, column, "script-too-long",
                       "the script keeps more than " + std::to_string(script_max_length) +
                           " bytes (line ends and comments not counted): the game cuts it here");
}

void check_labels(LintContext& ctx, int s) {
    const ScriptFile& script = *ctx.scripts[static_cast<size_t>(s)];
    const std::vector<uint8_t>& t = script.text;
    std::map<std::string, int32_t> first;
    // Labels are "@@*" followed by a name up to ";", which is capped at 100 bytes. Each name maps
    // to its first offset. For example, "@@*a;...@@*a;" warns at the second one and names the
    // first one's line.
    for (size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i] != '@' || t[i + 1] != '@' || t[i + 2] != '*') continue;
        size_t end = i + 3;
        while (end < t.size() && t[end] != ';' && end - (i + 3) < 100) ++end;
        const std::string name(t.begin() + static_cast<long>(i + 3), t.begin() + static_cast<long>(end));
        const auto [it, fresh] = first.emplace(name, static_cast<int32_t>(i));
        if (fresh) continue;
        int32_t line = 0;
        int32_t column = 0;
        script.locate(it->second, line, column);
        ctx.warning_at(s, static_cast<int32_t>(i), "duplicate-label",
                       "label \"*" + shown(name) + "\" is also written at line " + std::to_string(line) +
                           ": every jump to it lands on the first");
    }
}

}  // namespace

void check_script_text(LintContext& ctx, int script) {
    check_encoding(ctx, script);
    check_cut(ctx, script);
    check_labels(ctx, script);
}
