// The walker's commands: each reads its arguments as the game does, reports
// what is wrong with them, and moves the walk on as the interpreter would
// (the step's kind, the page, jumps, both ways of an "if", every choice).
#include <algorithm>
#include <cstdio>
#include <string>

#include "story/engine/choices.h"
#include "story/engine/command_handlers.h"
#include "story/engine/scene_records.h"
#include "story/engine/script_readers.h"
#include "story/engine/script_variables.h"
#include "story/engine/story_state.h"
#include "tools/lint/scene_walker.h"

namespace {

bool is_digit(uint8_t b) { return b >= '0' && b <= '9'; }

}  // namespace

// The handler pointer is compared with the game's own handlers. An unmatched handler leaves s
// untouched and the walk goes on. Each branch sets how the step ends: instant, ends_step or
// uses_turn.
Flow Walker::apply(State& s, const KeywordEntry& e, int k) {
    const CommandHandler h = e.run;
    if (h == &new_line) {
        const int32_t length = line_length(s.font);
        // The cursor moves to the next multiple of the line length. With a length of 20, 45
        // becomes 60, and 40 also becomes 60, a whole empty line.
        s.cursor += length - s.cursor % length;
        s.kind = StepKind::instant;
    } else if (h == &start_new_page) {
        s.font = e.param;
        s.cursor = 500;
        s.kind = StepKind::ends_step;
    } else if (h == &set_text_speed) {
        const int32_t at = pos();
        const int32_t speed = number(s, e, "the speed");
        // The cast turns a negative speed into a huge value, so only 0 to 100 pass without a
        // warning.
        if (static_cast<uint32_t>(speed) > 100) {
            warning(s, at, "bad-argument",
                    "@@ts: speed " + std::to_string(static_cast<uint32_t>(speed)) + " shows one character every " +
                        std::to_string(static_cast<uint32_t>(speed) + 1) +
                        " ticks; speeds run from 0 (fastest) to about 10");
        }
        s.kind = StepKind::instant;
    } else if (h == &timed_wait) {
        // The wait's value is not range-checked, only its form.
        number(s, e, "the time in milliseconds");
        s.kind = StepKind::ends_step;
    } else if (h == &set_bar_mode) {
        s.kind = StepKind::instant;
    } else if (h == &pause_for_reader) {
        s.kind = StepKind::ends_step;
    } else if (h == &set_text_colour) {
        // Red, green and blue are read in that order. Each uses the uint32_t cast, so negatives
        // also fall outside 0..255.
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
        // The end is recorded for the whole walk, and this path stops.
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
        // A param of 1 or less, negatives included, uses a turn; anything higher ends the step.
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
        // The test is written negated so that 0 is caught, which is also what decimal returns for
        // text it cannot read or a non-finite value.
        if (!(speed > 0)) {
            error(s, at, "bad-argument",
                  std::string("@@") + keyword(e) + ": the speed must be above 0, or the slot never arrives");
        }
        s.kind = StepKind::instant;
    } else if (h == &load_slot_next_picture) {
        asset(s, e, AssetKind::picture, "the picture's file name");
    } else if (h == &load_window_picture) {
        asset(s, e, AssetKind::picture, "the window picture's file name");
        s.kind = StepKind::instant;
    } else if (h == &load_foreground) {
        // The second number is read only so that the file name after it is found at the right
        // place.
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
        // The mode is one raw byte, not a number. pos() skips the digit and its end byte only when
        // the digit is valid; otherwise it stays put.
        const uint8_t digit = script_byte(pos());
        if (digit < '0' || digit > '5') {
            error(
                s, pos(), "bad-argument",
                std::string("@@") + keyword(e) + ": the mode must be a digit 0 to 5; the game shows the rest as text");
        } else {
            if (script_byte(pos() + 1) != ';') {
                error(s, pos() + 1, "bad-argument",
                      std::string("@@") + keyword(e) +
                          ": \";\" expected after the mode; the game takes the next byte as its end");
            }
            pos() += 2;
        }
        s.kind = StepKind::ends_step;
    } else if (h == &start_bgm) {
        // s.music is per path: set by every bgm_start, even a warned one, and cleared only by
        // bgm_stop.
        if (s.music) {
            warning(s, s.command_start, "music-over-music",
                    "@@bgm_start: music started earlier on this path still plays, so the game does not start this "
                    "one; stop the old one with @@bgm_stop first");
        }
        asset(s, e, AssetKind::music, "the music's file name");
        s.music = true;
        s.kind = StepKind::uses_turn;
    } else if (h == &stop_bgm) {
        s.music = false;
        s.kind = StepKind::ends_step;
    } else if (h == &play_sound) {
        asset(s, e, AssetKind::sound, "the sound's file name");
        s.kind = StepKind::uses_turn;
    }
    // Branches without a return of their own continue this path with the kind they set.
    return Flow::go_on;
}

