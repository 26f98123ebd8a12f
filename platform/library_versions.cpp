/*
 * Builds the text that --version prints: one line per linked library, naming the running library's
 * version where a call for it is used, and the compile-time version otherwise. Small helpers turn
 * each library's own version encoding into dotted text. The ffmpeg libraries are optional, and a
 * null ffmpeg_library() yields a "not found" line instead.
 */
#include "platform/library_versions.h"

#include <SDL.h>
#include <fluidsynth.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>
#include <vorbis/codec.h>
#include <zlib.h>

#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "platform/ffmpeg_library.h"

namespace {

// The two levels make the argument expand before it is stringized. A single level would give the
// text "FREETYPE_MAJOR" rather than its number.
#define QUILLONDRA_TEXT(x) #x
#define QUILLONDRA_EXPANDED_TEXT(x) QUILLONDRA_TEXT(x)

// Unpacks major from the bits above 16, minor from bits 8..15 and micro from the low 8; for
// example, 0x3A0264 gives 58.2.100.
std::string dotted(unsigned version) {
    return std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 255) + "." +
           std::to_string(version & 255);
}

// Reports both the headers' version and the loaded library's, since the two can differ at run
// time.
std::string sdl_version() {
    SDL_version built, running;
    SDL_VERSION(&built);
    SDL_GetVersion(&running);
    char text[96];
    std::snprintf(text, sizeof text, "%d.%d.%d (built with %d.%d.%d)", running.major, running.minor, running.patch,
                  built.major, built.minor, built.patch);
    return text;
}

// Querying the version needs a library instance. When none can be made, it falls back to the
// header macros, and it frees the instance before returning.
std::string freetype_version() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return QUILLONDRA_EXPANDED_TEXT(FREETYPE_MAJOR) "." QUILLONDRA_EXPANDED_TEXT(
            FREETYPE_MINOR) "." QUILLONDRA_EXPANDED_TEXT(FREETYPE_PATCH);
    }
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

std::string fontconfig_version() {
    // FcGetVersion packs major*10000 + minor*100 + revision, so 21401 gives 2.14.1.
    const int v = FcGetVersion();
    return std::to_string(v / 10000) + "." + std::to_string(v / 100 % 100) + "." + std::to_string(v % 100);
}

// Compile-time text only; libjpeg-turbo is named when its header defines LIBJPEG_TURBO_VERSION.
std::string jpeg_version() {
#ifdef LIBJPEG_TURBO_VERSION
    return "libjpeg-turbo " QUILLONDRA_EXPANDED_TEXT(LIBJPEG_TURBO_VERSION) " (libjpeg " QUILLONDRA_EXPANDED_TEXT(
        JPEG_LIB_VERSION) " interface)";
#else
    return "libjpeg " QUILLONDRA_EXPANDED_TEXT(JPEG_LIB_VERSION);
#endif
}

}  // namespace

// Every line ends in a newline, so the caller can print the whole text straight after its own
// line.
std::string library_versions() {
    std::string text;
    text += "SDL " + sdl_version() + "\n";
    text += std::string("libpng ") + png_get_libpng_ver(nullptr) + "\n";
    text += jpeg_version() + "\n";
    text += std::string("zlib ") + zlibVersion() + "\n";
    text += std::string(vorbis_version_string()) + "\n";
    text += std::string("FluidSynth ") + fluid_version_str() + "\n";
    text += "FreeType " + freetype_version() + "\n";
    text += "fontconfig " + fontconfig_version() + "\n";
    if (const FfmpegLibrary* ff = ffmpeg_library()) {
        text += "libavformat " + dotted(ff->avformat_version()) + ", libavcodec " + dotted(ff->avcodec_version()) +
                ", libavutil " + dotted(ff->avutil_version()) + ", libswscale " + dotted(ff->swscale_version()) +
                ", libswresample " + dotted(ff->swresample_version()) + "\n";
    } else {
        text += "libavformat: not found (no movies)\n";
    }
    return text;
}
