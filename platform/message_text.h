// The text of a message box, wrapped so that the box fits on a screen.
#pragma once

#include <cstddef>
#include <string>

// A message box of this many columns of text stays well inside an 800-pixel screen.
constexpr size_t kMessageBoxColumns = 60;

// Breaks each line of `text` at spaces so that no line is longer than
// `columns` bytes (a word longer than that, such as a long path, is broken
// inside, after a '/' where it has one). Line breaks already in the text stay.
std::string wrap_message(const std::string& text, size_t columns);
