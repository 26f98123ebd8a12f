// The records of the screens and stage sequences, created once at start-up
// and kept for the whole run.
#pragma once

#include "screens/gallery.h"
#include "screens/options.h"
#include "screens/ranking.h"
#include "screens/stage_select.h"
#include "screens/title_menu.h"
#include "stage/stage_sequences.h"

extern TitleMenuState title_menu_state;
extern ReadySequence ready_sequence;
extern ClearSequence clear_sequence;
extern ResultScreen result_screen;
extern GalleryState gallery_state;
extern RankingState ranking_state;
extern OptionsState options_state;
extern StageSelectState stage_select_state;

// Creates the records in their start-up order; the gallery and the ranking
// screen load their pictures, the ranking screen reads the hi-score table.
void create_screen_records();
