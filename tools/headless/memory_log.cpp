/*
 * Samples this process's resident memory from /proc/self/statm and writes it with the frame number
 * to a soak log when a sample is due.
 */
#include "memory_log.h"

#include <unistd.h>

#include <cinttypes>

int64_t resident_kb() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long long pages_total = 0, pages_resident = 0;
    const int got = std::fscanf(f, "%lld %lld", &pages_total, &pages_resident);
    std::fclose(f);
    if (got != 2) return -1;
    // Statm's second field counts resident pages, so 5000 pages of 4096 bytes give 5000 * 4 =
    // 20000 kB.
    return static_cast<int64_t>(pages_resident) * (::sysconf(_SC_PAGESIZE) / 1024);
}

void log_memory(FILE* log, int64_t frame, bool last) {
    if (!log || (!last && frame % memory_log_interval != 0)) return;
    std::fprintf(log, "%" PRId64 " %" PRId64 "\n", frame, resident_kb());
    std::fflush(log);
}
