// Pictures by handle and the draw operations, over our software compositor.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/compositor.h"
#include "platform/data_files.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {

// Handles are 1-based indices; a freed handle's place is reused.
std::vector<std::unique_ptr<Picture>> pictures;
std::vector<int> free_handles;

const Picture* picture_of(int handle) {
    if (handle <= 0 || handle > static_cast<int>(pictures.size())) return nullptr;
    const Picture* picture = pictures[handle - 1].get();
    if (!picture || picture->width <= 0 || picture->height <= 0) return nullptr;
    return picture;
}

int store_picture(std::unique_ptr<Picture> picture) {
    if (!free_handles.empty()) {
        const int handle = free_handles.back();
        free_handles.pop_back();
        pictures[handle - 1] = std::move(picture);
        return handle;
    }
    pictures.push_back(std::move(picture));
    return static_cast<int>(pictures.size());
}

// Why a picture's bytes did not decode, for the log.
const char* picture_failure(const std::vector<uint8_t>& bytes) {
    const auto starts = [&](std::initializer_list<uint8_t> head) {
        return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
    };
    if (starts({0x89, 'P', 'N', 'G'})) return "a damaged or unsupported PNG picture";
    if (starts({0xFF, 0xD8})) return "a damaged or unsupported JPEG picture";
    if (starts({'B', 'M'})) return "a damaged or unsupported BMP picture";
    return "not a PNG, JPEG or BMP picture";
}

Surface565* draw_target() {
    PlatformState& p = platform_state();
    return p.back_buffer.pixels.empty() ? nullptr : &p.back_buffer;
}

}  // namespace

Colour MakeColour(int r, int g, int b) {
    return (static_cast<Colour>(std::clamp(r, 0, 255)) << 16) |
           (static_cast<Colour>(std::clamp(g, 0, 255)) << 8) |
           static_cast<Colour>(std::clamp(b, 0, 255));
}

int SetDrawTarget(int target) { return target == -2 ? 0 : -1; }

int ClearScreen() {
    if (Surface565* dst = draw_target()) fill_surface(*dst, 0);
    return 0;
}

int SetDrawBrightness(int r, int g, int b) {
    DrawParams& d = platform_state().draw;
    d.bright_r = std::clamp(r, 0, 255);
    d.bright_g = std::clamp(g, 0, 255);
    d.bright_b = std::clamp(b, 0, 255);
    return 0;
}

int SetBlendMode(int mode, int parameter) {
    DrawParams& d = platform_state().draw;
    d.blend_mode = (mode >= 0 && mode <= 3) ? mode : 0;
    d.blend_param = std::clamp(parameter, 0, 255);
    return 0;
}

int LoadImageFile(const char* path, int) {
    if (!path) return -1;
    std::vector<uint8_t> bytes;
    if (!read_whole_data_file(path, bytes)) return -1;
    auto picture = std::make_unique<Picture>();
    if (!decode_picture(bytes.data(), bytes.size(), platform_state().colour_key, *picture)) {
        LogMessage(LogCategory::data, "%s: cannot decode: %s", path, picture_failure(bytes));
        return -1;
    }
    return store_picture(std::move(picture));
}

int FreeImage(int handle, int) {
    if (handle <= 0 || handle > static_cast<int>(pictures.size()) || !pictures[handle - 1]) {
        return -1;
    }
    pictures[handle - 1].reset();
    free_handles.push_back(handle);
    return 0;
}

int CreateRenderTarget(int width, int height, int) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return -1;
    auto picture = std::make_unique<Picture>();
    picture->width = width;
    picture->height = height;
    picture->pixels.assign(static_cast<size_t>(width) * height, 0);
    return store_picture(std::move(picture));
}

int GetDrawScreenGraph(int x1, int y1, int x2, int y2, int handle, int) {
    Surface565* src = draw_target();
    if (!src || handle <= 0 || handle > static_cast<int>(pictures.size())) return -1;
    Picture* picture = pictures[handle - 1].get();
    if (!picture || x2 - x1 != picture->width || y2 - y1 != picture->height) return -1;
    copy_surface_rect(*src, x1, y1, *picture);
    return 0;
}

int GetImageSize(int handle, int* width, int* height) {
    const Picture* picture = picture_of(handle);
    if (!picture) return -1;
    if (width) *width = picture->width;
    if (height) *height = picture->height;
    return 0;
}

int DrawImage(int x, int y, int handle, int transparent) {
    const Picture* picture = picture_of(handle);
    Surface565* dst = draw_target();
    if (!picture || !dst) return -1;
    composite_image(*dst, *picture, x, y, transparent != 0, false, platform_state().draw);
    return 0;
}

int DrawImageMirrored(int x, int y, int handle, int transparent) {
    const Picture* picture = picture_of(handle);
    Surface565* dst = draw_target();
    if (!picture || !dst) return -1;
    composite_image(*dst, *picture, x, y, transparent != 0, true, platform_state().draw);
    return 0;
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    const Picture* picture = picture_of(handle);
    Surface565* dst = draw_target();
    if (!picture || !dst) return -1;
    composite_stretched(*dst, *picture, x1, y1, x2, y2, transparent != 0, platform_state().draw);
    return 0;
}

int DrawImageRotated(int cx, int cy, double scale, double angle, int handle, int transparent,
                     int mirror) {
    const Picture* picture = picture_of(handle);
    Surface565* dst = draw_target();
    if (!picture || !dst) return -1;
    composite_rotated(*dst, *picture, cx, cy, scale, angle, transparent != 0, mirror != 0,
                      platform_state().draw);
    return 0;
}

int DrawLine(int x1, int y1, int x2, int y2, Colour colour, int thickness) {
    Surface565* dst = draw_target();
    if (!dst) return -1;
    composite_line(*dst, x1, y1, x2, y2, colour, std::max(1, thickness), platform_state().draw);
    return 0;
}

int DrawBox(int x1, int y1, int x2, int y2, Colour colour, int fill) {
    Surface565* dst = draw_target();
    if (!dst) return -1;
    composite_box(*dst, x1, y1, x2, y2, colour, fill != 0, platform_state().draw);
    return 0;
}
