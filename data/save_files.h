// The three files of the "save" folder: sound settings, progress, hi-scores.
#pragma once

struct RankingState;

void read_settings_file();
void write_settings_file();
void read_save_file();
void save_progress();
void read_hiscore_file();
void record_hiscore();
void read_ranking_table(RankingState& state);
void write_save_and_hiscore_files();
