// The versions of the libraries the program runs on, for --version: the ones
// loaded at run time where a library can tell, else the ones it was built with.
#pragma once

#include <string>

// One library a line ("SDL 2.26.5"), ending with a newline.
std::string library_versions();
