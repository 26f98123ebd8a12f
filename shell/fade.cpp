#include "shell/fade.h"

#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "shell/shared/game_state.h"
#include "story/engine/story_start.h"

void step_fade() {
    const bool fading_out = game.fade_out_active == 1;
    if (game.fade_level < 255 && fading_out) game.fade_level += 5;
    if (game.fade_level > 0 && game.fade_in_active == 1) game.fade_level -= 5;
    if (game.fade_level >= 255 && fading_out) {
        game.fade_out_active = 0;
        if (game.game_mode == mode_title) {
            game.score = 0;
            game.score_chain = 0;
            if (game.saved_progress == 0) {
                game.fade_level = 0;
                start_story(0);
                game.game_mode = mode_story;
                StopSound(sound_handle(sound_title_bgm));
            } else {
                game.fade_in_active = 1;
                game.fade_level = 255;
                game.game_mode = mode_stage_select;
                return;
            }
        } else {
            // The title left mode 0 (gallery, ranking) while its fade ran: come
            // back out of the black instead of staying dark for good.
            game.fade_in_active = 1;
        }
    }
    if (game.fade_level <= 0 && game.fade_in_active == 1) game.fade_in_active = 0;
}
