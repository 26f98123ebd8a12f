/*
 * Places a picture in an output, centred, either at a whole-number scale or at the largest size
 * that keeps its shape. The scaled size is rounded to the nearest pixel and then kept inside the
 * output.
 */
#include "platform/picture_fit.h"

#include <algorithm>
#include <cstdint>

PictureRect fit_picture(int output_width, int output_height, int picture_width, int picture_height, bool smooth) {
    PictureRect rect;
    if (output_width <= 0 || output_height <= 0 || picture_width <= 0 || picture_height <= 0) return rect;
    // Example: a 1920x1080 output and a 320x240 picture give min(6, 4) = 4, so sharp mode draws
    // 1280x960 at x 320, y 60.
    const int whole = std::min(output_width / picture_width, output_height / picture_height);
    if (!smooth && whole >= 1) {
        rect.width = picture_width * whole;
        rect.height = picture_height * whole;
    } else if (static_cast<int64_t>(output_width) * picture_height >=
               static_cast<int64_t>(output_height) * picture_width) {
        // wider than the picture: bars left and right
        rect.height = output_height;
        // Rounds to nearest by adding half the divisor, in 64 bits against overflow: 700 high for
        // 320x240 gives (224000 + 120) / 240 = 933 wide.
        rect.width = static_cast<int>((static_cast<int64_t>(output_height) * picture_width + picture_height / 2) /
                                      picture_height);
    } else {
        // taller: bars above and below
        rect.width = output_width;
        rect.height =
            static_cast<int>((static_cast<int64_t>(output_width) * picture_height + picture_width / 2) / picture_width);
    }
    // Keeps at least one pixel each way, so a tiny output still gets a visible rectangle.
    rect.width = std::clamp(rect.width, 1, output_width);
    rect.height = std::clamp(rect.height, 1, output_height);
    rect.x = (output_width - rect.width) / 2;
    rect.y = (output_height - rect.height) / 2;
    return rect;
}
