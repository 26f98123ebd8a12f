// Fuzz target of the port settings file: the input is the file's text. What
// it gives is in range (volumes, auto-advance times, window sizes, no key
// bound to a fixed key), and the text written back reads as the same
// settings and writes as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/key_names.h"
#include "platform/port_settings.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "port_settings: %s\n", what);
    std::abort();
}

void check(const PortSettings& s) {
    if (s.volume < 0 || s.volume > 100 || s.music_volume < 0 || s.music_volume > 100 || s.effects_volume < 0 ||
        s.effects_volume > 100) {
        broken("a volume out of 0..100");
    }
    if (s.auto_delay_ms < 0 || s.auto_delay_ms > 60000 || s.auto_char_ms < 0 || s.auto_char_ms > 1000) {
        broken("an auto-advance time out of range");
    }
    if (s.scale < 1 || s.scale > 8) broken("a scale out of 1..8");
    if ((s.window_width != 0 || s.window_height != 0) &&
        (s.window_width < kMinWindowWidth || s.window_height < kMinWindowHeight || s.window_width > kMaxWindowSide ||
         s.window_height > kMaxWindowSide)) {
        broken("a window size out of range");
    }
    for (int code : s.bindings) {
        if (code <= 0 || code > 255 || key_is_fixed(code)) broken("a game key bound to no key or a fixed key");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int damaged = 0;
    const PortSettings settings = parse_port_settings(text, damaged);
    if (damaged < 0) broken("a negative count of damaged lines");
    check(settings);
    const std::string written = format_port_settings(settings);
    int again = -1;
    const PortSettings back = parse_port_settings(written, again);
    if (again != 0) broken("the written file has damaged lines");
    check(back);
    if (format_port_settings(back) != written) broken("the written file does not write back the same");
    return 0;
}
