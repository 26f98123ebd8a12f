/*
 * Tests the data-file layer through its public calls: opening files into numbered handles, reading
 * lines, single bytes and byte blocks, testing for the end, closing, loading whole files, and the
 * archive settings. Each test writes its files into the scratch folder with put_file, opens them,
 * and checks return codes and bytes against what it wrote. Line reading is table-driven: each
 * LineCase lists what successive ReadDataLine calls must return before -1, with buffer sizes
 * chosen to force splits. TearDown resets the shared handle table and archive settings so no test
 * sees another's state.
 */
#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/platform.h"
#include "tests/support/scratch_folder.h"

namespace {

class DataFileTest : public scratch::ScratchFolderTest {
protected:
    void TearDown() override {
        // Runs before the base TearDown so every handle is closed and the archive settings are
        // back to off with an empty extension before the next test starts.
        close_all_data_files();
        SetUseArchive(0);
        SetArchiveExtension("");
        ScratchFolderTest::TearDown();
    }
};

// ---- lines -----------------------------------------------------------------

struct LineCase {
    const char* name;
    std::string contents;
    // Buffer size passed to ReadDataLine, counting the terminating zero, so size 4 leaves room for
    // three bytes of text per call.
    int size;
    std::vector<std::string> lines;  // what each call returns, until -1
};

// Makes gtest print the case name rather than the raw contents, which hold CRs and high bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class DataFileLines : public DataFileTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DataFileLines, ReadsEachLineThenReportsTheEnd) {
    const LineCase& c = GetParam();
    put_file("lines.txt", c.contents);
    const DataFileHandle h = OpenDataFile("lines.txt", 0);
    ASSERT_NE(h, DataFileHandle::none);
    // Right after opening, only an empty file reports its end.
    EXPECT_EQ(DataFileAtEnd(h), c.contents.empty() ? 1 : 0);

    // Each buffer is filled with '#' and made guard bytes longer than the size given, so any write
    // past the size shows up.
    const int guard = 8;  // bytes past the buffer that must stay untouched
    // Runs one call past the expected lines so the final call can be checked for -1.
    for (size_t i = 0; i <= c.lines.size(); ++i) {
        std::vector<char> buffer(static_cast<size_t>(c.size + guard), '#');
        const int n = ReadDataLine(buffer.data(), c.size, h);
        for (int k = c.size; k < c.size + guard; ++k) ASSERT_EQ(buffer[k], '#') << "call " << i;
        if (i == c.lines.size()) {
            EXPECT_EQ(n, -1) << "call " << i;
            // At the end the buffer is still terminated, leaving an empty string.
            EXPECT_EQ(buffer[0], 0);
            break;
        }
        ASSERT_EQ(n, static_cast<int>(c.lines[i].size())) << "call " << i;
        EXPECT_EQ(std::string(buffer.data(), n), c.lines[i]) << "call " << i;
        EXPECT_EQ(buffer[n], 0) << "call " << i;
        // The end flag turns to 1 on the same call that returns the last line, even when that line
        // has no newline, as in last_line_without_newline.
        EXPECT_EQ(DataFileAtEnd(h), i + 1 == c.lines.size() ? 1 : 0) << "call " << i;
    }
    EXPECT_EQ(DataFileAtEnd(h), 1);
    // Reads after the end keep returning -1.
    EXPECT_EQ(ReadDataLine(std::vector<char>(8).data(), 8, h), -1);
}

// A comma-separated row like those the map loader reads.
const std::string kMapRow = "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2";  // 21 cells

