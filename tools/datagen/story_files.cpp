/*
 * Writes files below the data set's root. save_bytes turns an asset name into a path, makes the
 * parent folders and writes the bytes. save_script turns LF line ends into CR LF and UTF-8 into
 * code page 932, then passes the result to save_bytes. save_name_file stores a script name as a
 * file's only contents. Every writing path returns early when data_set_ok reports false, and
 * failures are recorded in data.error.
 */
#include "story_files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "shift_jis.h"

namespace {

// Uses the error_code overload so a failure does not throw. The is_directory check also treats an
// existing non-folder at that path as a failure.
bool make_parent_folder(DataSet& data, const std::string& file_path) {
    const std::filesystem::path parent = std::filesystem::path(file_path).parent_path();
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec || !std::filesystem::is_directory(parent)) {
        data.error = "cannot create folder '" + parent.string() + "'";
        return false;
    }
    return true;
}

}  // namespace

void save_bytes(DataSet& data, const std::string& asset_name, const std::string& bytes) {
    if (!data_set_ok(data)) return;
    const std::string path = asset_file_path(data, asset_name);
    if (!make_parent_folder(data, path)) return;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        data.error = "cannot create '" + path + "'";
        return;
    }
    // The file is always closed, even after a short write. A failed fclose also counts as a write
    // failure, since buffered bytes may not have reached the file.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        data.error = "cannot write '" + path + "'";
        return;
    }
    // Counts only files that were fully written and closed.
    ++data.files_written;
}

void save_script(DataSet& data, const std::string& script_name, const char* text) {
    if (!data_set_ok(data)) return;
    std::string with_crlf;
    for (const char* p = text; *p; ++p) {
        // Every '\n' gets a '\r' in front of it. Text that already holds CR LF would therefore end
        // up with a second CR.
        if (*p == '\n') with_crlf += '\r';
        with_crlf += *p;
    }
    std::string bytes, failure;
    if (!utf8_to_cp932(with_crlf, bytes, failure)) {
        data.error = "script '" + script_name + "': " + failure;
        return;
    }
    save_bytes(data, "adv\\" + script_name, bytes);
}

void save_name_file(DataSet& data, const std::string& asset_name, const std::string& script_name) {
    save_bytes(data, asset_name, script_name);
}

void make_story_folders(DataSet& data) {
    static const char* const folders[] = {"adv/bg",  "adv/chr", "adv/fg",      "adv/anime", "adv/bar",
                                          "adv/scn", "adv/gly", "adv/set/gly", "adv/bgm",   "adv/se"};
    for (const char* folder : folders) {
        if (!data_set_ok(data)) return;
        // make_parent_folder makes the folder above a path, so the dummy last part "x" makes the
        // listed folder itself. For example, root/adv/bg/x creates root/adv/bg.
        make_parent_folder(data, (std::filesystem::path(data.root) / folder / "x").string());
    }
}
