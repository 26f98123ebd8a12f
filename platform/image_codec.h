// Decoding of PNG, JPEG and BMP pictures into 32-bit pictures, and PNG writing
// for screenshots. Pure computation over byte buffers (plus writing one file).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/compositor.h"

// Decodes a PNG, JPEG or BMP held in memory (the format is found by its signature).
// Pixels equal to the colour key (0xRRGGBB, or -1 for none) get alpha 0 and keep
// their colour. Returns false, leaving out untouched, on anything it cannot decode.
bool decode_picture(const uint8_t* bytes, size_t size, int32_t colour_key, Picture& out);

// Writes 8-bit RGB rows (width * 3 bytes each) as a PNG file. false on failure.
bool write_png_rgb(const std::string& path, int width, int height, const uint8_t* rgb);
