#include "shell/fade.h"

#include "data/asset_catalogue.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "story/engine/story_start.h"

void step_fade() {
    const bool fading_out = fade_out_active == 1;
    if (fade_level < 255 && fading_out) fade_level += 5;
    if (fade_level > 0 && fade_in_active == 1) fade_level -= 5;
    if (fade_level >= 255 && fading_out) {
        fade_out_active = 0;
        if (game_mode == mode_title) {
            score = 0;
            score_chain = 0;
            if (saved_progress == 0) {
                fade_level = 0;
                start_story(0);
                game_mode = mode_story;
                StopSound(sound_handle(sound_title_bgm));
            } else {
                fade_in_active = 1;
                fade_level = 255;
                game_mode = mode_stage_select;
                return;
            }
        } else {
            // The title left mode 0 (gallery, ranking) while its fade ran: come
            // back out of the black instead of staying dark for good.
            fade_in_active = 1;
        }
    }
    if (fade_level <= 0 && fade_in_active == 1) fade_in_active = 0;
}
