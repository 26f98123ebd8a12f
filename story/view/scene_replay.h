// The fast run of a story scene, for content makers: ticks of the scene run
// one after another without drawing, waiting or sound, with a click given
// whenever the scene waits for the reader and the menus answered by a plan,
// until the scene stands where it was asked to. The game then goes on from
// there as usual. A run that reaches the scene's "end" stops before it, on
// the scene's last page, and no run lasts more than max_replay_ticks ticks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 800 s of scene time; a scene that has not arrived by then never will.
constexpr int32_t max_replay_ticks = 100000;
// A scene whose read position, page and page count stay as they are for this
// many ticks (a script that only jumps round, a menu without choices) is
// stuck; no command holds the position longer than 43 ticks.
constexpr int32_t max_replay_stalled_ticks = 1000;

struct ReplayTarget {
    // Stop once this many pages are completed and the scene waits for the
    // reader (a click, or a menu); -1: not a goal.
    int32_t pages = -1;
    // Stop once the read position reaches the first byte that came from this
    // line (from 1) of the script `script` (its game path; empty: the script
    // the scene started with) or a later line; -1: not a goal.
    int32_t line = -1;
    std::string script;
    // Stop once the read position is past the label "*NAME;" in whichever
    // script holds it; empty: not a goal.
    std::string label;
    // The menus take these choices (0 for the first) in order, then the
    // first; with own_choices false they follow the choice plan in force,
    // then the first.
    bool own_choices = false;
    std::vector<int32_t> choices;
};

enum class ReplayEnd {
    arrived,    // the scene stands where it was asked to
    at_end,     // it reached its "end" first and stands on its last page
    exhausted,  // its script ran out first (it waits for Enter, as it would)
    bounded,    // max_replay_ticks passed first, or the scene was stuck
};

// Runs the scene that has just been started up to the target. The music it
// started and did not stop plays from its start when the run is over.
ReplayEnd replay_scene(const ReplayTarget& target);
