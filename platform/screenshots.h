// F12 screenshots of the windowed game: the frame as presented, 800 x 600, as
// a PNG named after the date and time in the screenshots folder.
#pragma once

#include <ctime>
#include <string>

struct Surface565;

// "quillondra-2024-05-01-21-07-33.png"; a second shot in the same second gets
// "-2", then "-3" (attempt counts from 1).
std::string screenshot_name(const std::tm& local_time, int attempt);

// Writes the surface (what a 16-bit screen shows) into the folder, creating the
// folder when missing, under a name not used yet. Returns the file's path, or
// an empty string when it could not be written; either way the log says so.
std::string write_screenshot(const std::string& folder, const Surface565& surface);
