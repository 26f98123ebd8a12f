// Fuzz target of the picture decoders: the input is a PNG, JPEG or BMP file
// (found by its signature, as LoadImageFile finds it). It is decoded with the
// game's green colour key and without one; a picture that decodes must be
// whole, its header must pass the check made when a picture is loaded (a
// good picture is never refused there), the two decodings must agree on
// every colour, exactly the key's pixels must be transparent, and the picture
// is drawn plainly, mirrored, stretched and rotated onto a small screen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/compositor.h"
#include "platform/image_codec.h"

namespace {

constexpr int32_t green_key = 0x00FF00;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "picture: %s\n", what);
    std::abort();
}

bool whole(const Picture& p) {
    return p.width > 0 && p.height > 0 &&
           p.pixels.size() == static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Picture keyed, plain;
    const bool keyed_ok = decode_picture(data, size, green_key, keyed);
    const bool plain_ok = decode_picture(data, size, -1, plain);
    if (keyed_ok != plain_ok) broken("the colour key changes whether the file decodes");
    if (!keyed_ok) {
        if (keyed.width != 0 || !keyed.pixels.empty()) broken("a refused file changed the picture");
        return 0;
    }
    if (!picture_header_reads(data, size)) broken("a picture that decodes fails the load's header check");
    if (!whole(keyed) || !whole(plain)) broken("a decoded picture is not whole");
    if (keyed.width != plain.width || keyed.height != plain.height) broken("the sizes differ");
    for (size_t i = 0; i < keyed.pixels.size(); ++i) {
        const uint32_t k = keyed.pixels[i], p = plain.pixels[i];
        if ((k & 0xFFFFFF) != (p & 0xFFFFFF)) broken("the colour key changed a colour");
        const bool is_key = (p & 0xFFFFFF) == static_cast<uint32_t>(green_key);
        if (is_key ? (k >> 24) != 0 : k != p) broken("the colour key was applied wrongly");
    }
    Surface565 screen;
    screen.width = 24;
    screen.height = 18;
    screen.pixels.assign(static_cast<size_t>(screen.width) * screen.height, 0x1234);
    DrawParams params;
    params.blend_mode = 1;
    params.blend_param = 200;
    composite_image(screen, keyed, -keyed.width / 2, 3, true, false, params);
    composite_image(screen, keyed, 5, -keyed.height / 2, true, true, DrawParams{});
    composite_stretched(screen, keyed, 2, 2, 20, 15, true, params);
    composite_rotated(screen, keyed, 12, 9, 0.05, 0.7, true, true, params);
    Picture copy;
    copy.width = 8;
    copy.height = 8;
    copy_surface_rect(screen, 4, 4, copy);
    return 0;
}
