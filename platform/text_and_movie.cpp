// Text drawing and the opening movie. Fonts and movie decoding are not built
// yet: text draws nothing and a movie ends at once, as a missing one does.
#include <cstdarg>

#include "platform/platform.h"

namespace {
int next_font = 1;
}

int DrawText(int, int, const char* text, Colour, Colour) { return text ? 0 : -1; }

int DrawFormattedText(int, int, Colour, const char* format, ...) { return format ? 0 : -1; }

int CreateFontToHandle(const char*, int size, int, int) { return size > 0 ? next_font++ : -1; }

int DeleteFontHandle(int handle) { return handle > 0 ? 0 : -1; }

int DrawTextWithFont(int, int, const char* text, Colour, int font, Colour) {
    return text && font > 0 ? 0 : -1;
}

int PlayMovie(const char*, int, int) { return 0; }
