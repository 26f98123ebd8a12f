/*
 * Draws 30 black one-pixel lines at half alpha, each 10 across and 200 down, then turns blending
 * off.
 */
#include "story/view/rain_effect.h"

#include "platform/platform.h"

void draw_rain() {
    SetBlendMode(BlendMode::alpha, 128);
    const Colour black = MakeColour(0, 0, 0);
    for (int i = 0; i < 30; ++i) {
        const int x = RandomUpTo(800);
        // Moving the start up 100 lets streaks begin above the screen.
        const int y = RandomUpTo(600) - 100;
        DrawLine(x, y, x + 10, y + 200, black, 1);
    }
    SetBlendMode(BlendMode::none, 0);
}
