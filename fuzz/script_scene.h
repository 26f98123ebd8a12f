// The run of one script input as a story scene, shared by the script targets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Writes the input as scene 0's first script (after UTF-8's byte-order mark
// with utf8) and plays the scene for up to 75 frames with the reader's input.
// The first call sets up the folder beside it, for one of the two encodings.
void run_script_scene(const uint8_t* data, size_t size, bool utf8);

}  // namespace fuzz
