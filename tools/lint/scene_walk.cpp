#include "tools/lint/scene_walk.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "story/engine/choices.h"
#include "story/engine/command_handlers.h"
#include "story/engine/keyword_table.h"
#include "story/engine/script_readers.h"
#include "story/engine/script_state.h"
#include "story/engine/script_variables.h"
#include "story/view/text_window.h"
#include "tools/lint/command_names.h"
#include "tools/lint/lint_context.h"

namespace {

// More states than any real scene needs: a scene past this is reported and
// left half followed, so that no input can hold the linter.
constexpr int64_t max_states = 1000000;

constexpr int32_t variable_limit = script_variable_count - 1;

// Where the interpreter stands: a step about to begin (entry -1) or a round
// of the command loop about to test keyword `entry` of the table.
struct State {
    int32_t script = 0;
    int32_t pos = 0;
    int32_t cursor = 0;
    int32_t font = 16;
    int32_t open_if = 0;  // "if" blocks entered and not yet closed (0..2)
    int32_t entry = -1;
    StepKind kind = StepKind::instant;
    bool known = false;   // a keyword matched in this command round
    bool derailed = false;  // text went out of step; the next command brings it back
    bool page_cut = false;  // cut text on this page was reported already
    int32_t command_start = 0;
};

uint64_t state_key(const State& s) {
    const uint64_t font = s.font == 12 ? 0 : s.font == 28 ? 2 : 1;
    const uint64_t cursor = static_cast<uint64_t>(std::min(std::max(s.cursor, 0), 1023));
    uint64_t k = static_cast<uint64_t>(s.script) & 0xFFFF;
    k = (k << 16) | (static_cast<uint64_t>(s.pos) & 0xFFFF);
    k = (k << 10) | cursor;
    k = (k << 2) | font;
    k = (k << 2) | static_cast<uint64_t>(s.open_if & 3);
    k = (k << 7) | static_cast<uint64_t>((s.entry + 1) & 0x7F);
    k = (k << 2) | static_cast<uint64_t>(s.kind);
    k = (k << 1) | (s.known ? 1 : 0);
    k = (k << 1) | (s.derailed ? 1 : 0);
    k = (k << 1) | (s.page_cut ? 1 : 0);
    return k;
}

bool at_marker(int32_t pos) { return script_byte(pos) == '@' && script_byte(pos + 1) == '@'; }

bool blank_character(uint8_t b0, uint8_t b1) {
    return (b0 == ' ' && (b1 == ' ' || b1 == 0)) || (b0 == 0x81 && b1 == 0x40) || b0 == 0;
}

bool is_digit(uint8_t b) { return b >= '0' && b <= '9'; }

std::string quoted(int32_t from, int32_t to) {
    std::string bytes;
    for (int32_t i = from; i < to && i < script_capacity; ++i) bytes += static_cast<char>(script_byte(i));
    return "\"" + shown(bytes) + "\"";
}

// How many lines of a page at this size the window shows whole.
int32_t visible_lines(int32_t font) {
    int32_t lines = 0;
    while (lines < 10 && text_place_visible(lines * characters_per_line(font), font)) ++lines;
    return lines;
}

enum class Flow { go_on, stop, forked };

class Walker {
public:
    explicit Walker(LintContext& ctx) : ctx_(ctx) {}

    SceneWalk run(const std::string& path) {
        State start;
        start.script = ctx_.script(path);
        active_ = -1;
        push(start);
        while (!pending_.empty() && !result_.gave_up) {
            // One script's states at a time, so that it stays in the buffer.
            auto it = pending_.find(active_);
            if (it == pending_.end()) it = pending_.begin();
            const State s = it->second.back();
            it->second.pop_back();
            if (it->second.empty()) pending_.erase(it);
            follow(s);
        }
        return result_;
    }

private:
    LintContext& ctx_;
    std::unordered_set<uint64_t> seen_;
    std::map<int, std::vector<State>> pending_;
    int active_ = -1;
    SceneWalk result_;

    const ScriptFile& file(int s) const { return *ctx_.scripts[static_cast<size_t>(s)]; }
    const char* keyword(const KeywordEntry& e) const { return e.keyword; }

    void push(const State& s) { pending_[s.script].push_back(s); }

    void activate(int s) {
        if (active_ == s) return;
        activate_script(file(s));
        active_ = s;
    }

