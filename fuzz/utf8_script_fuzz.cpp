// Fuzz target of UTF-8 scripts: the input follows UTF-8's byte-order mark in
// a script file played as scene 0 (fuzz/script_scene.h), so that the reveal by
// whole characters, UTF-8 names and choices and the fallback fonts meet every
// byte sequence. Nothing may crash, hang, leak or read outside a buffer.
#include <cstddef>
#include <cstdint>

#include "fuzz/script_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run_script_scene(data, size, true);
    return 0;
}
