/*
 * Holds the state that one lint run shares, plus helpers that turn a script byte index into a
 * reported place. Scripts are loaded through script(), which caches them by path so each file is
 * read and text-checked once; later checks refer to a script by its index. Jumps to labels that do
 * not exist are gathered in missing_labels during the walks. fold_label_typos runs after the
 * walks, looks for a near-miss label for each missing name, and folds the missing-label errors
 * under a label-typo error.
 */
#include "tools/lint/lint_context.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "tools/lint/script_text_check.h"

int LintContext::script(const std::string& path) {
    const auto found = script_index.find(path);
    if (found != script_index.end()) return found->second;
    const int index = static_cast<int>(scripts.size());
    // Each ScriptFile sits behind its own unique_ptr, so references to earlier scripts stay valid
    // as the vector grows.
    scripts.push_back(std::make_unique<ScriptFile>(load_script(path)));
    // The index is recorded before the text check runs, so a lookup of the same path during that
    // check returns this index instead of loading the file again. A script that fails to open is
    // cached too, but it gets no text check.
    script_index[path] = index;
    if (scripts.back()->opened) check_script_text(*this, index);
    return index;
}

void LintContext::error_at(int s, int32_t index, const std::string& kind, const std::string& message) {
    int32_t line = 0;
    int32_t column = 0;
    const ScriptFile& script = *scripts[static_cast<size_t>(s)];
    script.locate(index, line, column);
    findings.error(script.path, line, column, kind, message);
}

void LintContext::warning_at(int s, int32_t index, const std::string& kind, const std::string& message) {
    int32_t line = 0;
    int32_t column = 0;
    const ScriptFile& script = *scripts[static_cast<size_t>(s)];
    script.locate(index, line, column);
    findings.warning(script.path, line, column, kind, message);
}

FindingPlace LintContext::place(int s, int32_t index, const std::string& kind) const {
    const ScriptFile& script = *scripts[static_cast<size_t>(s)];
    FindingPlace p;
    p.path = script.path;
    p.kind = kind;
    script.locate(index, p.line, p.column);
    return p;
}

namespace {

// Edits (insert, delete, replace, swap of neighbours) between two names, up to 3.
int edit_distance(const std::string& a, const std::string& b) {
    const size_t n = a.size(), m = b.size();
    // Lengths that differ by more than 3 need at least that many edits, so the table is skipped
    // and the capped value is returned.
    if (n > m + 3 || m > n + 3) return 3;
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
    for (size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // A swap of two neighbouring bytes costs one edit, so "strat" and "start" are at
            // distance 1, not 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return std::min(d[n][m], 3);
}

}  // namespace

void LintContext::fold_label_typos() {
    std::set<std::pair<int, std::string>> done;
    for (const MissingLabel& missing : missing_labels) {
        // Each pair of script and name is handled once, on its first entry; names shorter than 2
        // bytes are skipped.
        if (!done.insert({missing.script, missing.name}).second || missing.name.size() < 2) continue;
        const ScriptFile& script = *scripts[static_cast<size_t>(missing.script)];
        const std::vector<uint8_t>& t = script.text;
        // The labels written in the script ("@@*NAME;"), the closest first.
        int32_t best_at = -1;
        int best = 3;
        std::string best_name;
        for (size_t i = 0; i + 2 < t.size(); ++i) {
            if (t[i] != '@' || t[i + 1] != '@' || t[i + 2] != '*') continue;
            size_t end = i + 3;
            while (end < t.size() && t[end] != ';' && end - (i + 3) < 100) ++end;
            const std::string name(t.begin() + static_cast<long>(i + 3), t.begin() + static_cast<long>(end));
            if (name == missing.name) continue;
            const int distance = edit_distance(name, missing.name);
            // Names longer than 4 bytes allow 2 edits and shorter ones allow 1. The strict < keeps
            // the earliest label among equally close ones: for a missing "end1", a written "end2"
            // (distance 1) qualifies.
            if (distance < best && distance <= (missing.name.size() > 4 ? 2 : 1)) {
                best = distance;
                best_at = static_cast<int32_t>(i);
                best_name = name;
            }
        }
        if (best_at < 0) continue;
        int count = 0;
        for (const MissingLabel& other : missing_labels) {
            if (other.script == missing.script && other.name == missing.name) ++count;
        }
        // The error is placed at the label's "@@*". It counts every jump that asked for the
        // missing name, duplicates included.
        error_at(missing.script, best_at, "label-typo",
                 "label \"*" + shown(best_name) + "\" looks like a typo: " + std::to_string(count) +
                     (count == 1 ? " jump asks" : " jumps ask") + " for \"" + shown(missing.name) +
                     "\", which is written nowhere");
        const FindingPlace cause = place(missing.script, best_at, "label-typo");
        for (const MissingLabel& other : missing_labels) {
            if (other.script == missing.script && other.name == missing.name) {
                // Each such jump's missing-label finding is folded under the typo, so sorted()
                // prints those findings as notes of it.
                findings.fold(place(other.script, other.at, "missing-label"), cause);
            }
        }
    }
}

void LintContext::check_asset(int s, int32_t index, AssetKind kind, const std::string& game_path) {
    const AssetStatus status = assets.check(kind, game_path);
    if (status == AssetStatus::ok) return;
    error_at(s, index, status == AssetStatus::missing ? "missing-file" : "undecodable-file",
             AssetChecker::describe(kind, game_path, status));
}
