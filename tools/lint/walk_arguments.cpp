// The walker's argument readers: the game's own readers, with what they
// silently accept (a missing number, a name that runs on, a coordinate that is
// not a number) reported at its place.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "story/engine/command_handlers.h"
#include "story/engine/script_readers.h"
#include "story/engine/script_variables.h"
#include "tools/lint/scene_walker.h"
#include "story/engine/story_state.h"

namespace {

bool is_digit(uint8_t b) { return b >= '0' && b <= '9'; }

constexpr int32_t variable_limit = script_variable_count - 1;

}  // namespace

// read_number consumes the digits and then one end byte, which it returns through end, so the
// digit count is the distance moved minus one. For example, "12;" moves pos() by 3 and gives 2
// digits, while a bare ";" gives 0. An end byte of 0 is tested on its own because strchr finds the
// terminator of ends when asked for 0.
int32_t Walker::number(const State& s, const KeywordEntry& e, const std::string& what, const char* ends) {
    const int32_t at = pos();
    uint8_t end = 0;
    const int32_t value = read_number(&end);
    const int32_t digits = pos() - at - 1;
    if (digits == 0) {
        error(s, at, "bad-argument", std::string("@@") + keyword(e) + ": " + what + " must be a number");
    } else if (end == 0 || !std::strchr(ends, end)) {
        error(s, at, "bad-argument",
              std::string("@@") + keyword(e) + ": \"" + ends[0] + "\" expected after " + what +
                  "; the game takes the next byte as its end");
    }
    // The value is returned even after an error, so the caller goes on with whatever the game
    // read.
    return value;
}

bool Walker::token(const State& s, const KeywordEntry& e, const std::string& what, AssetName& out, int32_t& at) {
    at = pos();
    out = read_name();
    // read_name stops after the ";", so end is the separator's position. An end at or past
    // script_length means no separator was found inside the script.
    const int32_t end = pos() - 1;  // the ";"
    if (end >= story_state.script_state.script_length) {
        error(s, at, "bad-argument",
              std::string("@@") + keyword(e) + ": no \";\" ends " + what + " before the script's end");
        return false;
    }
    // The bound i + 1 < end keeps both bytes of a "@@" pair inside the token. Any "@@" in the
    // token means the name swallowed the following command.
    for (int32_t i = at; i + 1 < end; ++i) {
        if (script_byte(i) == '@' && script_byte(i + 1) == '@') {
            error(s, at, "bad-argument",
                  std::string("@@") + keyword(e) + ": " + what + " runs on into the next command; a \";\" is missing");
            return false;
        }
    }
    return true;
}

bool Walker::name(const State& s, const KeywordEntry& e, const std::string& what, AssetName& out, int32_t& at) {
    if (!token(s, e, what, out, at)) return false;
    // length counts the bytes between the token's start and its ";", so an immediate ";" gives 0.
    const int32_t length = pos() - 1 - at;
    if (length == 0) {
        error(s, at, "bad-argument", std::string("@@") + keyword(e) + ": " + what + " is missing");
        return false;
    }
    // A name of exactly path_capacity - 5 bytes passes, and one byte more is reported.
    if (length > path_capacity - 5) {
        error(s, at, "bad-argument",
              std::string("@@") + keyword(e) + ": " + what + " is longer than " + std::to_string(path_capacity - 5) +
                  " bytes; the game cuts its path");
        return false;
    }
    return true;
}

void Walker::asset(const State& s, const KeywordEntry& e, AssetKind kind, const std::string& what) {
    AssetName n{};
    int32_t at = 0;
    if (!name(s, e, what, n, at)) return;
    char path[path_capacity];
    make_asset_path(n.text, path);
    // The path is built exactly as the game builds it. Only a path that stays inside the data
    // folder reaches the asset checker, which then tests whether the file exists and decodes.
    if (!DataPathStaysInside(path)) {
        error(s, at, "outside-data",
              std::string("@@") + keyword(e) + ": " + what + " \"" + shown(path) +
                  "\" leads outside the data folder; the game does not open it");
        return;
    }
    ctx_.check_asset(s.script, at, kind, path);
}

