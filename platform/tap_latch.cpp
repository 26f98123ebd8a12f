/*
 * tap_went_down marks codes during a pump. tap_pump_done latches the codes that went down and are
 * up again, then clears `pressed`. tap_down reports a code as down when it is down now or latched;
 * codes outside 0..255 are ignored.
 */
#include "platform/tap_latch.h"

#include <cstddef>

void tap_went_down(TapLatch& latch, int code) {
    if (code >= 0 && code < 256) latch.pressed[static_cast<size_t>(code)] = 1;
}

void tap_pump_done(TapLatch& latch, const uint8_t* down) {
    for (size_t code = 0; code < latch.pressed.size(); ++code) {
        // `down` must hold at least 256 entries. A code pressed and still held is not latched,
        // because its live state already reads as down.
        latch.latched[code] = latch.pressed[code] && !down[code] ? 1 : 0;
    }
    latch.pressed.fill(0);
}

bool tap_down(const TapLatch& latch, int code, bool down) {
    if (down || code < 0 || code >= 256) return down;
    return latch.latched[static_cast<size_t>(code)] != 0;
}
