/*
 * Walks the game's data the way the story flow and start-up reach it, or checks single files the
 * user names, and records each problem in the shared LintContext findings. check_data_folder runs
 * the scene, stage, asset, save and archive checks in a fixed order over fixed ranges.
 * check_named_file picks one of those checks from the lowercased game path. Asset problems found
 * here are placed at 1:1 of the asset's own path and tagged with why the game loads the file.
 */
#include "tools/lint/data_check.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "data/asset_catalogue.h"
#include "tools/lint/archive_check.h"
#include "tools/lint/lint_context.h"
#include "tools/lint/save_check.h"
#include "tools/lint/scene_check.h"
#include "tools/lint/stage_check.h"

namespace {

// Scenes the story flow starts: the stages' scenes 0 to 9 (a new game, the
// stage select and the retries), the closing scene and the lost-stage scene.
constexpr int stage_count = 10;
constexpr int closing_scene = 10;
constexpr int lost_stage_scene = 100;
// Gallery entries are numbered from 1, so the gallery loop in check_data_folder runs from 1 to 54
// inclusive.
constexpr int gallery_entries = 54;

// Pictures the story frame, the gallery and the ranking load by name.
const char* const fixed_pictures[] = {
    "adv\\bar\\parts00.png", "adv\\bar\\defaut01.bmp", "adv\\bar\\skip01.png", "adv\\bar\\skip02.png",
    "adv\\bar\\star_s.bmp",  "adv\\bar\\star_m.bmp",   "adv\\bar\\star_l.bmp", "adv\\bar\\star_o.bmp",
    "adv\\bg\\gly01.jpg",    "adv\\bg\\gly02.jpg",     "adv\\bg\\gly03.jpg",   "adv\\bar\\mov.png",
    "adv\\bar\\adv.png",     "adv\\bar\\pic.png",      "adv\\bar\\back.png",   "adv\\bar\\gly_sl.png",
    "gra\\Rank.jpg",
};

// No script line names these files, so a problem is pinned to 1:1 of the asset's own path. The
// kind is missing-file for AssetStatus::missing and undecodable-file for any other status that is
// not ok.
void check_file_asset(LintContext& ctx, AssetKind kind, const std::string& path, const std::string& why) {
    const AssetStatus status = ctx.assets.check(kind, path);
    if (status == AssetStatus::ok) return;
    ctx.findings.error(path, 1, 1, status == AssetStatus::missing ? "missing-file" : "undecodable-file",
                       AssetChecker::describe(kind, path, status) + " (" + why + ")");
}

std::string lower(std::string s) {
    // The cast to unsigned char keeps bytes above 0x7F, such as Shift-JIS lead bytes, away from
    // the negative values for which tolower is undefined.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The number after `prefix` when the rest of `s` is all digits.
bool number_after(const std::string& s, const std::string& prefix, const std::string& suffix, int& number) {
    // Requiring the size to be strictly above prefix plus suffix rejects an empty number. With
    // prefix "map\\map" and suffix ".txt", "map\\map.txt" fails, while "map\\map07.txt" gives the
    // digits "07" and the number 7.
    if (s.size() <= prefix.size() + suffix.size() || s.compare(0, prefix.size(), prefix) != 0 ||
        !ends_with(s, suffix)) {
        return false;
    }
    const std::string digits = s.substr(prefix.size(), s.size() - prefix.size() - suffix.size());
    // More than nine digits could overflow int in atoi, so such names are rejected instead of
    // read.
    if (digits.size() > 9) return false;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    number = std::atoi(digits.c_str());
    return true;
}

}  // namespace

void check_data_folder(LintContext& ctx) {
    // Story scenes come first, then gallery entries (gallery=true switches to the g_load name
    // files), then each stage's map and settings files.
    for (int scene = 0; scene < stage_count; ++scene) check_scene(ctx, scene, false);
    check_scene(ctx, closing_scene, false);
    check_scene(ctx, lost_stage_scene, false);
    for (int entry = 1; entry <= gallery_entries; ++entry) check_scene(ctx, entry, true);
    for (int stage = 0; stage < stage_count; ++stage) {
        check_stage_map(ctx, stage);
        check_stage_settings(ctx, stage);
    }
    for (int slot = 0; slot < image_table_size; ++slot) {
        const char* file = image_file_of_slot(slot);
        // Slots with no file, or with an empty name, are skipped and not reported.
        if (file && *file) check_file_asset(ctx, AssetKind::picture, file, "loaded at start-up");
    }
    for (const char* file : sound_files) check_file_asset(ctx, AssetKind::sound, file, "loaded at start-up");
    for (const char* file : fixed_pictures) check_file_asset(ctx, AssetKind::picture, file, "loaded by name");
    // The opening movie is reported only when it is present but undecodable; a missing logo.mpg
    // gives no finding.
    if (ctx.assets.check(AssetKind::movie, "gra\\logo.mpg") == AssetStatus::undecodable) {
        check_file_asset(ctx, AssetKind::movie, "gra\\logo.mpg", "the opening movie");
    }
    check_save_files(ctx);
    check_archives(ctx);
}

bool check_named_file(LintContext& ctx, const std::string& path, std::string& error) {
    const std::string name = lower(path);
    int number = 0;
    if (ends_with(name, ".kpz")) {
        check_archive(ctx, path);
    } else if (number_after(name, "adv\\firstload", "", number)) {
        check_name_file(ctx, path, "scene " + std::to_string(number));
    } else if (number_after(name, "adv\\set\\gly\\g_load", "", number)) {
        check_name_file(ctx, path, "gallery entry " + std::to_string(number));
    } else if (number_after(name, "map\\map", ".txt", number)) {
        check_stage_map(ctx, number);
    } else if (number_after(name, "map\\setting\\setting", ".txt", number)) {
        check_stage_settings(ctx, number);
    } else if (name == "save\\setting.dat" || name == "save\\save00.dat" || name == "save\\hiscore.dat") {
        // check_save_file compares against exact-case constants, so the lowercased match is mapped
        // back to them: "SAVE\\HISCORE.DAT" becomes "save\\HiScore.dat".
        check_save_file(ctx, name == "save\\setting.dat"  ? "save\\setting.dat"
                             : name == "save\\save00.dat" ? "save\\save00.dat"
                                                          : "save\\HiScore.dat");
    } else if (ends_with(name, ".png") || ends_with(name, ".jpg") || ends_with(name, ".jpeg") ||
               ends_with(name, ".bmp")) {
        check_file_asset(ctx, AssetKind::picture, path, "named on the command line");
    } else if (ends_with(name, ".ogg") || ends_with(name, ".wav")) {
        check_file_asset(ctx, AssetKind::sound, path, "named on the command line");
    } else if (ends_with(name, ".mid") || ends_with(name, ".midi")) {
        check_file_asset(ctx, AssetKind::music, path, "named on the command line");
    } else if (ends_with(name, ".mpg") || ends_with(name, ".mpeg")) {
        check_file_asset(ctx, AssetKind::movie, path, "named on the command line");
    } else if (name.compare(0, 4, "adv\\") == 0) {
        check_script_as_scene(ctx, path);
    } else {
        // An unknown kind is not a finding: the caller gets false along with this message.
        error = path +
                ": not a file the game loads (scripts and name files under adv, maps under map, "
                "pictures, sounds, music, save files and .kpz archives)";
        return false;
    }
    return true;
}