    int load(const std::string& path) {
        const bool known = ctx_.script_index.count(path) != 0;
        const int s = ctx_.script(path);
        if (!known) active_ = -1;  // loading it went through the game's buffer
        return s;
    }

    // Findings are kept once however often a path passes their place.
    void error(const State& s, int32_t at, const std::string& kind, const std::string& message) {
        ctx_.error_at(s.script, at, kind, message);
    }
    void warning(const State& s, int32_t at, const std::string& kind, const std::string& message) {
        ctx_.warning_at(s.script, at, kind, message);
    }

    // ---- argument readers: the game's, with what they silently accept reported ----

    static int32_t& pos() { return script_state.script_pos; }

    int32_t number(const State& s, const KeywordEntry& e, const std::string& what, const char* ends = ";") {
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
        return value;
    }

    // A name or token up to the next ";". False when it ran on past a command
    // or the script's end (already reported).
    bool token(const State& s, const KeywordEntry& e, const std::string& what, AssetName& out, int32_t& at) {
        at = pos();
        out = read_name();
        const int32_t end = pos() - 1;  // the ";"
        if (end >= script_state.script_length) {
            error(s, at, "bad-argument",
                  std::string("@@") + keyword(e) + ": no \";\" ends " + what + " before the script's end");
            return false;
        }
        for (int32_t i = at; i + 1 < end; ++i) {
            if (script_byte(i) == '@' && script_byte(i + 1) == '@') {
                error(s, at, "bad-argument",
                      std::string("@@") + keyword(e) + ": " + what + " runs on into the next command; a \";\" is missing");
                return false;
            }
        }
        return true;
    }

    bool name(const State& s, const KeywordEntry& e, const std::string& what, AssetName& out, int32_t& at) {
        if (!token(s, e, what, out, at)) return false;
        const int32_t length = pos() - 1 - at;
        if (length == 0) {
            error(s, at, "bad-argument", std::string("@@") + keyword(e) + ": " + what + " is missing");
            return false;
        }
        if (length > path_capacity - 5) {
            error(s, at, "bad-argument",
                  std::string("@@") + keyword(e) + ": " + what + " is longer than " +
                      std::to_string(path_capacity - 5) + " bytes; the game cuts its path");
            return false;
        }
        return true;
    }

    void asset(const State& s, const KeywordEntry& e, AssetKind kind, const std::string& what) {
        AssetName n{};
        int32_t at = 0;
        if (!name(s, e, what, n, at)) return;
        char path[path_capacity];
        make_asset_path(n.text, path);
        ctx_.check_asset(s.script, at, kind, path);
    }

