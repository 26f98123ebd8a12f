// The three files of the "save" folder: sound settings, progress, hi-scores.
#pragma once

#include <cstdint>

void read_settings_file();
void write_settings_file();
void read_save_file();
void save_progress();
void read_hiscore_file();
void record_hiscore();
// Reads up to ten scores of "save\\HiScore.dat"; entries past the end of a
// short file are 0. Returns false when the file does not open.
bool read_score_file(int32_t scores[10]);
void write_save_and_hiscore_files();
