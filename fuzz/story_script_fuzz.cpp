// Fuzz target of the story script loader and interpreter: the input is a
// Shift-JIS script file, played as scene 0 (fuzz/script_scene.h). Whatever the
// bytes, nothing may crash, hang, leak or read outside a buffer.
#include <cstddef>
#include <cstdint>

#include "fuzz/script_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run_script_scene(data, size, false);
    return 0;
}
