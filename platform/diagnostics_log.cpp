// The diagnostics log behind LogEnabled and LogMessage.
#include "platform/diagnostics_log.h"

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace {

struct DiagnosticsLog {
    FILE* out = nullptr;
    bool owns_file = false;
    int64_t frame = -1;  // -1 before the first frame
    std::array<int64_t, static_cast<size_t>(LogCategory::count)> counts{};
};

DiagnosticsLog g_log;

}  // namespace

const char* log_category_name(LogCategory category) {
    switch (category) {
        case LogCategory::system:
            return "system";
        case LogCategory::video:
            return "video";
        case LogCategory::audio:
            return "audio";
        case LogCategory::data:
            return "data";
        case LogCategory::script:
            return "script";
        case LogCategory::stage:
            return "stage";
        case LogCategory::save:
            return "save";
        case LogCategory::count:
            break;
    }
    return "other";
}

bool open_diagnostics_log(const std::string& path, std::string& error) {
    close_diagnostics_log();
    const int64_t frame = g_log.frame;
    g_log = DiagnosticsLog{};
    g_log.frame = frame;
    if (path == "-") {
        g_log.out = stderr;
        return true;
    }
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = path + ": cannot write the log: " + std::strerror(errno);
        return false;
    }
    g_log.out = f;
    g_log.owns_file = true;
    return true;
}

void close_diagnostics_log() {
    if (!g_log.out) return;
    std::string summary;
    int64_t total = 0;
    for (size_t i = 0; i < g_log.counts.size(); ++i) {
        if (g_log.counts[i] == 0) continue;
        total += g_log.counts[i];
        summary += std::string(summary.empty() ? "" : ", ") + log_category_name(static_cast<LogCategory>(i)) + " " +
                   std::to_string(g_log.counts[i]);
    }
    std::fprintf(g_log.out, "summary: %lld line%s%s%s%s\n", static_cast<long long>(total), total == 1 ? "" : "s",
                 summary.empty() ? "" : " (", summary.c_str(), summary.empty() ? "" : ")");
    if (g_log.owns_file)
        std::fclose(g_log.out);
    else
        std::fflush(g_log.out);
    g_log.out = nullptr;
}

void set_diagnostics_frame(int64_t frame) { g_log.frame = frame; }

int64_t diagnostics_frame() { return g_log.frame; }

int64_t diagnostics_count(LogCategory category) {
    const auto i = static_cast<size_t>(category);
    return i < g_log.counts.size() ? g_log.counts[i] : 0;
}

bool LogEnabled() { return g_log.out != nullptr; }

void LogMessage(LogCategory category, const char* format, ...) {
    if (!g_log.out || !format) return;
    const auto i = static_cast<size_t>(category);
    if (i < g_log.counts.size()) ++g_log.counts[i];
    if (g_log.frame < 0)
        std::fprintf(g_log.out, "[start-up] ");
    else
        std::fprintf(g_log.out, "[frame %lld] ", static_cast<long long>(g_log.frame));
    std::fprintf(g_log.out, "%s: ", log_category_name(category));
    va_list args;
    va_start(args, format);
    std::vfprintf(g_log.out, format, args);
    va_end(args);
    std::fputc('\n', g_log.out);
    if (!g_log.owns_file) std::fflush(g_log.out);
}
