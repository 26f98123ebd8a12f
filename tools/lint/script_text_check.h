// Checks of a script's bytes as a whole, made once when it is loaded: bytes
// that are no Shift-JIS character (with a hint when the file is UTF-8), a
// script cut at the loader's limit, labels written twice.
#pragma once

struct LintContext;

void check_script_text(LintContext& ctx, int script);
