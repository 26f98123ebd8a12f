#include "tools/lint/lint_context.h"

#include "tools/lint/script_text_check.h"

int LintContext::script(const std::string& path) {
    const auto found = script_index.find(path);
    if (found != script_index.end()) return found->second;
    const int index = static_cast<int>(scripts.size());
    scripts.push_back(std::make_unique<ScriptFile>(load_script(path)));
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

void LintContext::check_asset(int s, int32_t index, AssetKind kind, const std::string& game_path) {
    const AssetStatus status = assets.check(kind, game_path);
    if (status == AssetStatus::ok) return;
    error_at(s, index, status == AssetStatus::missing ? "missing-file" : "undecodable-file",
             AssetChecker::describe(kind, game_path, status));
}
