#include "shell/fade.h"

#include "shell/new_game.h"
#include "shell/shared/game_state.h"

void step_fade() {
    const bool fading_out = game.fade_out_active == 1;
    if (game.fade_level < 255 && fading_out) game.fade_level += 5;
    if (game.fade_level > 0 && game.fade_in_active == 1) game.fade_level -= 5;
    if (game.fade_level >= 255 && fading_out) {
        game.fade_out_active = 0;
        if (game.game_mode == mode_title) {
            start_new_game();
        } else {
            // The title left mode 0 (gallery, ranking) while its fade ran: come
            // back out of the black instead of staying dark for good.
            game.fade_in_active = 1;
        }
    }
    if (game.fade_level <= 0 && game.fade_in_active == 1) game.fade_in_active = 0;
}
