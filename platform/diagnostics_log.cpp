// The diagnostics log behind LogEnabled and LogMessage.
#include "platform/diagnostics_log.h"

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/text_encoding.h"
#include "platform/platform.h"

// One log state for the whole process, made on first use; every function below reads and writes
// this same object.
DiagnosticsLogState& diagnostics_log_state() {
    static DiagnosticsLogState state;
    return state;
}

// Names each category in the log lines and the summary; count, and any value outside the
// enumerators, print as "other".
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
    // Closing first writes the summary of any log already open and releases its file before the
    // state is reset.
    close_diagnostics_log();
    DiagnosticsLogState& state = diagnostics_log_state();
    // The frame number and the capture setting outlive a reopen; the counts and the kept problems
    // start over.
    const int64_t frame = state.frame;
    const bool capture = state.capture;
    state = DiagnosticsLogState{};
    state.frame = frame;
    state.capture = capture;
    // stderr is not owned, so closing only flushes it and leaves it open.
    if (path == "-") {
        state.out = stderr;
        return true;
    }
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = path + ": cannot write the log: " + std::strerror(errno);
        return false;
    }
    // Written line by line, so that the file can be read while the game runs.
    std::setvbuf(f, nullptr, _IOLBF, 0);
    state.out = f;
    state.owns_file = true;
    return true;
}

void close_diagnostics_log() {
    DiagnosticsLogState& state = diagnostics_log_state();
    if (!state.out) return;
    // Lists only the categories that wrote lines, in enum order: data 3 and script 1 give
    // "summary: 4 lines (data 3, script 1)"; no lines at all give "summary: 0 lines".
    std::string summary;
    int64_t total = 0;
    for (size_t i = 0; i < state.counts.size(); ++i) {
        if (state.counts[i] == 0) continue;
        total += state.counts[i];
        summary += std::string(summary.empty() ? "" : ", ") + log_category_name(static_cast<LogCategory>(i)) + " " +
                   std::to_string(state.counts[i]);
    }
    std::fprintf(state.out, "summary: %lld line%s%s%s%s\n", static_cast<long long>(total), total == 1 ? "" : "s",
                 summary.empty() ? "" : " (", summary.c_str(), summary.empty() ? "" : ")");
    if (state.owns_file)
        std::fclose(state.out);
    else
        std::fflush(state.out);
    state.out = nullptr;
}

void set_diagnostics_frame(int64_t frame) { diagnostics_log_state().frame = frame; }

int64_t diagnostics_frame() { return diagnostics_log_state().frame; }

int64_t diagnostics_count(LogCategory category) {
    const DiagnosticsLogState& state = diagnostics_log_state();
    // An index past the array (count or a stray value) answers 0 instead of reading out of range.
    const auto i = static_cast<size_t>(category);
    return i < state.counts.size() ? state.counts[i] : 0;
}

bool LogEnabled() {
    const DiagnosticsLogState& state = diagnostics_log_state();
    // Capturing alone counts as enabled, so callers still build their messages for the banner
    // while no log is written.
    return state.out != nullptr || state.capture;
}

void LogMessage(LogCategory category, const char* format, ...) {
    DiagnosticsLogState& state = diagnostics_log_state();
    // Returning early here means a message is neither formatted nor counted while both the log and
    // capture are off.
    if ((!state.out && !state.capture) || !format) return;
    std::string message;
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf consumes args while measuring, so the second pass needs its own copy of
    // the list.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    // A format that yields nothing or fails to format leaves message empty, and an empty line is
    // still written and counted.
    if (length > 0) {
        // One byte more for the nul that vsnprintf always writes, trimmed off afterwards.
        message.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(message.data(), message.size(), format, again);
        message.resize(static_cast<size_t>(length));
    }
    va_end(again);
    // Only data, script and stage lines are kept, and only the first max_logged_problems of them;
    // later ones are dropped from the list.
    if (state.capture &&
        (category == LogCategory::data || category == LogCategory::script || category == LogCategory::stage)) {
        if (state.problems.size() < max_logged_problems) state.problems.push_back(message);
    }
    if (!state.out) return;
    const auto i = static_cast<size_t>(category);
    // Counted only when a line is actually written, so capture-only messages never reach the
    // summary.
    if (i < state.counts.size()) ++state.counts[i];
    if (state.frame < 0)
        std::fprintf(state.out, "[start-up] ");
    else
        std::fprintf(state.out, "[frame %lld] ", static_cast<long long>(state.frame));
    // what came from the data (names, text) never reaches the reader raw
    std::fprintf(state.out, "%s: %s\n", log_category_name(category), escaped_utf8_text(message).c_str());
    // An owned file is already line-buffered; a borrowed stream is flushed after each line
    // instead.
    if (!state.owns_file) std::fflush(state.out);
}

int SetLogCapture(int on) {
    DiagnosticsLogState& state = diagnostics_log_state();
    state.capture = on != 0;
    // Turning capture off also forgets the problems kept so far.
    if (!state.capture) state.problems.clear();
    return 0;
}

int LoggedProblemCount() { return static_cast<int>(diagnostics_log_state().problems.size()); }

const char* LoggedProblem(int index) {
    const std::vector<std::string>& problems = diagnostics_log_state().problems;
    // An out-of-range index gives an empty string rather than null; a returned pointer lasts only
    // until the list changes.
    if (index < 0 || static_cast<size_t>(index) >= problems.size()) return "";
    return problems[static_cast<size_t>(index)].c_str();
}

int ForgetLoggedProblems() {
    diagnostics_log_state().problems.clear();
    return 0;
}
