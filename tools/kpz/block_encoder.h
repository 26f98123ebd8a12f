// The encoder of compressed archive members: a whole file into one compressed
// block (its 9-byte header included) that decode_compressed_block reads back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The byte that occurs least often in the data (the lowest of equals): the
// marker that costs the fewest escapes.
uint8_t choose_marker_byte(const uint8_t* data, size_t size);

// Encodes `size` bytes (at most kMaxArchiveMemberBytes). Matches of 4 to 8195
// bytes up to 16 MiB back are found through hash chains and taken when they
// are cheaper than the literal bytes, with a one-byte look-ahead.
std::vector<uint8_t> encode_compressed_block(const uint8_t* data, size_t size);