// Worked splits at size 4: "ABCDEFGHIJ" gives "ABC", "DEF", "GHI", "J". In exact_fit, "DEF" fills
// the room and its CRLF is consumed with it, so no empty line follows. A two-byte pair that would
// straddle the cut waits for the next call. At size 1 there is no room for text, so each call
// consumes one whole line and returns it empty. In settings_reader the 18-digit line splits into
// 15 digits and then "678".
INSTANTIATE_TEST_SUITE_P(
    DataFile, DataFileLines,
    ::testing::Values(
        LineCase{"lf", "abc\ndef\n", 64, {"abc", "def"}}, LineCase{"crlf", "abc\r\ndef\r\n", 64, {"abc", "def"}},
        LineCase{"lone_cr_is_a_byte", "a\rb\r\nc\r", 64, {"a\rb", "c\r"}}, LineCase{"cr_cr_lf", "a\r\r\n", 64, {"a\r"}},
        LineCase{"last_line_without_newline", "abc\r\ndef", 64, {"abc", "def"}},
        LineCase{"empty_lines", "\n\r\nx\n\n", 64, {"", "", "x", ""}}, LineCase{"empty_file", "", 64, {}},
        LineCase{"long_line_split", "ABCDEFGHIJ\nK", 4, {"ABC", "DEF", "GHI", "J", "K"}},
        LineCase{"exact_fit_takes_its_line_end", "ABCDEF\r\nG\n", 4, {"ABC", "DEF", "G"}},
        LineCase{"pair_at_the_cut_waits", "AB\x82\xA0", 4, {"AB", "\x82\xA0"}},
        LineCase{"pair_that_fits", "A\x82\xA0Z", 4, {"A\x82\xA0", "Z"}},
        LineCase{"pairs_only", "\x82\xA0\x82\xA2\x82\xA4\r\n", 4, {"\x82\xA0", "\x82\xA2", "\x82\xA4"}},
        LineCase{"high_lead_byte", "ab\xE0\x40", 4, {"ab", "\xE0\x40"}},
        LineCase{"trail_byte_0x5c_is_not_a_separator", "\x95\x5C\n", 64, {"\x95\x5C"}},
        LineCase{"lead_before_line_end_stands_alone", "\x82\nX\x82\r\n", 64, {"\x82", "X\x82"}},
        LineCase{"lead_at_end_of_file", "ab\x82", 64, {"ab\x82"}},
        LineCase{"size_2_keeps_moving", "a\x82\xA0\n", 2, {"a", "\x82", "\xA0"}},
        LineCase{"size_1_skips_lines", "abc\r\n\ndef", 1, {"", "", ""}},
        LineCase{"map_reader", kMapRow + "\r\n" + kMapRow + "\r\n\r\n" + kMapRow, 64, {kMapRow, kMapRow, "", kMapRow}},
        LineCase{"settings_reader",
                 "0.5\r\n12\r\n-3.25e1\r\n123456789012345678\r\n",
                 16,
                 {"0.5", "12", "-3.25e1", "123456789012345", "678"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(DataFileTest, LineReadingRefusesEmptyBuffers) {
    put_file("a.txt", "abc\n");
    const DataFileHandle h = OpenDataFile("a.txt", 0);
    ASSERT_NE(h, DataFileHandle::none);
    char buffer[4] = {'#', '#', '#', '#'};
    // A zero or negative size, or a null buffer, returns -1 without writing to the buffer or
    // consuming input, so the next good call still gets "abc".
    EXPECT_EQ(ReadDataLine(buffer, 0, h), -1);
    EXPECT_EQ(ReadDataLine(buffer, -5, h), -1);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(ReadDataLine(nullptr, 4, h), -1);
    EXPECT_EQ(ReadDataLine(buffer, 4, h), 3);  // nothing was consumed
}

TEST_F(DataFileTest, LinesLongerThanTheReadWindow) {
    std::string big;
    // 3000 lines of 18 bytes make 54000 bytes; every line must come back as the same 16 bytes with
    // its CRLF dropped.
    for (int i = 0; i < 3000; ++i) big += "0123456789abcdef\r\n";
    put_file("big.txt", big);
    const DataFileHandle h = OpenDataFile("big.txt", 0);
    ASSERT_NE(h, DataFileHandle::none);
    char buffer[64];
    int lines = 0;
    while (!DataFileAtEnd(h)) {
        ASSERT_EQ(ReadDataLine(buffer, sizeof buffer, h), 16);
        ASSERT_STREQ(buffer, "0123456789abcdef");
        ++lines;
    }
    EXPECT_EQ(lines, 3000);
}

// ---- bytes and the end --------------------------------------------------------

TEST_F(DataFileTest, BytesCharsAndTheEndAgree) {
    // The literal is split so the hex escape stops at FF instead of swallowing "BC", and the
    // length 6 keeps the embedded zero byte.
    put_file("b.dat", std::string("A\xFF"
                                  "BC\0D",
                                  6));
    const DataFileHandle h = OpenDataFile("b.dat", 0);
    ASSERT_NE(h, DataFileHandle::none);
    EXPECT_EQ(DataFileAtEnd(h), 0);
    EXPECT_EQ(ReadDataChar(h), 'A');
    // ReadDataChar returns bytes as unsigned values, so 0xFF comes back as 255 and only -1 means
    // no byte.
    EXPECT_EQ(ReadDataChar(h), 0xFF);  // a byte 0xFF is not the end
    char buffer[8] = {};
    // A zero-length read returns 0 while a negative length is an error.
    EXPECT_EQ(ReadDataFile(buffer, 0, h), 0);
    EXPECT_EQ(ReadDataFile(buffer, -1, h), -1);
    EXPECT_EQ(ReadDataFile(buffer, 2, h), 2);
    EXPECT_EQ(std::string(buffer, 2), "BC");
    EXPECT_EQ(DataFileAtEnd(h), 0);
    // A read asking for more than remains returns the two bytes left and sets the end flag.
    EXPECT_EQ(ReadDataFile(buffer, 8, h), 2);  // only what is left
    EXPECT_EQ(std::string(buffer, 2), std::string("\0D", 2));
    EXPECT_EQ(DataFileAtEnd(h), 1);
    EXPECT_EQ(ReadDataChar(h), -1);
    EXPECT_EQ(ReadDataFile(buffer, 8, h), 0);
    EXPECT_EQ(ReadDataLine(buffer, 8, h), -1);
    EXPECT_EQ(DataFileAtEnd(h), 1);
}

TEST_F(DataFileTest, AnEmptyFileIsAtItsEndAtOnce) {
    put_file("empty.dat", "");
    const DataFileHandle h = OpenDataFile("empty.dat", 0);
    ASSERT_NE(h, DataFileHandle::none);
    EXPECT_EQ(DataFileAtEnd(h), 1);
    EXPECT_EQ(ReadDataChar(h), -1);
    char buffer[4];
    EXPECT_EQ(ReadDataFile(buffer, 4, h), 0);
}

TEST_F(DataFileTest, LargeReadsAndMixedReadsKeepOnePosition) {
    std::string contents;
    // 20000 bytes of a repeating pattern; the reads of one byte, 100, 9000 and then 3333-byte
    // chunks must join back into the exact contents in order.
    for (int i = 0; i < 20000; ++i) contents += static_cast<char>(i * 7 % 251);
    put_file("big.dat", contents);
    const DataFileHandle h = OpenDataFile("big.dat", 0);
    ASSERT_NE(h, DataFileHandle::none);
    std::string got;
    got += static_cast<char>(ReadDataChar(h));
    std::vector<char> chunk(9000);
    int n = ReadDataFile(chunk.data(), 100, h);  // from the window
    got.append(chunk.data(), n);
    n = ReadDataFile(chunk.data(), 9000, h);  // straight from the file
    got.append(chunk.data(), n);
    while ((n = ReadDataFile(chunk.data(), 3333, h)) > 0) got.append(chunk.data(), n);
    EXPECT_EQ(got, contents);
    EXPECT_EQ(DataFileAtEnd(h), 1);
}

TEST_F(DataFileTest, AFileThatShrinksWhileOpenStillComesToItsEnd) {
    put_file("shrinks.dat", std::string(10000, 'x'));
    const DataFileHandle h = OpenDataFile("shrinks.dat", 0);
    ASSERT_NE(h, DataFileHandle::none);
    // The file is cut to 10 bytes after opening; the loop stops at 20000 reads so a missed end
    // fails the test instead of hanging.
    std::filesystem::resize_file("shrinks.dat", 10);
    int bytes = 0;
    while (!DataFileAtEnd(h) && bytes < 20000) {
        if (ReadDataChar(h) >= 0) ++bytes;
    }
    EXPECT_EQ(bytes, 10);
    EXPECT_EQ(DataFileAtEnd(h), 1);
}

TEST_F(DataFileTest, BadHandlesDoNothing) {
    put_file("a.txt", "abc\n");
    const DataFileHandle open = OpenDataFile("a.txt", 0);
    const DataFileHandle closed = OpenDataFile("a.txt", 0);
    ASSERT_NE(open, DataFileHandle::none);
    ASSERT_NE(closed, DataFileHandle::none);
    ASSERT_EQ(CloseDataFile(closed), 0);

    // Covers zero, a negative number, one past the maximum, a handle already closed, and both
    // integer extremes.
    for (const int32_t number : {0, -1, kMaxOpenDataFiles + 1, handle_number(closed), INT32_MAX, INT32_MIN}) {
        const DataFileHandle h{number};
        char buffer[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
        EXPECT_EQ(CloseDataFile(h), -1) << number;
        EXPECT_EQ(ReadDataFile(buffer, 8, h), -1) << number;
        EXPECT_EQ(ReadDataChar(h), -1) << number;
        EXPECT_EQ(ReadDataLine(buffer, 8, h), -1) << number;
        // A bad handle reads as being at its end.
        EXPECT_EQ(DataFileAtEnd(h), 1) << number;
        EXPECT_EQ(buffer[1], '#') << number;
    }
    // the file that stayed open was not touched
    EXPECT_EQ(ReadDataChar(open), 'a');
    // Only the handle left open is still counted.
    EXPECT_EQ(open_data_file_count(), 1);
}

TEST_F(DataFileTest, AtMost512FilesAreOpen) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Opening 512 files needs more descriptors than that, so the soft limit is raised to 600 when
    // the hard limit allows it.
    if (limit.rlim_cur < 600 && limit.rlim_max >= 600) {
        limit.rlim_cur = 600;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur < 600) GTEST_SKIP() << "too few file descriptors allowed";

    put_file("a.txt", "x");
    std::vector<DataFileHandle> handles;
    for (int i = 0; i < kMaxOpenDataFiles; ++i) {
        const DataFileHandle h = OpenDataFile("a.txt", 0);
        // Handle numbers run from 1 to kMaxOpenDataFiles.
        ASSERT_GT(handle_number(h), 0) << "open " << i;
        ASSERT_LE(handle_number(h), kMaxOpenDataFiles);
        handles.push_back(h);
    }
    // The next open past the maximum fails.
    EXPECT_EQ(OpenDataFile("a.txt", 0), DataFileHandle::none);
    const DataFileHandle freed = handles[100];
    EXPECT_EQ(CloseDataFile(freed), 0);
    // Closing one handle frees its number, and the next open gets that same number back.
    EXPECT_EQ(OpenDataFile("a.txt", 0), freed);
    EXPECT_EQ(OpenDataFile("a.txt", 0), DataFileHandle::none);
    close_all_data_files();
    EXPECT_EQ(open_data_file_count(), 0);
    EXPECT_NE(OpenDataFile("a.txt", 0), DataFileHandle::none);
}

// ---- whole files and the archive settings ------------------------------------------

TEST_F(DataFileTest, WholeFilesForTheLoaders) {
    put_file("gra/title.png", std::string("\x89PNG\0\1", 6));
    std::filesystem::create_directories("sound");
    std::vector<uint8_t> out;
    // A backslash path with different letter case still finds gra/title.png.
    ASSERT_TRUE(read_whole_data_file("GRA\\Title.png", out));
    EXPECT_EQ(out, (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0, 1}));

    const std::vector<uint8_t> before = out;
    EXPECT_FALSE(read_whole_data_file("gra\\missing.png", out));
    // A directory fails like a missing file.
    EXPECT_FALSE(read_whole_data_file("sound", out));
    EXPECT_FALSE(read_whole_data_file("", out));
    EXPECT_FALSE(read_whole_data_file(nullptr, out));
    // Failed loads leave the output vector as it was.
    EXPECT_EQ(out, before);

    put_file("empty.dat", "");
    // An empty file loads successfully into an empty vector.
    EXPECT_TRUE(read_whole_data_file("empty.dat", out));
    EXPECT_TRUE(out.empty());
}

TEST_F(DataFileTest, ArchiveSettingsAreKeptAndPlainFilesStillOpen) {
    EXPECT_FALSE(archive_use_enabled());
    EXPECT_EQ(SetUseArchive(1), 0);
    EXPECT_EQ(SetArchiveExtension("kpz"), 0);
    EXPECT_TRUE(archive_use_enabled());
    EXPECT_EQ(archive_extension(), "kpz");
    // A rejected extension leaves the stored one unchanged.
    EXPECT_EQ(SetArchiveExtension("0123456789abcdef"), -1);  // 16 bytes: too long
    EXPECT_EQ(SetArchiveExtension(nullptr), -1);
    EXPECT_EQ(archive_extension(), "kpz");

    // no archive covers these paths, so the plain files serve
    put_file("map/MAP0.txt", "1,2\r\n");
    const DataFileHandle h = OpenDataFile("map\\MAP0.txt", 0);
    ASSERT_NE(h, DataFileHandle::none);
    char line[64];
    EXPECT_EQ(ReadDataLine(line, sizeof line, h), 3);
    EXPECT_STREQ(line, "1,2");
    std::vector<uint8_t> out;
    EXPECT_TRUE(read_whole_data_file("map\\MAP0.txt", out));
    // The whole-file read keeps the CRLF, giving 5 bytes where the line read gave 3.
    EXPECT_EQ(out.size(), 5u);
}

}  // namespace
