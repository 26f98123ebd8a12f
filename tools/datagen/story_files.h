// Writing the story's text files: scripts (Shift-JIS, CR LF line ends, as a script
// writer's editor saves them), the scene and gallery name files, and any other file
// given as bytes. Names are asset names relative to the program folder
// ("adv\scn\s00a.txt"); missing folders are made on the way.
#pragma once

#include <string>

#include "data_set.h"

// The bytes as they stand. Records the first failure in the data set.
void save_bytes(DataSet& data, const std::string& asset_name, const std::string& bytes);

// A story script: script_name is relative to "adv" ("scn\s00a.txt"), text is UTF-8 with
// "\n" line ends. Stored as code page 932 with CR LF line ends; a character without a
// Shift-JIS code is a failure.
void save_script(DataSet& data, const std::string& script_name, const char* text);

// The name file of a scene ("adv\firstload%d") or a gallery entry
// ("adv\set\gly\g_load%d"): the script name, nothing else.
void save_name_file(DataSet& data, const std::string& asset_name, const std::string& script_name);

// Creates the folders of the story's pictures, so that save_picture can write there.
void make_story_folders(DataSet& data);
