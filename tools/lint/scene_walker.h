// The walker behind walk_scene (scene_walk.h): the interpreter's position as
// a state, and the walk over every state a scene can reach. Its parts live in
// scene_walk.cpp (the walk and the text), walk_arguments.cpp (the argument
// readers, which report what the game's readers silently accept) and
// walk_commands.cpp (the commands).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "story/engine/interpreter.h"
#include "story/engine/keyword_table.h"
#include "story/engine/script_loader.h"
#include "story/engine/script_state.h"
#include "tools/lint/asset_check.h"
#include "tools/lint/lint_context.h"
#include "tools/lint/scene_walk.h"
#include "story/engine/story_state.h"

// Where the interpreter stands: a step about to begin (entry -1) or a round
// of the command loop about to test keyword `entry` of the table.
struct WalkState {
    int32_t script = 0;
    int32_t pos = 0;
    int32_t cursor = 0;
    int32_t font = 16;
    int32_t open_if = 0;  // "if" blocks entered and not yet closed (0..2)
    int32_t entry = -1;
    StepKind kind = StepKind::instant;
    bool known = false;     // a keyword matched in this command round
    bool derailed = false;  // text went out of step; the next command brings it back
    bool page_cut = false;  // cut text on this page was reported already
    bool music = false;     // music started on this path plays
    int32_t command_start = 0;
};

// What a command leaves for the walk: go on with the state as it is, stop
// this path, or the paths to follow were queued.
enum class Flow { go_on, stop, forked };

// The script's bytes from..to as text for a message, in quotes.
std::string quoted_script_text(int32_t from, int32_t to);

class Walker {
public:
    explicit Walker(LintContext& ctx) : ctx_(ctx) {}
    SceneWalk run(const std::string& path);

private:
    using State = WalkState;

    LintContext& ctx_;
    std::unordered_set<uint64_t> seen_;
    std::map<int, std::vector<State>> pending_;
    int active_ = -1;
    SceneWalk result_;

    // ---- the walk (scene_walk.cpp) ----
    const ScriptFile& file(int s) const { return *ctx_.scripts[static_cast<size_t>(s)]; }
    void push(const State& s) { pending_[s.script].push_back(s); }
    void activate(int s);
    int load(const std::string& path);
    void follow(State s);
    void reveal(State& s);
    void markers(State& s);
    void unknown_command(const State& s);
    void exhausted(const State& s);

    // Findings are kept once however often a path passes their place.
    void error(const State& s, int32_t at, const std::string& kind, const std::string& message) {
        ctx_.error_at(s.script, at, kind, message);
    }
    void warning(const State& s, int32_t at, const std::string& kind, const std::string& message) {
        ctx_.warning_at(s.script, at, kind, message);
    }

    // ---- argument readers (walk_arguments.cpp) ----
    static int32_t& pos() { return story_state.script_state.script_pos; }
    static const char* keyword(const KeywordEntry& e) { return e.keyword; }
    int32_t number(const State& s, const KeywordEntry& e, const std::string& what, const char* ends = ";");
    // A name or token up to the next ";". False when it ran on past a command
    // or the script's end (already reported).
    bool token(const State& s, const KeywordEntry& e, const std::string& what, AssetName& out, int32_t& at);
    bool name(const State& s, const KeywordEntry& e, const std::string& what, AssetName& out, int32_t& at);
    void asset(const State& s, const KeywordEntry& e, AssetKind kind, const std::string& what);
    int32_t integer(const State& s, const KeywordEntry& e, const std::string& what);
    float decimal(const State& s, const KeywordEntry& e, const std::string& what);
    void variable_index(const State& s, int32_t at, const KeywordEntry& e, int32_t index, bool data);
    void jump(const State& s, const KeywordEntry* e, bool reported);

    // ---- the commands (walk_commands.cpp) ----
    Flow apply(State& s, const KeywordEntry& e, int k);
    void free_picture_index(const State& s, const KeywordEntry& e);
    void place_free_picture(const State& s, const KeywordEntry& e);
    void flip_book(const State& s, const KeywordEntry& e, bool background);
    void assignment(const State& s, const KeywordEntry& e);
    Flow condition(State& s, const KeywordEntry& e, int k);
    Flow choices(State& s, const KeywordEntry& e, int k);
};
