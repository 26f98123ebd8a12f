// --memory-log FILE: the runner's resident memory, sampled every so many
// frames, for soaks: one line "FRAME RSS_KB" per sample.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int64_t memory_log_interval = 10000;  // frames between two samples

// The resident set size of this process in kB, -1 when it cannot be read.
int64_t resident_kb();

// Writes the sample of frame `frame` when it is due (frame 0, every
// memory_log_interval frames, and when `last` is set).
void log_memory(FILE* log, int64_t frame, bool last);
