// What the system libraries print on stderr while they start (ALSA's lines
// when there is no sound card, a complaint about XDG_RUNTIME_DIR) is kept off
// the player's terminal: while a StderrCapture lives, stderr goes to a
// temporary file, and its lines then go to the diagnostics log, or to a text
// the caller logs later. When the log itself is stderr (--log -) nothing is
// captured: the libraries' lines show as they come.
#pragma once

#include <cstdio>
#include <string>

#include "platform/platform.h"

class StderrCapture {
public:
    // sink null: the lines go to the log under `category` at the end;
    // otherwise they are added to *sink, one "library: LINE" per line.
    explicit StderrCapture(LogCategory category, std::string* sink = nullptr);
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

private:
    LogCategory category_;
    std::string* sink_;
    int saved_ = -1;
    FILE* file_ = nullptr;
};
