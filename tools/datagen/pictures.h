// The picture families of the sample data set. Each writes its files into the data
// set and stops at the first failure (recorded in the data set).
#pragma once

#include "data_set.h"

// Floor tiles, the tree and the ten shrine orbs.
void write_field_pictures(DataSet& data);
// The player alone: standing and walking, missed grab, wading, defeat, smoke puff.
void write_player_pictures(DataSet& data);
// The imps alone and with the player: idle, walking, finished, wind-up, capture,
// held and held stunned, stunned.
void write_imp_pictures(DataSet& data);
// Stage overlays: score digits, roulette, gauge, ready/go/clear, wipes, game over.
void write_stage_ui_pictures(DataSet& data);
// Title screen, its menu strip and highlights, and the ranking background.
void write_title_pictures(DataSet& data);
// Options panel and stage select screen.
void write_menu_pictures(DataSet& data);