int32_t Walker::integer(const State& s, const KeywordEntry& e, const std::string& what) {
    AssetName t{};
    int32_t at = 0;
    if (!token(s, e, what, t, at)) return 0;
    // Strict re-parse of the token: blanks or tabs, an optional sign, at least one digit, then
    // only blanks or tabs up to the end. " -12 " passes; "12a" and "" fail. The message shows what
    // integer_value makes of the text.
    const char* p = t.text;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    while (is_digit(static_cast<uint8_t>(*p))) {
        ++p;
        digits = true;
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (!digits || *p != 0) {
        error(s, at, "bad-argument",
              std::string("@@") + keyword(e) + ": " + what + " " + quoted_script_text(at, pos() - 1) +
                  " is not a whole number; the game reads " + std::to_string(integer_value(t.text)));
    }
    return integer_value(t.text);
}

float Walker::decimal(const State& s, const KeywordEntry& e, const std::string& what) {
    AssetName t{};
    int32_t at = 0;
    if (!token(s, e, what, t, at)) return 0;
    char* end = nullptr;
    const float value = std::strtof(t.text, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // end == t.text means strtof read nothing. strtof also accepts "inf" and "nan", so non-finite
    // results are reported as well and come back as 0.
    if (end == t.text || !end || *end != 0 || !std::isfinite(value)) {
        error(s, at, "bad-argument",
              std::string("@@") + keyword(e) + ": " + what + " " + quoted_script_text(at, pos() - 1) +
                  " is not a number");
    }
    return std::isfinite(value) ? value : 0.0f;
}

void Walker::variable_index(const State& s, int32_t at, const KeywordEntry& e, int32_t index, bool data) {
    // Negative indices are printed through a uint32_t cast, so -1 shows as 4294967295 in the
    // message.
    if (index >= 0 && index <= variable_limit) return;
    error(s, at, "bad-variable",
          std::string("@@") + keyword(e) + ": " + (data ? "data" : "flag") + " " +
              std::to_string(static_cast<uint32_t>(index)) + " is outside 0..999; the game ignores it");
}

// Jumps to the label whose name starts at pos(), as the game does; reports
// a missing one and a name that only begins another label's name.
void Walker::jump(const State& s, const KeywordEntry* e, bool reported) {
    const int32_t name_at = pos();
    int32_t length = 0;
    while (length < 100 && script_byte(name_at + length) != ';' && name_at + length < script_capacity) ++length;
    ScriptStep step;
    step.jumps_left = 1 << 30;
    goto_label(step);
    // goto_label has already moved pos(), so a silent caller still follows the jump.
    if (!reported) return;
    const std::string label = quoted_script_text(name_at, name_at + length);
    const std::string who = e ? std::string("@@") + keyword(*e) : std::string("the choice");
    // An unmoved pos() means goto_label found no label. The raw name bytes are also kept in
    // missing_labels.
    if (pos() == name_at) {
        error(s, name_at, "missing-label", who + ": no label " + label + "; the game shows the name as text");
        std::string name;
        for (int32_t i = 0; i < length; ++i) name += static_cast<char>(script_byte(name_at + i));
        ctx_.missing_labels.push_back(MissingLabel{s.script, name_at, name});
        return;
    }
    // After a full match, pos() sits just past the label's ";". Any other byte there means the
    // label found is longer than the name asked for.
    if (script_byte(pos() - 1) != ';') {
        // The game compares only the name's bytes and goes on past one more.
        int32_t star = pos() - length - 2;
        std::string longer;
        for (int32_t i = star + 1; i < script_capacity && script_byte(i) != ';' && i < star + 101; ++i) {
            longer += static_cast<char>(script_byte(i));
        }
        error(s, name_at, "label-prefix",
              who + ": " + label + " lands in the longer label \"*" +
                  (story_state.script_state.utf8 ? shown_utf8(longer) : shown(longer)) +
                  "\", which comes first and begins with the same name; rename one of them");
    }
    // A jump back down its script: the closing jump of a loop.
    if (pos() <= name_at && (!result_.loops || name_at > result_.loop_at)) {
        result_.loops = true;
        result_.loop_at = name_at;
        result_.loop_path = file(s.script).path;
        file(s.script).locate(name_at, result_.loop_line, result_.loop_column);
        std::string name;
        for (int32_t i = 0; i < length; ++i) name += static_cast<char>(script_byte(name_at + i));
        result_.loop_label = story_state.script_state.utf8 ? shown_utf8(name) : shown(name);
    }
}
