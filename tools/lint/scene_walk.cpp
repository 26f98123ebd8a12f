// The walk over a scene: steps as the interpreter takes them, text revealed
// two bytes at a time onto the page, the command loop testing the keyword
// table in order, and every state reached queued once.
#include "tools/lint/scene_walk.h"

#include <algorithm>
#include <string>

#include "story/engine/script_readers.h"
#include "story/engine/text_reveal.h"
#include "story/view/text_window.h"
#include "tools/lint/command_names.h"
#include "tools/lint/scene_walker.h"
#include "story/engine/story_state.h"

namespace {

using State = WalkState;

// More states than any real scene needs: a scene past this is reported and
// left half followed, so that no input can hold the linter.
constexpr int64_t max_states = 1000000;

// Packs a state into one key for seen_. From the top down: script (16 bits), pos (16), cursor
// clamped to 0..1023 (10), font (12→0, 28→2, any other size→1), open_if (2), entry+1 (7, so entry
// −1 is 0), kind (2) and three flags, music going to bit 63. For example, cursor −4 keys as 0 and
// cursor 2000 as 1023. States that agree in these kept bits share a key, so only the first of them
// is followed.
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
    k ^= s.music ? 0x8000000000000000ull : 0;
    return k;
}

// A command starts at two '@' bytes.
bool at_marker(int32_t pos) { return script_byte(pos) == '@' && script_byte(pos + 1) == '@'; }

// Blank means two ASCII spaces, a space before a 0 byte, the pair 0x81 0x40, or any pair led by 0.
// reveal never reports blanks as cut text.
bool blank_character(uint8_t b0, uint8_t b1) {
    return (b0 == ' ' && (b1 == ' ' || b1 == 0)) || (b0 == 0x81 && b1 == 0x40) || b0 == 0;
}

// How many lines of a page at this size the window shows whole.
int32_t visible_lines(int32_t font) {
    // Counts lines from the top while each line's first place is visible, up to 10 lines. With
    // characters_per_line(font) = N, it tests places 0, N, 2N and so on.
    int32_t lines = 0;
    while (lines < 10 && text_place_visible(lines * characters_per_line(font), font)) ++lines;
    return lines;
}

}  // namespace

// Stops at script_capacity. It picks shown_utf8 or shown from the active script's encoding, so the
// script whose bytes are quoted must be the active one.
std::string quoted_script_text(int32_t from, int32_t to) {
    std::string bytes;
    for (int32_t i = from; i < to && i < script_capacity; ++i) bytes += static_cast<char>(script_byte(i));
    return "\"" + (story_state.script_state.utf8 ? shown_utf8(bytes) : shown(bytes)) + "\"";
}

