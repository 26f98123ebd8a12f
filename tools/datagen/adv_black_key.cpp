#include "story_pictures.h"

void keep_black_visible(Canvas& canvas) {
    cairo_surface_flush(canvas.surface);
    unsigned char* data = cairo_image_surface_get_data(canvas.surface);
    const int stride = cairo_image_surface_get_stride(canvas.surface);
    for (int y = 0; y < canvas.height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.width; ++x) {
            // Premultiplied: colour 0 with some alpha is black; one step up in each
            // channel stays black to the eye but is no longer the key.
            if ((row[x] >> 24) != 0 && (row[x] & 0xFFFFFFu) == 0) row[x] |= 0x010101u;
        }
    }
    cairo_surface_mark_dirty(canvas.surface);
}

void save_story_picture(DataSet& data, const std::string& asset_name, Canvas& canvas) {
    keep_black_visible(canvas);
    save_picture(data, asset_name, canvas);
}
