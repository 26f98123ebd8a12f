/*
 * Opens ffmpeg's five shared libraries with dlopen on the first request and fills an FfmpegLibrary
 * with a function pointer for each function the header lists, looked up by name in those
 * libraries. ffmpeg_library does the opening once and hands out the table only when every library
 * opened and every function was found.
 */
#include "platform/ffmpeg_library.h"

#include <dlfcn.h>

#include <string>

#include "platform/platform.h"

namespace {

// The libraries by the names of the versions the program was built with.
const char* const kLibraries[] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

bool open_all(FfmpegLibrary& f) {
    void* handles[std::size(kLibraries)] = {};
    for (size_t i = 0; i < std::size(kLibraries); ++i) {
        // RTLD_NOW resolves every symbol now, so a library with a missing dependency fails here
        // and not at a later call; RTLD_LOCAL keeps their symbols out of the global namespace, so
        // they are reached only through dlsym.
        handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            const char* why = dlerror();
            LogMessage(LogCategory::video, "cannot open %s: %s", kLibraries[i], why ? why : "unknown error");
            return false;
        }
    }
    bool found = true;
    auto find = [&](const char* name) -> void* {
        // Handles are searched in kLibraries order, and the first library that has the name wins.
        for (void* h : handles) {
            if (void* p = dlsym(h, name)) return p;
        }
        LogMessage(LogCategory::video, "ffmpeg's libraries lack %s", name);
        // A missing name does not stop the lookups, so every missing function is logged before
        // false is returned.
        found = false;
        return nullptr;
    };
// Expands to one assignment per listed function, casting dlsym's void* to that function's own
// pointer type.
#define QUILLONDRA_FFMPEG_FIND(name) f.name = reinterpret_cast<decltype(f.name)>(find(#name));
    QUILLONDRA_FFMPEG_FUNCTIONS(QUILLONDRA_FFMPEG_FIND)
#undef QUILLONDRA_FFMPEG_FIND
    // The libraries stay open for the rest of the run.
    return found;
}

}  // namespace

const FfmpegLibrary* ffmpeg_library() {
    static FfmpegLibrary library;
    // A function-local static runs open_all only once, so a failure is not retried and later calls
    // return null at once.
    static const bool opened = open_all(library);
    return opened ? &library : nullptr;
}
