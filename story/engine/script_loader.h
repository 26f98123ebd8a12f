// Reading story scripts and scene name files from the "adv" data folder.
#pragma once

#include <cstdint>

#include "story/engine/scene_records.h"

// A name of at most 99 bytes, always 0-terminated.
struct AssetName {
    char text[path_capacity];
    int32_t length;
};

// "adv\" + name into a 100-byte buffer; a longer name is cut to fit.
void make_asset_path(const char* name, char (&path)[path_capacity]);

// Reads a script file into the script buffer from position 0: line ends are
// dropped, "//" starts a comment to the line end, 0xFF ends the file, and at
// most 49,999 bytes are kept, followed by a 0. Returns the kept length; 0 with
// the buffer untouched when the file does not open.
int32_t load_script_file(const char* path);

// Reads a scene or gallery name file: up to 100 bytes, CR and LF dropped, 0xFF
// ends it; at most 99 bytes are kept. Empty when the file does not open.
AssetName read_name_file(const char* path);
