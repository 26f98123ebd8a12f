// Decoding of PNG, JPEG and BMP pictures into 32-bit pictures, and PNG writing
// for screenshots. Pure computation over byte buffers (plus writing one file).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/compositor.h"

// Decodes a PNG, JPEG or BMP held in memory (the format is found by its signature).
// Pixels equal to the colour key (0xRRGGBB, or -1 for none) get alpha 0 and keep
// their colour. Returns false, leaving out untouched, on anything it cannot decode;
// *out_of_memory (when given) then says whether an allocation failed (the file
// may be sound), rather than the data being damaged. Never throws.
bool decode_picture(const uint8_t* bytes, size_t size, int32_t colour_key, Picture& out, bool* out_of_memory = nullptr);

// The width and height a PNG, JPEG or BMP header declares, when it reads (as
// picture_header_reads).
bool picture_header_size(const uint8_t* bytes, size_t size, int& width, int& height);

// Whether the bytes are a PNG, JPEG or BMP whose header reads: a known
// signature, a size within the decoder's limits and a pixel layout it takes.
// Reads the header only (no pixel data). Every file decode_picture accepts
// passes; a file that passes may still fail to decode further on.
bool picture_header_reads(const uint8_t* bytes, size_t size);

// Writes 8-bit RGB rows (width * 3 bytes each) as a PNG file. false on failure.
bool write_png_rgb(const std::string& path, int width, int height, const uint8_t* rgb);
