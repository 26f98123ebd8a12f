// Opening a file the game reads, for reading, only when it is a regular file.
// The file is opened without blocking (a named pipe with no writer, a device
// or a socket would otherwise hold the open forever) and its kind checked on
// the open descriptor, so it cannot be swapped between the check and the read.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

// The file at `host_path` opened for reading ("rb"), or nullptr. On failure
// `error` is the errno of the open (ENOENT for a file that is not there) or,
// for anything that is not a regular file, EINVAL with `not_a_file` set.
// `size` (when given) is the file's size at the open.
FILE* open_regular_file(const std::string& host_path, int& error, bool& not_a_file, off_t* size = nullptr);
