#include "story/engine/script_loader.h"

#include <cstdio>

#include "platform/platform.h"
#include "story/engine/script_state.h"

void make_asset_path(const char* name, char (&path)[path_capacity]) {
    std::snprintf(path, sizeof path, "adv\\%s", name ? name : "");
}

int32_t load_script_file(const char* path) {
    const int32_t file = OpenDataFile(path, 0);
    if (file == 0) return 0;
    uint8_t* text = script_state.script_text;
    int32_t n = 0;
    bool in_comment = false;
    // A script that would keep more bytes is cut at 49,999 so its end marker fits.
    while (n < script_max_length) {
        if (DataFileAtEnd(file) == 1) break;
        const int c = ReadDataChar(file);
        if (c < 0) break;
        text[n] = static_cast<uint8_t>(c);
        if (n > 0 && text[n - 1] == '/' && c == '/') {
            // The next byte overwrites the first slash.
            text[n - 1] = 0;
            text[n] = 0;
            in_comment = true;
            n -= 1;
        } else if (c == '\n' || c == '\r') {
            in_comment = false;
            text[n] = 0;
        } else if (c == 0xFF) {
            text[n] = 0;
            break;
        } else if (in_comment) {
            text[n] = 0;
        } else {
            ++n;
        }
    }
    text[n] = 0;
    CloseDataFile(file);
    return n;
}

AssetName read_name_file(const char* path) {
    AssetName name{};
    const int32_t file = OpenDataFile(path, 0);
    if (file == 0) return name;
    for (int i = 0; i < 100; ++i) {
        if (DataFileAtEnd(file) == 1) break;
        const int c = ReadDataChar(file);
        if (c < 0 || c == 0xFF) break;
        if (c == '\r' || c == '\n') continue;
        if (name.length < path_capacity - 1) name.text[name.length++] = static_cast<char>(c);
    }
    CloseDataFile(file);
    return name;
}
