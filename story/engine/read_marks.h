// What the player has read: one mark per page read, kept across plays in a
// file of its own in the save folder. A page is named by its script file and
// its bytes, so a page whose script changed on disk no longer counts as read
// while the rest of the file still does.
//
// The file: "QRM1", the number of marks (uint32), then each mark (uint64),
// strictly ascending, all little-endian: eight bytes a page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr const char* read_marks_path = "save\\readmark.dat";
constexpr size_t max_read_marks = size_t{1} << 18;  // pages kept at most: the bound of the file and its memory

// The marks of a file's bytes; false (and no marks) when the bytes are no
// read-marks file or a damaged one.
bool parse_read_marks(const uint8_t* bytes, size_t size, std::vector<uint64_t>& marks);

// The bytes of a file that holds these marks (ascending, unique).
std::vector<uint8_t> format_read_marks(const std::vector<uint64_t>& marks);

// True when the page the scene waits at now was read before.
bool current_page_read();

// The reader went on from the page (or the pause at `pos`) the scene waits
// at: it counts as read.
void note_page_read(int32_t pos);

// A fresh page begins at the script's read position.
void note_page_start();

// Writes the file when marks were added since it was read or written.
void keep_read_marks();