    int32_t integer(const State& s, const KeywordEntry& e, const std::string& what) {
        AssetName t{};
        int32_t at = 0;
        if (!token(s, e, what, t, at)) return 0;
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
                  std::string("@@") + keyword(e) + ": " + what + " " + quoted(at, pos() - 1) +
                      " is not a whole number; the game reads " + std::to_string(integer_value(t.text)));
        }
        return integer_value(t.text);
    }

    float decimal(const State& s, const KeywordEntry& e, const std::string& what) {
        AssetName t{};
        int32_t at = 0;
        if (!token(s, e, what, t, at)) return 0;
        char* end = nullptr;
        const float value = std::strtof(t.text, &end);
        while (end && (*end == ' ' || *end == '\t')) ++end;
        if (end == t.text || !end || *end != 0 || !std::isfinite(value)) {
            error(s, at, "bad-argument",
                  std::string("@@") + keyword(e) + ": " + what + " " + quoted(at, pos() - 1) + " is not a number");
        }
        return std::isfinite(value) ? value : 0.0f;
    }

    void variable_index(const State& s, int32_t at, const KeywordEntry& e, int32_t index, bool data) {
        if (index >= 0 && index <= variable_limit) return;
        error(s, at, "bad-variable",
              std::string("@@") + keyword(e) + ": " + (data ? "data" : "flag") + " " +
                  std::to_string(static_cast<uint32_t>(index)) + " is outside 0..999; the game ignores it");
    }

    // ---- the commands ----

    // Jumps to the label whose name starts at pos(), as the game does; reports
    // a missing one and a name that only begins another label's name.
    void jump(const State& s, const KeywordEntry* e, bool reported) {
        const int32_t name_at = pos();
        int32_t length = 0;
        while (length < 100 && script_byte(name_at + length) != ';' && name_at + length < script_capacity) ++length;
        ScriptStep step;
        step.jumps_left = 1 << 30;
        goto_label(step);
        if (!reported) return;
        const std::string label = quoted(name_at, name_at + length);
        const std::string who = e ? std::string("@@") + keyword(*e) : std::string("the choice");
        if (pos() == name_at) {
            error(s, name_at, "missing-label", who + ": no label " + label + "; the game shows the name as text");
        } else if (script_byte(pos() - 1) != ';') {
            warning(s, name_at, "label-prefix",
                    who + ": " + label + " lands on a longer label that begins with the same name");
        }
    }

    Flow apply(State& s, const KeywordEntry& e, int k) {
        const CommandHandler h = e.run;
        if (h == &new_line) {
            const int32_t length = line_length(s.font);
            s.cursor += length - s.cursor % length;
            s.kind = StepKind::instant;
        } else if (h == &start_new_page) {
            s.font = e.param;
            s.cursor = 500;
            s.kind = StepKind::ends_step;
        } else if (h == &set_text_speed) {
            const int32_t at = pos();
            const int32_t speed = number(s, e, "the speed");
            if (static_cast<uint32_t>(speed) > 100) {
                warning(s, at, "bad-argument",
                        "@@ts: speed " + std::to_string(static_cast<uint32_t>(speed)) +
                            " shows one character every " + std::to_string(static_cast<uint32_t>(speed) + 1) +
                            " ticks; speeds run from 0 (fastest) to about 10");
            }
            s.kind = StepKind::instant;
        } else if (h == &timed_wait) {
            number(s, e, "the time in milliseconds");
            s.kind = StepKind::ends_step;
        } else if (h == &set_bar_mode) {
            s.kind = StepKind::instant;
        } else if (h == &pause_for_reader) {
            s.kind = StepKind::ends_step;
        } else if (h == &set_text_colour) {
            static const char* const parts[3] = {"red", "green", "blue"};
            for (const char* part : parts) {
                const int32_t at = pos();
                const int32_t value = number(s, e, part);
                if (static_cast<uint32_t>(value) > 255) {
                    error(s, at, "bad-argument",
                          std::string("@@fc: ") + part + " " + std::to_string(static_cast<uint32_t>(value)) +
                              " is outside 0..255; the game keeps only its low byte");
                }
            }
            s.kind = StepKind::instant;
        } else if (h == &load_next_script || h == &replace_script) {
            AssetName n{};
            int32_t at = 0;
            if (!name(s, e, "the script's file name", n, at)) {
                // The game would load "adv\" + whatever was read: nothing to follow.
                return Flow::stop;
            }
            char path[path_capacity];
            make_asset_path(n.text, path);
            const int next = load(path);
            if (!file(next).opened) {
                ctx_.error_at(s.script, at, "missing-file", "script \"" + shown(path) + "\" is missing");
                return Flow::stop;
            }
            State t = s;
            t.script = next;
            t.pos = 0;
            t.entry = k + 1;
            t.kind = h == &load_next_script ? StepKind::uses_turn : StepKind::instant;
            push(t);
            return Flow::forked;
        } else if (h == &end_scene) {
            result_.reaches_end = true;
            return Flow::stop;
        } else if (h == &go_to_label) {
            jump(s, &e, true);
            s.open_if = 0;  // a jump leaves any block it was made in
            s.kind = StepKind::instant;
        } else if (h == &show_choices) {
            return choices(s, e, k);
        } else if (h == &assign_variable) {
            assignment(s, e);
            s.kind = StepKind::instant;
        } else if (h == &test_condition) {
            return condition(s, e, k);
        } else if (h == &run_screen_effect) {
            s.kind = e.param <= 1 ? StepKind::uses_turn : StepKind::ends_step;
        } else if (h == &set_rain || h == &set_stars) {
            s.kind = StepKind::instant;
        } else if (h == &start_bg_anime) {
            flip_book(s, e, true);
            s.kind = StepKind::instant;
        } else if (h == &start_char_anime) {
            flip_book(s, e, false);
            s.kind = StepKind::instant;
        } else if (h == &set_slot_move) {
            integer(s, e, "x");
            integer(s, e, "y");
            const int32_t at = pos();
            const float speed = decimal(s, e, "the speed");
            if (!(speed > 0)) {
                error(s, at, "bad-argument", std::string("@@") + keyword(e) + ": the speed must be above 0, or the slot never arrives");
            }
            s.kind = StepKind::instant;
        } else if (h == &load_slot_next_picture) {
            asset(s, e, AssetKind::picture, "the picture's file name");
        } else if (h == &load_window_picture) {
            asset(s, e, AssetKind::picture, "the window picture's file name");
            s.kind = StepKind::instant;
        } else if (h == &load_foreground) {
            free_picture_index(s, e);
            number(s, e, "the second number");
            asset(s, e, AssetKind::picture, "the picture's file name");
            s.kind = StepKind::instant;
        } else if (h == &set_foreground) {
            place_free_picture(s, e);
            s.kind = StepKind::instant;
        } else if (h == &delete_foreground) {
            free_picture_index(s, e);
            s.kind = StepKind::instant;
        } else if (h == &load_background) {
            asset(s, e, AssetKind::picture, "the background's file name");
            s.kind = StepKind::uses_turn;
        } else if (h == &load_slot_picture) {
            asset(s, e, AssetKind::picture, "the picture's file name");
            integer(s, e, "x");
            integer(s, e, "y");
            s.kind = StepKind::uses_turn;
        } else if (h == &set_slot_alpha) {
            const uint8_t digit = script_byte(pos());
            if (digit < '0' || digit > '5') {
                error(s, pos(), "bad-argument",
                      std::string("@@") + keyword(e) + ": the mode must be a digit 0 to 5; the game shows the rest as text");
            } else {
                if (script_byte(pos() + 1) != ';') {
                    error(s, pos() + 1, "bad-argument",
                          std::string("@@") + keyword(e) + ": \";\" expected after the mode; the game takes the next byte as its end");
                }
                pos() += 2;
            }
            s.kind = StepKind::ends_step;
        } else if (h == &start_bgm) {
            asset(s, e, AssetKind::music, "the music's file name");
            s.kind = StepKind::uses_turn;
        } else if (h == &stop_bgm) {
            s.kind = StepKind::ends_step;
        } else if (h == &play_sound) {
            asset(s, e, AssetKind::sound, "the sound's file name");
            s.kind = StepKind::uses_turn;
        }
        return Flow::go_on;
    }

    void free_picture_index(const State& s, const KeywordEntry& e) {
        const int32_t at = pos();
        const int32_t index = number(s, e, "the free picture's index");
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(foreground_picture_count)) {
            error(s, at, "bad-argument",
                  std::string("@@") + keyword(e) + ": free picture " + std::to_string(static_cast<uint32_t>(index)) +
                      " is outside 0..9; the game ignores the command");
        }
    }

    // "fdr": the index, six values (each a number or "data" and an index),
    // the plain flag and the blend mode.
    void place_free_picture(const State& s, const KeywordEntry& e) {
        free_picture_index(s, e);
        static const char* const names[8] = {"x", "y", "the scale", "the angle", "the mirror flag",
                                             "the blend strength", "the plain flag", "the blend mode"};
        for (int i = 0; i < 8; ++i) {
            const int32_t at = pos();
            const bool data = i != 6 && (script_byte(at) == 'd' || script_byte(at) == 'D');
            int32_t value = 0;
            if (data) {
                pos() += 4;
                const int32_t index_at = pos();
                value = number(s, e, std::string(names[i]) + "'s data index");
                variable_index(s, index_at, e, value, true);
                continue;
            }
            value = number(s, e, names[i]);
            if (i == 5 && static_cast<uint32_t>(value) > 255) {
                error(s, at, "bad-argument",
                      "@@fdr: blend strength " + std::to_string(static_cast<uint32_t>(value)) + " is outside 0..255");
            }
            if (i == 7 && static_cast<uint32_t>(value) > 3) {
                error(s, at, "bad-argument",
                      "@@fdr: blend mode " + std::to_string(static_cast<uint32_t>(value)) +
                          " is none of 0 (opaque), 1 (alpha), 2 (additive), 3 (subtractive)");
            }
        }
    }

    // "bg_anime" (the name read from its separator byte on) and "char_anime_":
    // every frame file from 0 up to the first missing one must decode.
    void flip_book(const State& s, const KeywordEntry& e, bool background) {
        AssetName n{};
        int32_t at = 0;
        const bool named = name(s, e, "the frames' name", n, at);
        const int32_t interval_at = pos();
        const int32_t interval = integer(s, e, "the interval");
        if (interval <= 0) {
            error(s, interval_at, "bad-argument",
                  std::string("@@") + keyword(e) + ": the interval must be 1 tick or more");
        }
        bool png = true;
        if (background) {
            integer(s, e, "the number of passes");
            const int32_t format_at = pos();
            const int32_t format = integer(s, e, "the format");
            if (format != 0 && format != 1) {
                warning(s, format_at, "bad-argument",
                        "@@bg_anime: format " + std::to_string(format) + " means PNG frames; write 0 (PNG) or 1 (JPEG)");
            }
            png = format != 1;
        }
        if (!named) return;
        // The background's name token starts at the separator byte, which the game drops.
        const std::string frames = background ? std::string(n.length > 0 ? n.text + 1 : n.text) : std::string(n.text);
        const char* extension = png ? ".png" : ".jpg";
        for (int frame = 0; frame < 1000; ++frame) {
            char path[path_capacity * 2];
            std::snprintf(path, sizeof path, "adv\\%s%d%s", frames.c_str(), frame, extension);
            const AssetStatus status = ctx_.assets.check(AssetKind::picture, path);
            if (status == AssetStatus::missing) {
                if (frame == 0) {
                    ctx_.error_at(s.script, at, "missing-file",
                                  std::string("@@") + keyword(e) + ": its first frame, picture \"" + shown(path) +
                                      "\", is missing");
                }
                break;
            }
            if (status != AssetStatus::ok) {
                ctx_.error_at(s.script, at, "undecodable-file", AssetChecker::describe(AssetKind::picture, path, status));
            }
        }
    }

    void assignment(const State& s, const KeywordEntry& e) {
        const Assignment a = read_assignment();
        const std::string cmd = "@@ds: ";
        if (!is_digit(script_byte(a.target_at))) {
            error(s, a.target_at, "bad-argument", cmd + "the target must be flag N, data N or N");
        } else if (a.target_end != '=') {
            error(s, a.target_at, "bad-argument", cmd + "\"=\" expected after the target");
        } else {
            variable_index(s, a.target_at, e, a.target, a.target_data);
        }
        if (!is_digit(script_byte(a.value_at))) {
            error(s, a.value_at, "bad-argument", cmd + "the value must be a number or flag N or data N");
            return;
        }
        if (!a.source_variable) {
            if (a.value_end != ';') error(s, a.value_at, "bad-argument", cmd + "\";\" expected after the value");
            return;
        }
        variable_index(s, a.value_at, e, a.value, a.source_data);
        if (a.operation == ';') return;
        if (a.operation != '+' && a.operation != '-') {
            error(s, a.value_at, "bad-argument", cmd + "\"+\", \"-\" or \";\" expected after the source variable");
            return;
        }
        if (!is_digit(script_byte(a.operand_at))) {
            error(s, a.operand_at, "bad-argument", cmd + "a number must follow the \"+\" or \"-\"");
        } else if (a.value_end != ';') {
            error(s, a.operand_at, "bad-argument", cmd + "\";\" expected after the number");
        }
    }

    Flow condition(State& s, const KeywordEntry& e, int k) {
        const int32_t at = pos();
        const ConditionParts c = read_condition(at);
        const std::string cmd = "@@if: ";
        if (!c.brace_found) {
            error(s, at, "bad-condition", cmd + "no \"{\" within 100 bytes of the condition");
        } else {
            if (c.index_end == c.index_at || !is_digit(script_byte(c.index_end - 1))) {
                error(s, c.index_at, "bad-condition", cmd + "the condition must start with flag N, data N or N");
            } else {
                variable_index(s, c.index_at, e, c.index, c.data);
            }
            const bool two = (c.op0 == '=' || c.op0 == '!' || c.op0 == '<' || c.op0 == '>') && c.op1 == '=';
            const bool one = (c.op0 == '<' || c.op0 == '>') && c.op1 != '=';
            if (c.operator_at >= c.brace || (!two && !one)) {
                error(s, c.operator_at, "bad-condition", cmd + "a comparison (==, !=, <, >, <=, >=) is expected");
            } else if (one && c.op1 != ' ') {
                warning(s, c.operator_at + 1, "bad-condition",
                        cmd + "the byte after \"" + static_cast<char>(c.op0) +
                            "\" is skipped as a filler; write a space there");
            }
            if (c.value_end == c.value_at || !is_digit(script_byte(c.value_end - 1))) {
                error(s, c.value_at, "bad-condition", cmd + "a number is expected after the comparison");
            }
        }
        if (!c.close_found) {
            error(s, at, "unclosed-if", cmd + "the block never closes: no \"}\" within 1,000 bytes of the condition");
        } else if (!(script_byte(c.close - 2) == '@' && script_byte(c.close - 1) == '@')) {
            warning(s, c.close, "unclosed-if",
                    cmd + "the block ends at a \"}\" that is not written \"@@}\"; when the block runs it is shown as text");
        }
        if (s.open_if > 0) {
            warning(s, at, "nested-if",
                    cmd + "blocks do not nest: a failing outer @@if skips to the first \"}\", which is this one's");
        }
        State taken = s;
        taken.pos = c.brace + 1;
        taken.open_if = std::min(s.open_if + 1, 2);
        taken.entry = k + 1;
        taken.kind = StepKind::instant;
        push(taken);
        State skipped = s;
        skipped.pos = c.skip_to;
        skipped.entry = k + 1;
        skipped.kind = StepKind::instant;
        push(skipped);
        return Flow::forked;
    }

    Flow choices(State& s, const KeywordEntry& e, int k) {
        const int32_t at = pos();
        Choice list[max_choices];
        int32_t end = at;
        const int32_t count = parse_choices(at, list, &end);
        const std::string cmd = "@@mn: ";
        if (count == 0) {
            error(s, at, "bad-menu", cmd + "no choices: the reader can never leave the menu");
            return Flow::stop;
        }
        int32_t text_at = at;
        int32_t list_end = at;  // just past the last choice's ";"
        for (int32_t i = 0; i < count; ++i) {
            const int32_t comma = list[i].label_pos - 1;
            int32_t label_end = list[i].label_pos;
            while (label_end < script_capacity && script_byte(label_end) != ';') ++label_end;
            bool runs_on = false;
            for (int32_t j = text_at; j + 1 < label_end; ++j) {
                if (script_byte(j) == '@' && script_byte(j + 1) == '@') runs_on = true;
            }
            if (runs_on) {
                error(s, text_at, "bad-menu",
                      cmd + "the choice list runs on into the script; close it with one more \";\"");
                break;
            }
            if (comma - text_at > choice_text_limit) {
                error(s, text_at, "bad-menu",
                      cmd + "choice " + std::to_string(i + 1) + " is longer than " +
                          std::to_string(choice_text_limit / 2) + " characters; the game cuts it");
            }
            text_at = label_end + 2;
            list_end = label_end + 1;
        }
        if (script_byte(end) != ';') {
            error(s, list_end, "bad-menu",
                  cmd + (count == max_choices ? "more than 10 choices, or the list is not closed: only 10 are shown"
                                              : "the choice list must end with one more \";\""));
        }
        for (int32_t i = 0; i < count; ++i) {
            pos() = list[i].label_pos;
            jump(s, nullptr, true);
            State t = s;
            t.pos = pos();
            t.open_if = 0;
            t.entry = k + 1;
            t.kind = StepKind::ends_step;
            push(t);
        }
        (void)e;
        return Flow::forked;
    }

    // ---- text ----

    void reveal(State& s) {
        const uint8_t b0 = script_byte(s.pos);
        const uint8_t b1 = script_byte(s.pos + 1);
        // Text out of step stays so until the next command: only its start is reported.
        if (!is_lead_byte(b0) && b0 != 0 && !s.derailed) {
            if (is_lead_byte(b1) && s.pos + 2 < script_state.script_length) {
                error(s, s.pos, "odd-text",
                      "a single-byte character " + quoted(s.pos, s.pos + 1) +
                          " stands alone: text is shown two bytes at a time, so it takes the first byte of the next character");
                s.derailed = true;
            } else if (b1 == '@' && script_byte(s.pos + 2) == '@') {
                error(s, s.pos, "odd-text",
                      "a single-byte character " + quoted(s.pos, s.pos + 1) +
                          " stands alone before \"@@\": text is shown two bytes at a time, so the command is shown as text");
                s.derailed = true;
            }
        }
        const int32_t n = s.cursor / 2;
        const bool drawn = s.cursor >= 0 && s.cursor + 1 < text_cell_count && n < page_character_count &&
                           text_place_visible(n, s.font);
        if (!drawn && !s.page_cut && !blank_character(b0, b1) && s.pos < script_state.script_length) {
            const int32_t lines = visible_lines(s.font);
            error(s, s.pos, "text-cut",
                  "text is cut: it falls on line " + std::to_string(n / characters_per_line(s.font) + 1) +
                      " of a size-" + std::to_string(s.font) + " page, and the window shows " + std::to_string(lines) +
                      (lines == 1 ? " line" : " lines") + " of that size; start a new page with @@cp before it");
            s.page_cut = true;
        }
        s.pos += 2;
        s.cursor += 2;
        s.entry = -1;
    }

    // ---- the walk ----

    void follow(State s) {
        for (;;) {
            if (!seen_.insert(state_key(s)).second) return;
            if (static_cast<int64_t>(seen_.size()) > max_states) {
                result_.gave_up = true;
                return;
            }
            activate(s.script);
            if (s.entry < 0) {
                if (s.pos >= script_state.script_length) {
                    exhausted(s);
                    return;
                }
                if (s.cursor >= page_limit(s.font)) {
                    s.cursor = 0;  // the reader's click clears the page
                    s.page_cut = false;
                }
                s.kind = StepKind::instant;
                if (!at_marker(s.pos)) {
                    reveal(s);
                    continue;
                }
                s.command_start = s.pos;
                s.pos += 2;
                s.entry = 0;
                s.known = false;
                s.derailed = false;
            }
            const auto table = keyword_table();
            bool stopped = false;
            for (int k = s.entry; k < static_cast<int>(table.size()); ++k) {
                const KeywordEntry& e = table[static_cast<size_t>(k)];
                if (!keyword_at(e.keyword, s.pos)) continue;
                pos() = s.pos + e.skip;
                s.known = true;
                const Flow flow = apply(s, e, k);
                s.pos = pos();
                if (flow == Flow::stop || flow == Flow::forked) {
                    stopped = true;
                    break;
                }
            }
            if (stopped) return;
            markers(s);
            if (at_marker(s.pos) && s.kind != StepKind::ends_step) {
                s.command_start = s.pos;
                s.pos += 2;
                s.entry = 0;
                s.known = false;
                s.derailed = false;
                continue;
            }
            s.entry = -1;
            if (s.kind == StepKind::instant) reveal(s);
        }
    }

    void markers(State& s) {
        const bool star = script_byte(s.pos) == '*';
        if (star) {
            pos() = s.pos + 1;
            jump(s, nullptr, false);
            s.pos = pos();
            s.kind = StepKind::instant;
        }
        const bool brace = script_byte(s.pos) == '}';
        if (brace) {
            if (s.open_if == 0) {
                warning(s, s.pos, "stray-brace", "a \"}\" with no @@if block open; it does nothing");
            } else {
                --s.open_if;
            }
            s.pos += 1;
            s.kind = StepKind::instant;
        }
        if (!s.known && !star && !brace) unknown_command(s);
    }

    void unknown_command(const State& s) {
        std::string word;
        for (int32_t i = 0; i < 16 && is_keyword_byte(script_byte(s.pos + i)); ++i) {
            word += static_cast<char>(script_byte(s.pos + i));
        }
        if (word.empty()) {
            warning(s, s.command_start, "unknown-command",
                    "\"@@\" is followed by no command; the game shows what follows as text");
            return;
        }
        warning(s, s.command_start, "unknown-command",
                "\"@@" + word + "\" is no command; the game shows it as text (did you mean \"@@" +
                    closest_keyword(word) + "\"?)");
    }

    void exhausted(const State& s) {
        const ScriptFile& f = file(s.script);
        if (!f.opened) return;  // reported where it was named
        if (f.length() == 0) {
            ctx_.findings.error(f.path, 1, 1, "no-end", "the script is empty: the scene waits here until the reader presses Enter");
            return;
        }
        // At the start of the script's last character.
        int32_t last = 0;
        for (int32_t i = 0; i < f.length(); i += is_lead_byte(f.text[static_cast<size_t>(i)]) ? 2 : 1) last = i;
        ctx_.error_at(s.script, last, "no-end",
                      "the script ends here without @@end: the scene waits until the reader presses Enter");
    }
};

}  // namespace

SceneWalk walk_scene(LintContext& ctx, const std::string& script_path) {
    Walker walker(ctx);
    return walker.run(script_path);
}
