#include "shell/screen_records.h"

TitleMenuState title_menu_state;
ReadySequence ready_sequence;
ClearSequence clear_sequence;
ResultScreen result_screen;
GalleryState gallery_state;
RankingState ranking_state;
OptionsState options_state;
StageSelectState stage_select_state;

void create_screen_records() {
    title_menu_state = TitleMenuState{};
    ready_sequence = ReadySequence{};
    clear_sequence = ClearSequence{};
    result_screen = ResultScreen{};
    gallery_state = GalleryState{};
    load_gallery(gallery_state);
    ranking_state = RankingState{};
    load_ranking_screen(ranking_state);
    options_state = OptionsState{};
    stage_select_state = StageSelectState{};
}
