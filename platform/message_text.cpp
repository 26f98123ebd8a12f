#include "platform/message_text.h"

#include <vector>

namespace {

// Breaks one line of text (no '\n' in it) into lines of at most `columns` bytes.
void wrap_line(const std::string& line, size_t columns, std::string& out) {
    size_t start = 0;
    while (line.size() - start > columns) {
        // the last space within the width, else the last '/', else a hard break
        size_t cut = line.rfind(' ', start + columns);
        if (cut != std::string::npos && cut > start) {
            out.append(line, start, cut - start);
            out += '\n';
            start = cut + 1;
            continue;
        }
        cut = line.rfind('/', start + columns - 1);
        const size_t end = cut != std::string::npos && cut > start ? cut + 1 : start + columns;
        out.append(line, start, end - start);
        out += '\n';
        start = end;
    }
    out.append(line, start, std::string::npos);
}

}  // namespace

std::string wrap_message(const std::string& text, size_t columns) {
    if (columns == 0) return text;
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        wrap_line(text.substr(start, end == std::string::npos ? std::string::npos : end - start), columns, out);
        if (end == std::string::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}
