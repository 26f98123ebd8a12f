// Story scenes from their name files: the name file itself, then a walk of
// the scene from its first script, which must be able to reach "end".
#pragma once

#include <string>

struct LintContext;

// Scene `number` as the story flow starts it ("adv\firstload%d") or as the
// gallery replays it ("adv\set\gly\g_load%d").
void check_scene(LintContext& ctx, int number, bool gallery);

// A name file given on its own (its scene as above).
void check_name_file(LintContext& ctx, const std::string& game_path, const std::string& what);

// A script given on its own: walked as if a scene started with it.
void check_script_as_scene(LintContext& ctx, const std::string& game_path);
