/*
 * Checks the packed archives that the game reads in place of its data folders, and files each
 * finding in the lint context. check_archives looks for one archive per data folder name.
 * check_archive opens an archive with the default key and walks its index. It then reports walk
 * problems, names in one folder whose search forms collide, refused entries and members that do
 * not read back. Member findings are filed under the name the game uses, which is the folder plus
 * the member path with backslashes, and a loose folder beside an archive gets a warning.
 */
#include "tools/lint/archive_check.h"

#include <sys/stat.h>

#include <map>
#include <vector>

#include "platform/archive_files.h"
#include "platform/archive_format.h"
#include "platform/path_resolution.h"
#include "tools/kpz/archive_walk.h"
#include "tools/lint/lint_context.h"

namespace {

// The folders the game reads, each of which an archive may replace.
const char* const data_folders[] = {"gra", "sound", "map", "adv", "save"};

// stat follows symbolic links, so a link to a folder or regular file passes; any stat failure, a
// missing path included, gives false.
bool is_file(const std::string& host_path, bool folder) {
    struct stat st;
    if (::stat(host_path.c_str(), &st) != 0) return false;
    return folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

// "gra/em02/x.png" inside gra.kpz as the game names it: "gra\em02\x.png".
std::string game_name(const std::string& folder, const std::string& member) {
    std::string out = folder;
    out += '\\';
    for (const char c : member) out += c == '/' ? '\\' : c;
    return out;
}

// Takes the last component after either kind of slash, then drops everything from its last dot:
// "data/gra.kpz" gives "gra", and a name with no dot is kept whole.
std::string folder_of(const std::string& archive_path) {
    std::string name = archive_path;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

void check_archive(LintContext& ctx, const std::string& archive_path) {
    const std::string folder = folder_of(archive_path);
    // With no dot, rfind gives npos and substr(0, npos) is the whole path, so the loose folder
    // looked for is then the archive path itself.
    const size_t dot = archive_path.rfind('.');
    const std::string loose = resolve_game_path(archive_path.substr(0, dot));
    if (is_file(loose, true)) {
        ctx.findings.warning(loose, 1, 1, "ignored-folder",
                             "the folder " + loose + " is ignored: " + archive_path + " takes its place");
    }
    ArchiveFile archive;
    // Only the default key is tried, so an archive made with any other key is reported as one the
    // game does not open.
    if (!open_archive_file(archive_path, default_archive_key(), archive)) {
        ctx.findings.error(
            archive_path, 1, 1, "archive",
            "not an archive the game opens (broken, or made with another key); the game reads the folder " + folder +
                " in its place");
        return;
    }
    std::vector<WalkedEntry> entries;
    std::vector<std::string> problems;
    walk_archive(archive.index, entries, problems);
    for (const std::string& p : problems) ctx.findings.error(archive_path, 1, 1, "archive", p);

    // Names of each folder by their search form: the game finds only the first.
    std::map<std::pair<std::string, std::vector<uint8_t>>, std::string> names;
    for (const WalkedEntry& w : entries) {
        const size_t slash = w.path.find_last_of('/');
        const std::string parent = slash == std::string::npos ? "" : w.path.substr(0, slash);
        const std::string leaf = slash == std::string::npos ? w.path : w.path.substr(slash + 1);
        ArchiveSearchName search;
        // A name with no search form is left out of the case check but is still read back below.
        if (make_archive_search_name(leaf, search)) {
            const auto key = std::make_pair(parent + (w.entry.is_directory() ? "/d" : "/f"), search.form);
            // emplace keeps the first entry, so each later collision is reported once and names
            // that first path.
            const auto [it, fresh] = names.emplace(key, w.path);
            if (!fresh) {
                ctx.findings.error(game_name(folder, w.path), 1, 1, "archive-case",
                                   "in " + archive_path + " this name differs from \"" + shown(it->second) +
                                       "\" only in letter case; the game always reads the first");
            }
        }
        if (w.entry.is_directory()) continue;
        // refused when the archive was opened: the game never reads it (and it is not decoded here)
        if (const EntryRefusal refusal = archive_entry_refusal(archive.index, w.entry); refusal != EntryRefusal::none) {
            ctx.findings.error(game_name(folder, w.path), 1, 1, "archive",
                               "refused in " + archive_path + ": " + entry_refusal_text(refusal));
            continue;
        }
        std::vector<uint8_t> bytes;
        // The decoded bytes are thrown away; only whether the read succeeds matters here.
        if (!read_archive_member(archive, w.entry, bytes)) {
            ctx.findings.error(game_name(folder, w.path), 1, 1, "archive",
                               "broken in " + archive_path + ": the member does not read back");
        }
    }
    close_archive_file(archive);
}

void check_archives(LintContext& ctx) {
    for (const char* folder : data_folders) {
        const std::string archive = resolve_game_path(std::string(folder) + ".kpz");
        // A data folder with no archive beside it gives no finding at all.
        if (!is_file(archive, false)) continue;
        check_archive(ctx, archive);
    }
}
