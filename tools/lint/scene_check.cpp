/*
 * Checks a scene from its name file to its end. It reads the name file as the game does, checks
 * the script name it holds, loads that script through the context, and walks it to see whether
 * @@end can be reached. check_scene builds the name file's path from a scene or gallery number,
 * while check_script_as_scene skips the name file and walks a script directly. Findings about the
 * name file and the walk are placed at 1:1 of the file being checked.
 */
#include "tools/lint/scene_check.h"

#include <cstdio>

#include "platform/text_encoding.h"
#include "story/engine/script_loader.h"
#include "tools/lint/lint_context.h"
#include "tools/lint/scene_walk.h"

namespace {

void report_walk(LintContext& ctx, const SceneWalk& walk, const std::string& path, const std::string& what) {
    // Only one outcome is reported. A walk that gave up is a warning even if it found no end, and
    // a loop is named only when the end cannot be reached.
    if (walk.gave_up) {
        ctx.findings.warning(path, 1, 1, "too-many-paths",
                             what + " has too many paths to follow; it was checked only in part");
    } else if (!walk.reaches_end && walk.loops) {
        ctx.findings.error(path, 1, 1, "no-end",
                           what + " can never reach @@end: it goes round the loop that the jump to label \"" +
                               walk.loop_label + "\" at " + shown(walk.loop_path) + ":" +
                               std::to_string(walk.loop_line) + ":" + std::to_string(walk.loop_column) + " closes");
    } else if (!walk.reaches_end) {
        ctx.findings.error(path, 1, 1, "no-end", what + " can never reach @@end");
    }
}

}  // namespace

void check_name_file(LintContext& ctx, const std::string& path, const std::string& what) {
    NameFileReport report;
    const AssetName name = read_name_file(path.c_str(), &report);
    if (!report.opened) {
        ctx.findings.error(path, 1, 1, "missing-file", "the name file of " + what + " is missing");
        return;
    }
    if (name.length == 0) {
        ctx.findings.error(path, 1, 1, "bad-name-file", "the name file of " + what + " names no script");
        return;
    }
    const std::string text(name.text, static_cast<size_t>(name.length));
    // The Shift-JIS check is skipped when the report marks the name as UTF-8. It stops at the
    // first bad character and reports that character's 1-based byte column.
    for (size_t i = 0; i < text.size() && !report.utf8;) {
        const DecodedCharacter c = decode_sjis_character(text, i);
        if (c.code == replacement_character) {
            ctx.findings.error(path, 1, static_cast<int32_t>(i) + 1, "not-shift-jis",
                               "the script's name holds bytes that are no Shift-JIS character");
            break;
        }
        i += c.length;
    }
    // This finding does not end the check; the joined name is still checked further.
    if (report.text_after_line_end) {
        ctx.findings.error(path, 1, 1, "bad-name-file",
                           "the name file holds more than one line; the game joins the lines into one name");
    }
    // Any dropped or unread bytes mean the name was cut, so the script it names is not loaded.
    if (report.dropped > 0 || report.unread_bytes) {
        ctx.findings.error(path, 1, 1, "bad-name-file", "the name is longer than the 99 bytes the game reads");
        return;
    }
    if (name.length > path_capacity - 5) {
        ctx.findings.error(
            path, 1, 1, "bad-name-file",
            "the name is longer than " + std::to_string(path_capacity - 5) + " bytes; the game cuts the script's path");
        return;
    }
    char script_path[path_capacity];
    make_asset_path(name.text, script_path);
    const int s = ctx.script(script_path);
    // A script that did not open is still cached by ctx.script. The error goes on the name file,
    // because that is where the missing name was written.
    if (!ctx.scripts[static_cast<size_t>(s)]->opened) {
        ctx.findings.error(path, 1, 1, "missing-file",
                           what + " starts with script \"" + shown(script_path) + "\", which is missing");
        return;
    }
    report_walk(ctx, walk_scene(ctx, script_path), path, what);
}

void check_scene(LintContext& ctx, int number, bool gallery) {
    char path[64];
    // Scene 3 gives "adv\\firstload3", and gallery entry 12 gives "adv\\set\\gly\\g_load12".
    std::snprintf(path, sizeof path, gallery ? "adv\\set\\gly\\g_load%d" : "adv\\firstload%d", number);
    check_name_file(ctx, path, (gallery ? "gallery entry " : "scene ") + std::to_string(number));
}

void check_script_as_scene(LintContext& ctx, const std::string& path) {
    const int s = ctx.script(path);
    if (!ctx.scripts[static_cast<size_t>(s)]->opened) {
        ctx.findings.error(path, 1, 1, "missing-file", "script \"" + shown(path) + "\" is missing");
        return;
    }
    // Here the walk's findings are placed on the script itself, with no name file in between.
    report_walk(ctx, walk_scene(ctx, path), path, "a scene that starts with this script");
}
