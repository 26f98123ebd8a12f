// What the linter found: one record per finding, printed GCC-style
// ("PATH:LINE:COL: error: message") or as one JSON object per line.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

enum class Severity { warning, error };

struct Finding {
    std::string path;    // as the game names the file ("adv\scn\s00a.txt")
    int32_t line = 1;    // 1-based line of the byte in the file as stored
    int32_t column = 1;  // 1-based byte column in that line
    Severity severity = Severity::error;
    std::string kind;     // a short stable name of the finding kind ("unknown-command")
    std::string message;  // UTF-8

    auto key() const { return std::tie(path, line, column, kind, message); }
};

class Findings {
public:
    // Adds a finding unless the same one (place, kind and message) is there.
    void add(Finding finding);
    void error(const std::string& path, int32_t line, int32_t column, const std::string& kind,
               const std::string& message);
    void warning(const std::string& path, int32_t line, int32_t column, const std::string& kind,
                 const std::string& message);

    // Sorted by path, line, column.
    std::vector<Finding> sorted() const;
    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

private:
    std::vector<Finding> list_;
    std::set<std::tuple<std::string, int32_t, int32_t, std::string, std::string>> seen_;
    int errors_ = 0;
    int warnings_ = 0;
};

// "PATH:LINE:COL: error: message" (paths and messages as UTF-8).
std::string gcc_line(const Finding& finding);
// {"path":...,"line":...,"column":...,"severity":...,"kind":...,"message":...}
std::string json_line(const Finding& finding);

// Text of the game (Shift-JIS bytes) as UTF-8 for messages; bytes that form
// no character become U+FFFD.
std::string shown(const std::string& sjis);
