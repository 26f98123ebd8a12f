// The records of the front-end screens, created once at start-up; each keeps
// its selection for the whole run.
#pragma once

#include "screens/gallery.h"
#include "screens/options.h"
#include "screens/ranking.h"
#include "screens/stage_select.h"
#include "screens/title_menu.h"

struct ScreenStates {
    TitleMenuState title_menu_state;
    GalleryState gallery_state;
    RankingState ranking_state;
    OptionsState options_state;
    StageSelectState stage_select_state;
};

extern ScreenStates screens;
