// What every check of one linter run shares: the findings, the asset checks
// and the scripts loaded so far (each file is read once).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/lint/asset_check.h"
#include "tools/lint/findings.h"
#include "tools/lint/script_file.h"

// A jump whose label was not found, for the search of a label a typo hid.
struct MissingLabel {
    int script = 0;
    int32_t at = 0;  // the name's first byte
    std::string name;
};

struct LintContext {
    Findings findings;
    AssetChecker assets;
    std::vector<MissingLabel> missing_labels;

    // Scripts by path, in the order they were first loaded.
    std::vector<std::unique_ptr<ScriptFile>> scripts;
    std::map<std::string, int> script_index;

    // Loads a script once (with its file-level checks) and returns its index.
    int script(const std::string& path);

    // Where a finding about kept byte `index` of script `s` goes.
    void error_at(int s, int32_t index, const std::string& kind, const std::string& message);
    void warning_at(int s, int32_t index, const std::string& kind, const std::string& message);

    // Where kept byte `index` of script `s` stands, with a finding kind.
    FindingPlace place(int s, int32_t index, const std::string& kind) const;

    // Checks an asset named at kept byte `index` of script `s`; a problem is an error there.
    void check_asset(int s, int32_t index, AssetKind kind, const std::string& game_path);

    // After the walks: a label whose name is close to one that jumps ask for
    // and do not find is reported as the cause, the jumps folded under it.
    void fold_label_typos();
};
