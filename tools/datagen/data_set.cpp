/*
 * Keeps the generator's output state in a DataSet: a root folder, the first error met and a count
 * of files written. Folder creation and picture saving both stop at a failure and record it in
 * data.error. save_picture does nothing once an error is set, so a run can keep calling it and
 * check data_set_ok once at the end.
 */
#include "data_set.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

bool data_set_ok(const DataSet& data) { return data.error.empty(); }

// The empty entry stands for the root itself. The is_directory check also rejects a path that
// already exists but is not a folder.
bool make_data_folders(DataSet& data) {
    static const char* const folders[] = {"",    "gra",     "gra/em02", "sound", "map", "map/setting",
                                          "adv", "adv/bar", "save"};
    for (const char* folder : folders) {
        const std::filesystem::path path =
            folder[0] ? std::filesystem::path(data.root) / folder : std::filesystem::path(data.root);
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec || !std::filesystem::is_directory(path)) {
            data.error =
                "cannot create folder '" + path.string() + "': " + (ec ? ec.message() : std::string("not a folder"));
            return false;
        }
    }
    return true;
}

std::string asset_file_path(const DataSet& data, const std::string& asset_name) {
    std::string relative = asset_name;
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    return (std::filesystem::path(data.root) / relative).string();
}

static bool ends_with(const std::string& text, const char* suffix) {
    const std::string s(suffix);
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

// The suffix match is case-sensitive, so .PNG counts as an unknown format. files_written counts
// successful writes only.
void save_picture(DataSet& data, const std::string& asset_name, const Canvas& canvas) {
    if (!data_set_ok(data)) return;
    const std::string path = asset_file_path(data, asset_name);
    std::string failure;
    if (ends_with(asset_name, ".png")) {
        failure = write_png(canvas, path);
    } else if (ends_with(asset_name, ".jpg")) {
        failure = write_jpeg(canvas, path);
    } else if (ends_with(asset_name, ".bmp")) {
        failure = write_bmp(canvas, path);
    } else {
        failure = "unknown picture format";
    }
    if (!failure.empty()) {
        data.error = "cannot write '" + path + "': " + failure;
        return;
    }
    ++data.files_written;
}

// snprintf cuts names longer than 127 characters. A format with a single conversion simply ignores
// b.
std::string asset_name(const char* format, int a, int b) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}
