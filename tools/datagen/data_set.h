// The output folder of the generator: its sub-folders, the mapping of the game's
// asset names ("gra\title.png") to files, and the first error met.
#pragma once

#include <string>

#include "canvas.h"

struct DataSet {
    std::string root;   // output folder
    std::string error;  // first failure, empty while all is well
    int files_written = 0;
};

// True while nothing has failed.
bool data_set_ok(const DataSet& data);

// Creates the root and every data folder ("gra", "gra/em02", "sound", "map",
// "map/setting", "adv", "adv/bar", "save"). Records an error on failure.
bool make_data_folders(DataSet& data);

// File path of an asset name: root + the name with its backslashes as separators.
std::string asset_file_path(const DataSet& data, const std::string& asset_name);

// Writes the canvas under its asset name; the format follows the extension
// (.png, .jpg, .bmp). Does nothing once an error has been recorded; records the
// first failure with the file name.
void save_picture(DataSet& data, const std::string& asset_name, const Canvas& canvas);

// printf-style asset name, e.g. asset_name("gra\\er_w%02d_%02d.png", d, f).
std::string asset_name(const char* format, int a, int b = 0);
