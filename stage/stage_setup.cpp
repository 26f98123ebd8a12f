#include "stage/stage_setup.h"

#include "shell/game_state.h"

void setup_stage() {
    stage_start_score = score;
    score_chain = 0;
    capture_screen_request = 0;
    ready_active = 0;
    clear_active = 0;
}
