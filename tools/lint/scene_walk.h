// Follows a story scene the way the interpreter walks it, over every branch
// at once: text pairs as the page is revealed, the commands with their
// arguments (read by the game's own readers), jumps, "if" blocks both taken
// and skipped, every choice of a menu, and "ls" and "re_scr" into the next
// script. Reports what is wrong on the way; tells whether "end" can be reached.
#pragma once

#include <string>

struct LintContext;

struct SceneWalk {
    bool reaches_end = false;
    bool gave_up = false;  // too many paths: not everything was followed
    // The jump that goes back furthest down its script (a loop's closing
    // jump), when one was followed: where it stands and the label it names.
    bool loops = false;
    std::string loop_path;
    int32_t loop_line = 0;
    int32_t loop_column = 0;
    int32_t loop_at = -1;
    std::string loop_label;
};

// Walks from the start of the script at `script_path` with the page as a
// scene starts it (size 16, empty).
SceneWalk walk_scene(LintContext& ctx, const std::string& script_path);
