// What the linter found: one record per finding, printed GCC-style
// ("PATH:LINE:COL: error: message") or as one JSON object per line.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

enum class Severity { warning, error };

// A finding that follows from another one, printed after it ("note:").
struct Note {
    std::string path;
    int32_t line = 1;
    int32_t column = 1;
    std::string message;
};

struct Finding {
    std::string path;    // as the game names the file ("adv\scn\s00a.txt")
    int32_t line = 1;    // 1-based line of the byte in the file as stored
    int32_t column = 1;  // 1-based byte column in that line
    Severity severity = Severity::error;
    std::string kind;         // a short stable name of the finding kind ("unknown-command")
    std::string message;      // UTF-8
    std::vector<Note> notes;  // findings folded under this one, in order

    auto key() const { return std::tie(path, line, column, kind, message); }
};

// Where a finding stands and what kind it is: enough to fold one under another.
struct FindingPlace {
    std::string path;
    int32_t line = 1;
    int32_t column = 1;
    std::string kind;
};

class Findings {
public:
    // Adds a finding unless the same one (place, kind and message) is there.
    void add(Finding finding);
    void error(const std::string& path, int32_t line, int32_t column, const std::string& kind,
               const std::string& message);
    void warning(const std::string& path, int32_t line, int32_t column, const std::string& kind,
                 const std::string& message);

    // The findings of kind `kind` at the place, if any, become notes of the
    // finding at `cause` (kind and place) when that one is there: they follow
    // from it. Applied by sorted().
    void fold(const FindingPlace& consequence, const FindingPlace& cause);

    // Sorted by path, line, column, with the folds applied.
    std::vector<Finding> sorted() const;
    const std::vector<Finding>& all() const { return list_; }
    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

private:
    std::vector<Finding> list_;
    std::vector<std::pair<FindingPlace, FindingPlace>> folds_;
    std::set<std::tuple<std::string, int32_t, int32_t, std::string, std::string>> seen_;
    int errors_ = 0;
    int warnings_ = 0;
};

// "PATH:LINE:COL: error: message" (paths and messages as UTF-8), then a line
// "PATH:LINE:COL: note: message" for each note.
std::string gcc_line(const Finding& finding);
// {"path":...,"line":...,"column":...,"severity":...,"kind":...,"message":...}
// with "notes": [{"path","line","column","message"}...] when it has notes.
std::string json_line(const Finding& finding);

// Text of the game (Shift-JIS bytes) as UTF-8 for messages, escaped (control
// bytes and bytes that form no character as \xNN: escaped_text).
std::string shown(const std::string& sjis);
// Text of a UTF-8 script for messages, escaped the same way (escaped_utf8_text).
std::string shown_utf8(const std::string& utf8);
