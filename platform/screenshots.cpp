/*
 * Names each shot after the local time and claims the name with an exclusive create, trying
 * numbered suffixes. It then expands the 16-bit surface into 8-bit RGB triples and writes the PNG
 * over the claimed path.
 */
#include "platform/screenshots.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/compositor.h"
#include "platform/image_codec.h"
#include "platform/platform.h"

std::string screenshot_name(const std::tm& t, int attempt) {
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, so both are adjusted.
    std::snprintf(name, sizeof name, "quillondra-%04d-%02d-%02d-%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::string result = name;
    // Attempt 1 has no suffix, so the first shot in a second keeps the plain name.
    if (attempt > 1) result += "-" + std::to_string(attempt);
    return result + ".png";
}

std::string write_screenshot(const std::string& folder, const Surface565& surface) {
    // mkdir makes one level only. An EEXIST result lets an existing folder through.
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        LogMessage(LogCategory::video, "screenshot not written: cannot create %s: %s", folder.c_str(),
                   std::strerror(errno));
        return {};
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Claim a name no other shot has (O_EXCL), then write the picture into it.
    std::string path;
    // Up to 100 names are tried, and the loop stops at the first one claimed. If all of them are
    // taken, path stays empty and nothing is written.
    for (int attempt = 1; attempt <= 100 && path.empty(); ++attempt) {
        const std::string candidate = folder + "/" + screenshot_name(local, attempt);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            path = candidate;
        } else if (errno != EEXIST) {
            LogMessage(LogCategory::video, "screenshot not written: %s: %s", candidate.c_str(), std::strerror(errno));
            return {};
        }
    }
    if (path.empty()) return {};
    std::vector<uint8_t> rgb(static_cast<size_t>(surface.width) * surface.height * 3);
    // The second bound stops the copy at width * height pixels even when pixels holds more.
    for (size_t i = 0; i < surface.pixels.size() && i * 3 + 2 < rgb.size(); ++i) {
        int r, g, b;
        unpack_565(surface.pixels[i], r, g, b);
        rgb[i * 3] = static_cast<uint8_t>(r);
        rgb[i * 3 + 1] = static_cast<uint8_t>(g);
        rgb[i * 3 + 2] = static_cast<uint8_t>(b);
    }
    if (!write_png_rgb(path, surface.width, surface.height, rgb.data())) {
        ::unlink(path.c_str());
        LogMessage(LogCategory::video, "screenshot not written: %s: the PNG could not be written", path.c_str());
        return {};
    }
    LogMessage(LogCategory::video, "screenshot written to %s", path.c_str());
    return path;
}