// The start state is the default: font 16, empty page, entry −1. Setting active_ to −1 makes the
// first activate copy the script in. States are taken from the back of a script's queue, so each
// script is followed depth first. When the active script has none left, the walk moves to the
// lowest script index pending.
SceneWalk Walker::run(const std::string& path) {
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

// activate_script resets the buffer and its position, which is why follow always restores pos from
// the state rather than trusting the buffer.
void Walker::activate(int s) {
    if (active_ == s) return;
    activate_script(file(s));
    active_ = s;
}

// A path not seen before is loaded through load_script, which overwrites the game's buffer.
// Resetting active_ makes the next activate copy the right script back in.
int Walker::load(const std::string& path) {
    const bool known = ctx_.script_index.count(path) != 0;
    const int s = ctx_.script(path);
    if (!known) active_ = -1;  // loading it went through the game's buffer
    return s;
}

// Advances one text unit: always two bytes in Shift-JIS, and whatever utf8_text_unit measures in
// UTF-8. The cursor always advances by 2.
void Walker::reveal(State& s) {
    const uint8_t b0 = script_byte(s.pos);
    const uint8_t b1 = script_byte(s.pos + 1);
    const bool utf8 = story_state.script_state.utf8;
    const TextUnit unit = utf8 ? utf8_text_unit(s.pos) : TextUnit{2, false, false};
    // Text out of step stays so until the next command: only its start is reported.
    if (!utf8 && !is_lead_byte(b0) && b0 != 0 && !s.derailed) {
        // If the pair's second byte is a lead byte, it swallows the lead of the next character,
        // and the following pair starts on a trail byte. Text just before the script's end is not
        // reported.
        if (is_lead_byte(b1) && s.pos + 2 < story_state.script_state.script_length) {
            error(
                s, s.pos, "odd-text",
                "a single-byte character " + quoted_script_text(s.pos, s.pos + 1) +
                    " stands alone: text is shown two bytes at a time, so it takes the first byte of the next character");
            s.derailed = true;
        } else if (b1 == '@' && script_byte(s.pos + 2) == '@') {
            error(
                s, s.pos, "odd-text",
                "a single-byte character " + quoted_script_text(s.pos, s.pos + 1) +
                    " stands alone before \"@@\": text is shown two bytes at a time, so the command is shown as text");
            s.derailed = true;
        }
    }
    // The cursor counts two per character, so n is the character's index on the page; for example,
    // cursor 10 gives n = 5.
    const int32_t n = s.cursor / 2;
    const bool drawn =
        s.cursor >= 0 && s.cursor + 1 < text_cell_count && n < page_character_count && text_place_visible(n, s.font);
    const bool blank = utf8 ? unit.blank : blank_character(b0, b1);
    // Cut text is reported once per page. Blanks and positions past the script's end are not
    // reported.
    if (!drawn && !s.page_cut && !blank && s.pos < story_state.script_state.script_length) {
        const int32_t lines = visible_lines(s.font);
        error(s, s.pos, "text-cut",
              "text is cut: it falls on line " + std::to_string(n / characters_per_line(s.font) + 1) + " of a size-" +
                  std::to_string(s.font) + " page, and the window shows " + std::to_string(lines) +
                  (lines == 1 ? " line" : " lines") + " of that size; start a new page with @@cp before it");
        s.page_cut = true;
    }
    s.pos += unit.length;
    s.cursor += 2;
    // Setting entry to −1 makes the next round start a new step.
    s.entry = -1;
}

// Follows one path until it reaches a state already seen, stops, forks or runs off the script's
// end. States that apply queues through push are followed later by run.
void Walker::follow(State s) {
    for (;;) {
        if (!seen_.insert(state_key(s)).second) return;
        if (static_cast<int64_t>(seen_.size()) > max_states) {
            result_.gave_up = true;
            return;
        }
        activate(s.script);
        if (s.entry < 0) {
            if (s.pos >= story_state.script_state.script_length) {
                exhausted(s);
                return;
            }
            // A full page is cleared before the next step, and its cut-text report is allowed
            // again.
            if (s.cursor >= page_limit(s.font)) {
                s.cursor = 0;  // the reader's click clears the page
                s.page_cut = false;
            }
            s.kind = StepKind::instant;
            if (!at_marker(s.pos)) {
                reveal(s);
                continue;
            }
            // Skips the "@@" and tests the table from entry 0. derailed is cleared because a
            // command brings the text back in step.
            s.command_start = s.pos;
            s.pos += 2;
            s.entry = 0;
            s.known = false;
            s.derailed = false;
        }
        // Tests each entry from s.entry on, in table order. On a match, the game's position is set
        // past the keyword and apply reads the arguments through pos(), then the state takes that
        // position back. After go_on, the loop keeps testing later entries from the new position.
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
        // Once the table is done, a "@@" right after the command starts a new round in the same
        // step, unless the command's kind ends the step.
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
        // Only an instant step reveals the next text unit at once; any other kind starts a new
        // step.
        if (s.kind == StepKind::instant) reveal(s);
    }
}

// A '*' is handed to jump with no keyword entry, reading from the byte after it. A '}' closes one
// "if" block. The command counts as unknown only when no keyword matched and neither of these was
// found.
void Walker::markers(State& s) {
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

void Walker::unknown_command(const State& s) {
    std::string word;
    // Gathers at most 16 keyword bytes for the message and the suggestion.
    for (int32_t i = 0; i < 16 && is_keyword_byte(script_byte(s.pos + i)); ++i) {
        word += static_cast<char>(script_byte(s.pos + i));
    }
    if (word.empty()) {
        warning(s, s.command_start, "unknown-command",
                "\"@@\" is followed by no command; the game shows what follows as text");
        return;
    }
    warning(s, s.command_start, "unknown-command",
            "\"@@" + word + "\" is no command; the game shows it as text (did you mean \"@@" + closest_keyword(word) +
                "\"?)");
}

void Walker::exhausted(const State& s) {
    const ScriptFile& f = file(s.script);
    if (!f.opened) return;  // reported where it was named
    if (f.length() == 0) {
        ctx_.findings.error(f.path, 1, 1, "no-end",
                            "the script is empty: the scene waits here until the reader presses Enter");
        return;
    }
    // At the start of the script's last character.
    int32_t last = 0;
    // In UTF-8, continuation bytes are skipped; in Shift-JIS, a lead byte takes two bytes. For
    // example, in "ab" followed by a two-byte character, last ends at 2.
    for (int32_t i = 0; i < f.length();) {
        last = i;
        const uint8_t b = f.text[static_cast<size_t>(i)];
        if (f.source.utf8) {
            do ++i;
            while (i < f.length() && (f.text[static_cast<size_t>(i)] & 0xC0) == 0x80);
        } else {
            i += is_lead_byte(b) ? 2 : 1;
        }
    }
    ctx_.error_at(s.script, last, "no-end",
                  "the script ends here without @@end: the scene waits until the reader presses Enter");
}

// Each call uses a fresh Walker, so seen states and results are never shared between scenes.
SceneWalk walk_scene(LintContext& ctx, const std::string& script_path) {
    Walker walker(ctx);
    return walker.run(script_path);
}
