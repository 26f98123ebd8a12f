/*
 * Converts UTF-8 text to code page 932 through iconv, with a small holder that closes the iconv
 * handle on every return path once it opened. Output is produced in 4096-byte chunks appended to
 * out, and a failure names the first byte that could not be converted, with up to 24 bytes of text
 * before it and 4 bytes from it.
 */
#include "shift_jis.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace {

struct Converter {
    iconv_t handle;
    ~Converter() {
        if (handle != reinterpret_cast<iconv_t>(-1)) iconv_close(handle);
    }
};

}  // namespace

bool utf8_to_cp932(const std::string& utf8, std::string& out, std::string& failure) {
    out.clear();
    Converter converter{iconv_open("CP932", "UTF-8")};
    if (converter.handle == reinterpret_cast<iconv_t>(-1)) {
        failure = "this system's iconv has no CP932 converter";
        return false;
    }
    std::vector<char> input(utf8.begin(), utf8.end());
    char* in = input.data();
    size_t in_left = input.size();
    char buffer[4096];
    while (in_left > 0) {
        char* o = buffer;
        size_t out_left = sizeof buffer;
        const size_t done = iconv(converter.handle, &in, &in_left, &o, &out_left);
        out.append(buffer, static_cast<size_t>(o - buffer));
        // E2BIG only means the chunk filled up, so the loop appends it and continues. Any other
        // error, such as an unmappable character or a malformed sequence, stops conversion with a
        // message.
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            const size_t at = static_cast<size_t>(in - input.data());
            const size_t from = at >= 24 ? at - 24 : 0;
            failure = "no Shift-JIS for the text at byte " + std::to_string(at) + " (\"..." +
                      utf8.substr(from, at - from) + "[" + utf8.substr(at, 4) + "]\")";
            return false;
        }
    }
    return true;
}
