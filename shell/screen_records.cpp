/*
 * Resets each screen and stage-sequence record to its default. The gallery and ranking records
 * load their data only after their own reset, so the reset cannot wipe what they load.
 */
#include "shell/screen_records.h"
#include "screens/screen_states.h"
#include "stage/stage_state.h"

void create_screen_records() {
    screens.title_menu_state = TitleMenuState{};
    stage_state.ready_sequence = ReadySequence{};
    stage_state.clear_sequence = ClearSequence{};
    stage_state.result_screen = ResultScreen{};
    screens.gallery_state = GalleryState{};
    load_gallery(screens.gallery_state);
    screens.ranking_state = RankingState{};
    load_ranking_screen(screens.ranking_state);
    screens.options_state = OptionsState{};
    screens.stage_select_state = StageSelectState{};
}
