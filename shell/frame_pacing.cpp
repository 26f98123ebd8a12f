/*
 * Holds each frame to at least frame_ms by sleeping out the rest: 20 ms elapsed sleeps 12 ms, and
 * 40 ms elapsed sleeps 0.
 */
#include "shell/frame_pacing.h"

#include "platform/platform.h"
#include "shell/shared/game_state.h"

int32_t frame_wait_ms(int32_t now, int32_t last_frame_end) {
    const uint32_t elapsed = (static_cast<uint32_t>(now) - static_cast<uint32_t>(last_frame_end)) & 0x7FFFFFFFu;
    return elapsed < static_cast<uint32_t>(frame_ms) ? frame_ms - static_cast<int32_t>(elapsed) : 0;
}

void pace_frame() {
    const int32_t wait = frame_wait_ms(GetTickMs(), game.last_frame_time);
    if (wait > 0) SleepMs(wait);
    game.last_frame_time = GetTickMs();
}