void Walker::free_picture_index(const State& s, const KeywordEntry& e) {
    const int32_t at = pos();
    const int32_t index = number(s, e, "the free picture's index");
    // The unsigned compare rejects negative indices in the same test as ones that are too large.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(foreground_picture_count)) {
        error(s, at, "bad-argument",
              std::string("@@") + keyword(e) + ": free picture " + std::to_string(static_cast<uint32_t>(index)) +
                  " is outside 0..9; the game ignores the command");
    }
}

// "fdr": the index, six values (each a number or "data" and an index),
// the plain flag and the blend mode.
void Walker::place_free_picture(const State& s, const KeywordEntry& e) {
    free_picture_index(s, e);
    static const char* const names[8] = {"x",
                                         "y",
                                         "the scale",
                                         "the angle",
                                         "the mirror flag",
                                         "the blend strength",
                                         "the plain flag",
                                         "the blend mode"};
    for (int i = 0; i < 8; ++i) {
        const int32_t at = pos();
        // The plain flag (i == 6) never takes a data value. For the other values, a leading "d" or
        // "D" is taken as "data": four bytes are skipped unread and an index follows.
        const bool data = i != 6 && (script_byte(at) == 'd' || script_byte(at) == 'D');
        int32_t value = 0;
        if (data) {
            pos() += 4;
            const int32_t index_at = pos();
            value = number(s, e, std::string(names[i]) + "'s data index");
            variable_index(s, index_at, e, value, true);
            // A data value skips the range checks below, which apply only to written numbers.
            continue;
        }
        value = number(s, e, names[i]);
        // i == 5 is the blend strength and i == 7 the blend mode.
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
void Walker::flip_book(const State& s, const KeywordEntry& e, bool background) {
    AssetName n{};
    int32_t at = 0;
    // The interval and the background's extra numbers are read even when the name fails, so the
    // position stays where the game would leave it.
    const bool named = name(s, e, "the frames' name", n, at);
    const int32_t interval_at = pos();
    const int32_t interval = integer(s, e, "the interval");
    if (interval <= 0) {
        error(s, interval_at, "bad-argument", std::string("@@") + keyword(e) + ": the interval must be 1 tick or more");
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
        // Any format other than 1, including the warned ones, means PNG.
        png = format != 1;
    }
    if (!named) return;
    // The background's name token starts at the separator byte, which the game drops.
    const std::string frames = background ? std::string(n.length > 0 ? n.text + 1 : n.text) : std::string(n.text);
    const char* extension = png ? ".png" : ".jpg";
    // Frame paths run "adv\<name>0.png", "adv\<name>1.png", and so on, up to 999. The first
    // missing frame ends the sequence, and only a missing frame 0 is an error. Every frame before
    // that stop is checked for decoding.
    for (int frame = 0; frame < 1000; ++frame) {
        char path[path_capacity * 2];
        std::snprintf(path, sizeof path, "adv\\%s%d%s", frames.c_str(), frame, extension);
        const AssetStatus status = ctx_.assets.check(AssetKind::picture, path);
        if (status == AssetStatus::missing) {
            if (frame == 0) {
                ctx_.error_at(
                    s.script, at, "missing-file",
                    std::string("@@") + keyword(e) + ": its first frame, picture \"" + shown(path) + "\", is missing");
            }
            break;
        }
        if (status != AssetStatus::ok) {
            ctx_.error_at(s.script, at, "undecodable-file", AssetChecker::describe(AssetKind::picture, path, status));
        }
    }
}

void Walker::assignment(const State& s, const KeywordEntry& e) {
    // read_assignment parses the whole command first; the checks below follow its parts in order:
    // target, "=", value, then an optional "+" or "-" with a number.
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
    // A plain number must end at ";". Only a variable source may carry an operation.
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

Flow Walker::condition(State& s, const KeywordEntry& e, int k) {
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
        // Two-byte comparisons are "==", "!=", "<=" and ">=". A lone "<" or ">" takes the next
        // byte as filler, so "<5" loses its "5".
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
    // A "@@if" between this block's "{" and the first "}" after it: this block's
    // own "@@}" is missing, and a failing test skips into that block's end.
    int32_t inner = -1;
    if (c.close_found) {
        // The bound i + 3 < c.close keeps the whole "@@if" before the "}".
        for (int32_t i = c.brace + 1; i + 3 < c.close; ++i) {
            if (script_byte(i) == '@' && script_byte(i + 1) == '@' && keyword_at("if", i + 2)) {
                inner = i;
                break;
            }
        }
    }
    if (!c.close_found) {
        error(s, at, "unclosed-if", cmd + "the block never closes: no \"}\" within 1,000 bytes of the condition");
    } else if (inner >= 0) {
        int32_t line = 0;
        int32_t column = 0;
        file(s.script).locate(inner, line, column);
        error(s, s.command_start, "unclosed-if",
              cmd + "the block never closes: there is no @@} before the next @@if (line " + std::to_string(line) +
                  "), so a failing test skips to the end of that block instead; write @@} where this block ends");
        // The nested-if place the inner @@if gives at inner + 5 is folded into this unclosed-if
        // report.
        ctx_.findings.fold(ctx_.place(s.script, inner + 5, "nested-if"),
                           ctx_.place(s.script, s.command_start, "unclosed-if"));
    } else if (!(script_byte(c.close - 2) == '@' && script_byte(c.close - 1) == '@')) {
        warning(s, c.close, "unclosed-if",
                cmd + "the block ends at a \"}\" that is not written \"@@}\"; when the block runs it is shown as text");
    }
    if (s.open_if > 0) {
        warning(s, at, "nested-if",
                cmd + "blocks do not nest: a failing outer @@if skips to the first \"}\", which is this one's");
    }
    // Both ways are always pushed, even after errors. The taken way enters just past "{", and the
    // skipped way goes to skip_to.
    State taken = s;
    taken.pos = c.brace + 1;
    // Capped at 2, so deeper nesting does not grow the count. Only open_if > 0 is tested.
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

Flow Walker::choices(State& s, const KeywordEntry& e, int k) {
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
        // A choice's text runs from text_at to the byte before its label, and its label runs up to
        // the next ";".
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
        // In byte mode only the byte count is compared with the limit.
        bool too_long = comma - text_at > choice_text_limit;
        if (story_state.script_state.utf8) {
            // Whole characters, placed as the page places them.
            Choice whole{};
            for (int32_t j = text_at; j < comma && whole.text_length < utf8_choice_text_limit; ++j) {
                whole.text[whole.text_length++] = static_cast<char>(script_byte(j));
            }
            std::string places[choice_places];
            const int32_t shown_places = utf8_choice_places(whole, places);
            std::string all;
            for (int32_t k = 0; k < shown_places; ++k) all += places[k];
            // In UTF-8 mode the text is laid out as the page lays it out. It is too long when its
            // bytes exceed the limit, or when the placed characters hold fewer bytes than the
            // text, meaning some did not fit.
            too_long = comma - text_at > utf8_choice_text_limit || static_cast<int32_t>(all.size()) < comma - text_at;
        }
        if (too_long) {
            error(s, text_at, "bad-menu",
                  cmd + "choice " + std::to_string(i + 1) + " is longer than " + std::to_string(choice_places) +
                      " characters; the game cuts it");
        }
        // The next text starts two bytes past the label's ";", skipping that ";" and the byte
        // after it.
        text_at = label_end + 2;
        list_end = label_end + 1;
    }
    // parse_choices leaves end on the list's closing ";". When all max_choices slots are filled, a
    // missing ";" may also mean that extra choices were dropped.
    if (script_byte(end) != ';') {
        error(s, list_end, "bad-menu",
              cmd + (count == max_choices ? "more than 10 choices, or the list is not closed: only 10 are shown"
                                          : "the choice list must end with one more \";\""));
    }
    // Each choice forks its own path from the label it jumps to, with no block open. A missing
    // label leaves pos() on the name, where the game shows it as text. The menu's own path ends
    // here.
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
    return Flow::forked;
}
