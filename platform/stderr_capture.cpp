/*
 * Redirects file descriptor 2 to a temporary file for the lifetime of the object, then restores it
 * and replays the captured lines into the log or into *sink. Nothing is captured when the
 * diagnostics log writes to stderr, or when the temporary file or dup fails; file_ is then null
 * and the destructor does nothing.
 */
#include "platform/stderr_capture.h"

#include <unistd.h>

#include "platform/diagnostics_log.h"

StderrCapture::StderrCapture(LogCategory category, std::string* sink) : category_(category), sink_(sink) {
    if (diagnostics_log_state().out == stderr) return;
    // Buffered stderr output is flushed first, so it still reaches the real stderr rather than the
    // capture.
    std::fflush(stderr);
    file_ = std::tmpfile();
    if (!file_) return;
    saved_ = ::dup(2);
    if (saved_ < 0 || ::dup2(::fileno(file_), 2) < 0) {
        if (saved_ >= 0) ::close(saved_);
        saved_ = -1;
        std::fclose(file_);
        file_ = nullptr;
    }
}

StderrCapture::~StderrCapture() {
    if (!file_) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    std::rewind(file_);
    char line[512];
    int lines = 0;
    // a library that writes without end is cut short
    while (lines < 200 && std::fgets(line, sizeof line, file_)) {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (text.empty()) continue;
        ++lines;
        if (sink_) {
            *sink_ += (sink_->empty() ? "library: " : "\nlibrary: ") + text;
        } else {
            LogMessage(category_, "library: %s", text.c_str());
        }
    }
    std::fclose(file_);
}
