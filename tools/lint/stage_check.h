// Stage files, read by the game's own readers: the map's 21 x 21 shape and
// cell codes, its goal, the player's start, the imps and whether the field is
// closed; the settings' 15 values and the ones that make no sense.
#pragma once

struct LintContext;

void check_stage_map(LintContext& ctx, int stage);
void check_stage_settings(LintContext& ctx, int stage);
