// The ten stages: "map\MAP%d.txt" and "map\setting\setting%d.txt" for stages 0 to 9.
#pragma once

#include "data_set.h"

void write_stage_files(DataSet& data);
