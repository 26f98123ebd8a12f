// The data folders of the end-to-end measures, made from the generated sample
// data: the scenes, the stage and the files each measure needs.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

namespace fs = std::filesystem;

// A copy of the sample data without the opening movie, whose scene 0 is the
// given script (UTF-8 here, stored as Shift-JIS).
void make_scene_data(const fs::path& sample, const fs::path& out, const std::string& script_utf8);

// A copy of the sample data without the opening movie, whose scene 0 ends at
// once and whose stage 0 holds 20 imps.
void make_stage_data(const fs::path& sample, const fs::path& out);

// A copy of the sample data without the opening movie.
void make_plain_data(const fs::path& sample, const fs::path& out);

// The story scene of the peer comparison: a JPEG background, three alpha
// character pictures, one gliding back and forth, pages of text revealed a
// character a tick. Its ONScripter twin is written by make_onscripter_scene.
std::string comparison_scene_script();
// The heaviest story frame: background, six slots, all ten free pictures with
// every blend mode, four of them turned, stars, rain and a full page of text.
std::string heaviest_scene_script();
// The same with large pictures turning every frame, one in each blend mode,
// two of them scaled past the screen's height: the heaviest frame a scene can
// ask for that the partial redraw cannot spare.
std::string turning_scene_script();

// ONScripter's folder for the same scene, from the same pictures (`loops`
// passes of two pages and two glides).
void make_onscripter_scene(const fs::path& sample, const fs::path& out, int loops);

// Writes text to a file, converted from UTF-8 to Shift-JIS.
void write_shift_jis(const fs::path& file, const std::string& utf8);

}  // namespace bench
