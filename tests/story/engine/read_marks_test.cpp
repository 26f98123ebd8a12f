// The read-marks file's bytes: what reads as marks, what is damaged, and that
// what is written reads back.
#include "story/engine/read_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytes_of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The mark is written least significant byte first, eight bytes in all.
std::string mark_bytes(uint64_t mark) {
    std::string s;
    for (int i = 0; i < 8; ++i) s += static_cast<char>(mark >> (8 * i));
    return s;
}

// The layout is the four magic bytes, a four-byte little-endian count, and then each mark in eight
// bytes.
std::string file(uint32_t count, const std::vector<uint64_t>& marks) {
    std::string s = "QRM1";
    for (int i = 0; i < 4; ++i) s += static_cast<char>(count >> (8 * i));
    for (uint64_t m : marks) s += mark_bytes(m);
    return s;
}

TEST(ReadMarks, FilesReadAsMarksOnlyWhenWholeAndAscending) {
    struct Case {
        std::string name;
        std::string bytes;
        bool good;
        std::vector<uint64_t> marks;
    } cases[] = {
        {"none", file(0, {}), true, {}},
        {"three", file(3, {1, 0x1234, ~uint64_t{0}}), true, {1, 0x1234, ~uint64_t{0}}},
        {"empty file", "", false, {}},
        {"other magic", "QRM2" + file(0, {}).substr(4), false, {}},
        {"count past the bytes", file(2, {1}), false, {}},
        {"bytes past the count", file(1, {1, 2}), false, {}},
        {"cut mark", file(1, {1}).substr(0, 15), false, {}},
        {"out of order", file(2, {5, 3}), false, {}},
        {"twice the same", file(2, {5, 5}), false, {}},
        {"count past the bound", file(static_cast<uint32_t>(max_read_marks + 1), {}), false, {}},
    };
    for (const Case& c : cases) {
        // Starting from {99} shows that a successful parse replaces the output and a failed one
        // leaves it empty.
        std::vector<uint64_t> marks = {99};
        const std::vector<uint8_t> b = bytes_of(c.bytes);
        EXPECT_EQ(parse_read_marks(b.data(), b.size(), marks), c.good) << c.name;
        EXPECT_EQ(marks, c.marks) << c.name;
    }
}

TEST(ReadMarks, WrittenMarksReadBackEightBytesAPage) {
    const std::vector<uint64_t> marks = {0, 7, 0x8000000000000000ull};
    const std::vector<uint8_t> bytes = format_read_marks(marks);
    // The size is the 8-byte header plus 8 bytes for each mark.
    EXPECT_EQ(bytes.size(), 8u + 8u * marks.size());
    // The written bytes must match what file() builds, byte for byte.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), file(3, marks));
    std::vector<uint64_t> back;
    ASSERT_TRUE(parse_read_marks(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back, marks);
}

}  // namespace
