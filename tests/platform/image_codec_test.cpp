/*
 * Checks decode_picture, picture_header_reads and write_png_rgb on PNG, JPEG and BMP input. PNGs
 * come from the PNG suite in the fixtures folder or are written in memory with libpng, JPEGs are
 * made in memory with libjpeg, and BMPs are assembled byte by byte by make_bmp from a BmpSpec. A
 * decoded Picture holds width, height and one 32-bit pixel per position: alpha in the top byte,
 * then red, green and blue. A colour key other than -1 clears the alpha of pixels whose colour
 * equals it. The damage tests cut and alter valid files and pass each copy to
 * expect_sane_or_refused, which accepts either a refusal that leaves the Picture untouched or a
 * complete picture whose header check also passes.
 */
#include "platform/image_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A key of -1 means no colour key.
bool decode(const std::vector<uint8_t>& bytes, Picture& out, int32_t key = -1) {
    return decode_picture(bytes.data(), bytes.size(), key, out);
}

// Packs channels as the decoder stores them: alpha in bits 24 to 31, then red, green and blue.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

uint32_t alpha_of(uint32_t p) { return p >> 24; }
uint32_t red_of(uint32_t p) { return (p >> 16) & 0xFF; }
uint32_t green_of(uint32_t p) { return (p >> 8) & 0xFF; }
uint32_t blue_of(uint32_t p) { return p & 0xFF; }

// A corrupt file may decode or be refused, but a picture it yields must be
// whole, and its header must pass the check made when a picture is loaded.
void expect_sane_or_refused(const std::vector<uint8_t>& bytes) {
    Picture p;
    // -7 is a marker value that only a write by the decoder could change, so a refusal can be
    // shown to leave the picture alone.
    p.width = -7;  // a refused file leaves the picture as it was
    if (decode(bytes, p)) {
        // A file that decodes must also pass the cheaper header check made at load time, so
        // loading never accepts what decoding refuses, or the reverse.
        ASSERT_TRUE(picture_header_reads(bytes.data(), bytes.size()));
        ASSERT_GT(p.width, 0);
        ASSERT_GT(p.height, 0);
        ASSERT_EQ(p.pixels.size(), static_cast<size_t>(p.width) * p.height);
    } else {
        ASSERT_EQ(p.width, -7);
        ASSERT_TRUE(p.pixels.empty());
    }
}

// ---------------------------------------------------------------- PNG suite

fs::path suite_dir() { return fs::path(QUILLONDRA_FIXTURES) / "pngsuite"; }

// Sorted because directory iteration order is unspecified, so the order of checks and messages is
// the same on every run.
std::vector<fs::path> suite_files() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(suite_dir())) {
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A failure is recorded against the test, but an empty Picture is still returned, so callers check
// the size before indexing.
Picture decode_suite(const std::string& name) {
    Picture p;
    EXPECT_TRUE(decode(read_file(suite_dir() / name), p)) << name;
    return p;
}

// The suite is part of the tree (tests/fixtures/pngsuite): without it the
// checkout is broken, and the tests say so instead of skipping.
#define REQUIRE_SUITE() ASSERT_TRUE(fs::is_directory(suite_dir())) << "no PNG suite in " << suite_dir()

TEST(ImageCodecPngSuite, EveryImageDecodesTo32x32) {
    REQUIRE_SUITE();
    const auto files = suite_files();
    // At least 30 files are required, so a folder that is nearly empty cannot pass.
    ASSERT_GE(files.size(), 30u);
    for (const auto& path : files) {
        Picture p;
        const std::vector<uint8_t> bytes = read_file(path);
        ASSERT_TRUE(decode(bytes, p)) << path;
        EXPECT_TRUE(picture_header_reads(bytes.data(), bytes.size())) << path;
        EXPECT_EQ(p.width, 32) << path;
        EXPECT_EQ(p.height, 32) << path;
        EXPECT_EQ(p.pixels.size(), 32u * 32u) << path;
    }
}

// The suite's grey ramps and checker patterns follow simple formulas, which pins
// down the widening of 2-, 4- and 8-bit grey and the grey-to-RGB copy.
TEST(ImageCodecPngSuite, GreyImagesMatchTheirPatterns) {
    REQUIRE_SUITE();
    const Picture g8 = decode_suite("basn0g08.png");
    const Picture g4 = decode_suite("basn0g04.png");
    const Picture g2 = decode_suite("basn0g02.png");
    const Picture g1 = decode_suite("basn0g01.png");
    ASSERT_EQ(g8.pixels.size(), 1024u);
    ASSERT_EQ(g4.pixels.size(), 1024u);
    ASSERT_EQ(g2.pixels.size(), 1024u);
    ASSERT_EQ(g1.pixels.size(), 1024u);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            const size_t i = y * 32 + x;
            // The step follows the pixel index, rises to 255, then falls again: index 300 gives
            // 510 - 300 = 210.
            const uint32_t step = (x + 32 * y) % 510;  // rises 0..255, falls, rises
            const uint32_t v8 = step <= 255 ? step : 510 - step;
            EXPECT_EQ(g8.pixels[i], argb(255, v8, v8, v8)) << x << "," << y;
            // Four-pixel squares step along diagonals, and each 4-bit level is widened by 0x11, so
            // level 3 is 0x33. For 2 bits each level adds 0x55, so level 3 is 0xFF.
            const uint32_t v4 = ((x / 4 + y / 4) % 16) * 0x11;
            EXPECT_EQ(g4.pixels[i], argb(255, v4, v4, v4)) << x << "," << y;
            const uint32_t v2 = ((x / 4 + y / 4) % 4) * 0x55;
            EXPECT_EQ(g2.pixels[i], argb(255, v2, v2, v2)) << x << "," << y;
            const uint32_t p1 = g1.pixels[i];
            // Only the 1-bit picture's values are checked, to be pure black or pure white, not its
            // pattern.
            EXPECT_TRUE(p1 == 0xFF000000u || p1 == 0xFFFFFFFFu) << x << "," << y;
        }
    }
}

// Grey + alpha: alpha rises left to right, grey falls top to bottom.
TEST(ImageCodecPngSuite, GreyAlphaKeepsStraightAlpha) {
    REQUIRE_SUITE();
    const Picture p = decode_suite("basn4a08.png");
    ASSERT_EQ(p.pixels.size(), 1024u);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            // Grey is 255 at y = 0 and 0 at y = 31. Alpha at x = 16 is 4080/31 = 131. Colour is
            // not scaled by alpha, which is why the alpha here is called straight.
            const uint32_t grey = (31 - y) * 255 / 31;
            EXPECT_EQ(p.pixels[y * 32 + x], argb(x * 255 / 31, grey, grey, grey)) << x << "," << y;
        }
    }
}

TEST(ImageCodecPngSuite, InterlacedImagesEqualTheirPlainTwins) {
    REQUIRE_SUITE();
    int pairs = 0;
    for (const auto& path : suite_files()) {
        const std::string name = path.filename().string();
        // A name starting with 'i' whose name without the 'i' also exists in the suite is an
        // interlaced twin.
        if (name[0] != 'i' || !fs::exists(suite_dir() / name.substr(1))) continue;
        const Picture interlaced = decode_suite(name);
        const Picture plain = decode_suite(name.substr(1));
        EXPECT_EQ(interlaced.pixels, plain.pixels) << name;
        ++pairs;
    }
    // At least 20 pairs must be found, so a suite that is missing its pairs does not pass
    // unnoticed.
    EXPECT_GE(pairs, 20);
}

// The same picture stored as 8-bit RGB, 16-bit RGB or with another background
// colour decodes alike: 16-bit samples are cut to 8 bits and bKGD is ignored.
TEST(ImageCodecPngSuite, VariantsOfOnePictureDecodeAlike) {
    REQUIRE_SUITE();
    const std::vector<std::vector<std::string>> groups = {
        {"ftbrn2c08.png", "ftbbn2c16.png", "ftbgn2c16.png"},
        {"ftbbn3p08.png", "ftbgn3p08.png", "ftbwn3p08.png", "ftbyn3p08.png", "ftp1n3p08.png"},
    };
    for (const auto& group : groups) {
        const Picture first = decode_suite(group[0]);
        ASSERT_EQ(first.pixels.size(), 1024u);
        for (size_t i = 1; i < group.size(); ++i) {
            // Every member of the group must decode to exactly the same pixels as the first.
            EXPECT_EQ(decode_suite(group[i]).pixels, first.pixels) << group[i];
        }
    }
}

TEST(ImageCodecPngSuite, TransparencyChunksGiveAlphaZero) {
    REQUIRE_SUITE();
    int transparent_files = 0;
    for (const auto& path : suite_files()) {
        std::string name = path.filename().string();
        // The 'i' is dropped so that interlaced files are sorted by their plain names.
        if (name[0] == 'i') name = name.substr(1);
        // rfind(prefix, 0) == 0 tests whether the name starts with the prefix. ftb and ftp1 files
        // carry a transparency chunk; ftp0 files must come out fully opaque.
        const bool has_trns = name.rfind("ftb", 0) == 0 || name.rfind("ftp1", 0) == 0;
        const bool opaque = name.rfind("ftp0", 0) == 0;
        if (!has_trns && !opaque) continue;
        const Picture p = decode_suite(path.filename().string());
        int clear = 0;
        for (uint32_t px : p.pixels) {
            EXPECT_TRUE(alpha_of(px) == 0 || alpha_of(px) == 255) << name;
            if (alpha_of(px) == 0) ++clear;
        }
        if (has_trns) {
            // Some but not all pixels are clear: more than 100 and fewer than all 1024.
            EXPECT_GT(clear, 100) << name;
            EXPECT_LT(clear, 1024) << name;
            ++transparent_files;
        } else {
            EXPECT_EQ(clear, 0) << name;
        }
    }
    EXPECT_GE(transparent_files, 10);
}

TEST(ImageCodecPngSuite, ColourKeyClearsMatchingPixels) {
    REQUIRE_SUITE();
    Picture p;
    // The key is applied to a picture that has no transparency of its own, so every alpha of 0
    // comes from the key.
    ASSERT_TRUE(decode(read_file(suite_dir() / "ftp0n2c08.png"), p, 0x7F7F7F));
    int keyed = 0;
    for (uint32_t px : p.pixels) {
        // Only the colour bits are compared, since a keyed pixel keeps its colour and loses only
        // its alpha.
        if ((px & 0xFFFFFF) == 0x7F7F7F) {
            EXPECT_EQ(alpha_of(px), 0u);
            ++keyed;
        } else {
            EXPECT_EQ(alpha_of(px), 255u);
        }
    }
    EXPECT_GT(keyed, 100);
}

// Chunk CRCs are recomputed after each flip so the damage reaches the header
// checks, the inflater and the row filters instead of stopping at the CRC.
uint32_t crc32_of(const uint8_t* data, size_t size) {
    // Bit-by-bit CRC-32 with the register inverted at the start and the end. 0u - (crc & 1u) is
    // all ones when the low bit is set and zero otherwise, so the XOR happens without a branch.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void fix_png_crcs(std::vector<uint8_t>& png) {
    // Skips the 8-byte signature. Each chunk is length, type, data and CRC, so it has 12 bytes
    // beyond its data.
    size_t pos = 8;
    while (pos + 12 <= png.size()) {
        const uint32_t length =
            (uint32_t(png[pos]) << 24) | (uint32_t(png[pos + 1]) << 16) | (uint32_t(png[pos + 2]) << 8) | png[pos + 3];
        // A length running past the end, such as one damaged by a flip, ends the walk, and the
        // chunks after it keep their old CRCs.
        if (length > png.size() - pos - 12) return;
        // The CRC covers the type and the data, starting 4 bytes into the chunk, so it spans
        // length + 4 bytes.
        const uint32_t crc = crc32_of(png.data() + pos + 4, length + 4);
        uint8_t* out = png.data() + pos + 8 + length;
        out[0] = uint8_t(crc >> 24);
        out[1] = uint8_t(crc >> 16);
        out[2] = uint8_t(crc >> 8);
        out[3] = uint8_t(crc);
        pos += 12 + length;
    }
}

TEST(ImageCodecPngSuite, DamagedCopiesNeverCrash) {
    REQUIRE_SUITE();
    for (const char* name : {"basn3p04.png", "basn6a16.png", "ibasn0g04.png", "ftbbn3p08.png"}) {
        const std::vector<uint8_t> original = read_file(suite_dir() / name);
        ASSERT_FALSE(original.empty()) << name;
        // Every prefix, from the empty one up to one byte short of the whole file.
        for (size_t length = 0; length < original.size(); ++length) {
            std::vector<uint8_t> cut(original.begin(), original.begin() + length);
            expect_sane_or_refused(cut);
        }
        for (size_t i = 0; i < original.size(); ++i) {
            for (int bit : {0, 3, 7}) {
                std::vector<uint8_t> flipped = original;
                flipped[i] ^= uint8_t(1u << bit);
                expect_sane_or_refused(flipped);
                // Each flipped copy is tried twice: first with its stale CRC, then with the CRCs
                // recomputed so the damage reaches the decoder beyond the CRC check.
                fix_png_crcs(flipped);
                expect_sane_or_refused(flipped);
            }
        }
    }
}

// ---------------------------------------------------------------- PNG limits

void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
    // libpng write callback: appends each block of output to the vector passed as the io pointer.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A valid 1-bit grey PNG of any size (all black), made in memory.
std::vector<uint8_t> make_grey1_png(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes;
    // Rows of 1-bit samples take (width + 7) / 8 bytes; all zero means black.
    std::vector<uint8_t> row((width + 7) / 8, 0);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on an error; the empty result fails the caller's
    // ASSERT_FALSE(bytes.empty()).
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, append_png_bytes, nullptr);
    // Raises libpng's own size limits, so it can write the oversized pictures that the decoder is
    // meant to refuse.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Fastest compression and no row filter keep the large all-black files quick to make.
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

TEST(ImageCodecPng, RefusesOversizedPicturesAndKeepsTheLargestAllowed) {
    struct Case {
        uint32_t width, height;
        bool accepted;
    };
    // 16384 a side is accepted, and 16385 on either side is refused. 9000 x 9000 is refused on its
    // total: 81,000,000 pixels at 4 bytes is 324,000,000 bytes, more than 268,435,456.
    const Case cases[] = {
        {16384, 1, true},
        {16385, 1, false},
        {1, 16385, false},
        {9000, 9000, false},  // 81 million pixels: over 256 MiB at 32 bits
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = make_grey1_png(c.width, c.height);
        ASSERT_FALSE(bytes.empty());
        Picture p;
        EXPECT_EQ(decode(bytes, p), c.accepted) << c.width << "x" << c.height;
        // The size is refused already when the picture is loaded.
        EXPECT_EQ(picture_header_reads(bytes.data(), bytes.size()), c.accepted) << c.width << "x" << c.height;
        if (c.accepted) {
            EXPECT_EQ(p.width, int(c.width));
            EXPECT_EQ(p.height, int(c.height));
            // A black grey sample becomes opaque black.
            EXPECT_EQ(p.pixels.front(), 0xFF000000u);
        }
    }
}

TEST(ImageCodecPng, UnknownSignaturesAreRefused) {
    Picture p;
    // Empty input, a GIF signature, a PNG signature cut short, and single bytes are all refused by
    // both functions.
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'},
          std::vector<uint8_t>{0x89, 'P', 'N', 'G'}, std::vector<uint8_t>{'B'}, std::vector<uint8_t>{0xFF}}) {
        EXPECT_FALSE(decode(bytes, p));
        EXPECT_FALSE(picture_header_reads(bytes.data(), bytes.size()));
    }
    // A null pointer with a non-zero size is refused, not read.
    EXPECT_FALSE(decode_picture(nullptr, 100, -1, p));
    EXPECT_FALSE(picture_header_reads(nullptr, 100));
}

// ---------------------------------------------------------------- PNG writing

TEST(ImageCodecWritePng, RoundTripsAndWritesIdenticalBytes) {
    const int width = 7, height = 5;
    std::vector<uint8_t> rgb(width * height * 3);
    // i * 37 + 11 wraps modulo 256, so neighbouring bytes differ.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 37 + 11);
    const fs::path dir = fs::path(::testing::TempDir()) / "image_codec_test";
    fs::create_directories(dir);
    const fs::path first = dir / "first.png";
    const fs::path second = dir / "second.png";
    ASSERT_TRUE(write_png_rgb(first.string(), width, height, rgb.data()));
    ASSERT_TRUE(write_png_rgb(second.string(), width, height, rgb.data()));

    const std::vector<uint8_t> bytes = read_file(first);
    // Writing the same pixels twice must give identical files, so the output carries nothing that
    // changes between runs.
    EXPECT_EQ(read_file(second), bytes);
    Picture p;
    ASSERT_TRUE(decode(bytes, p));
    ASSERT_EQ(p.width, width);
    ASSERT_EQ(p.height, height);
    for (int i = 0; i < width * height; ++i) {
        // Written RGB reads back exactly, with alpha 255.
        EXPECT_EQ(p.pixels[i], argb(255, rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2])) << i;
    }
    fs::remove_all(dir);
}

TEST(ImageCodecWritePng, FailsOnBadArguments) {
    const uint8_t rgb[3] = {1, 2, 3};
    const fs::path dir = fs::path(::testing::TempDir()) / "image_codec_missing_dir";
    // The folder is removed, so writing into it has to fail.
    fs::remove_all(dir);
    EXPECT_FALSE(write_png_rgb((dir / "x.png").string(), 1, 1, rgb));
    const fs::path ok = fs::path(::testing::TempDir()) / "image_codec_bad_args.png";
    EXPECT_FALSE(write_png_rgb(ok.string(), 0, 1, rgb));
    EXPECT_FALSE(write_png_rgb(ok.string(), 1, -1, rgb));
    EXPECT_FALSE(write_png_rgb(ok.string(), 1, 1, nullptr));
    // None of the calls with bad arguments may leave a file behind.
    EXPECT_FALSE(fs::exists(ok));
}

// ---------------------------------------------------------------- JPEG

// Compresses an RGB (3 components) or grey (1 component) picture.
std::vector<uint8_t> make_jpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                               int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and reports its size; the bytes are copied out before
    // std::free releases it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = size_t(width) * components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // next_scanline chooses the row; the const_cast is there only because libjpeg takes a
        // non-const row pointer.
        JSAMPROW row = const_cast<uint8_t*>(samples.data()) + stride * cinfo.next_scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

// 32 x 16: left half red, right half blue (blocks aligned so the halves stay clean).
std::vector<uint8_t> red_blue_jpeg() {
    // The split at x = 16 lies on a block boundary, so no block mixes red and blue.
    std::vector<uint8_t> rgb(32 * 16 * 3);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &rgb[(y * 32 + x) * 3];
            p[0] = x < 16 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 16 ? 0 : 255;
        }
    }
    return make_jpeg(32, 16, 3, rgb, 95);
}

void expect_near_colour(uint32_t px, int r, int g, int b) {
    EXPECT_EQ(alpha_of(px), 255u);
    // A tolerance of 12 per channel allows for lossy compression.
    EXPECT_NEAR(int(red_of(px)), r, 12);
    EXPECT_NEAR(int(green_of(px)), g, 12);
    EXPECT_NEAR(int(blue_of(px)), b, 12);
}

TEST(ImageCodecJpeg, DecodesColourPictures) {
    Picture p;
    ASSERT_TRUE(decode(red_blue_jpeg(), p));
    ASSERT_EQ(p.width, 32);
    ASSERT_EQ(p.height, 16);
    // Checks the middle of each half and the two opposite corners.
    expect_near_colour(p.pixels[8 * 32 + 4], 255, 0, 0);
    expect_near_colour(p.pixels[8 * 32 + 27], 0, 0, 255);
    expect_near_colour(p.pixels[0], 255, 0, 0);
    expect_near_colour(p.pixels[15 * 32 + 31], 0, 0, 255);
}

TEST(ImageCodecJpeg, GreyPicturesBecomeGreyRgbAndTakeTheColourKey) {
    std::vector<uint8_t> grey(16 * 8);
    for (int y = 0; y < 8; ++y) {
        // The left 8 columns are 0x80 and the right 8 are 0x20, so each half is one flat 8 x 8
        // block.
        for (int x = 0; x < 16; ++x) grey[y * 16 + x] = x < 8 ? 0x80 : 0x20;
    }
    Picture p;
    ASSERT_TRUE(decode(make_jpeg(16, 8, 1, grey, 100), p, 0x808080));
    ASSERT_EQ(p.width, 16);
    ASSERT_EQ(p.height, 8);
    for (uint32_t px : p.pixels) {
        EXPECT_EQ(red_of(px), green_of(px));
        EXPECT_EQ(green_of(px), blue_of(px));
    }
    // Flat 8 x 8 blocks come back exact, so the key catches the left block.
    EXPECT_EQ(p.pixels[3 * 16 + 3], argb(0, 0x80, 0x80, 0x80));
    EXPECT_EQ(p.pixels[3 * 16 + 12], argb(255, 0x20, 0x20, 0x20));
}

TEST(ImageCodecJpeg, DamagedCopiesNeverCrash) {
    const std::vector<uint8_t> original = red_blue_jpeg();
    for (size_t length = 0; length < original.size(); ++length) {
        expect_sane_or_refused(std::vector<uint8_t>(original.begin(), original.begin() + length));
    }
    // Starting at index 2 leaves the two-byte start-of-image marker intact, so each copy is still
    // recognised as JPEG.
    for (size_t i = 2; i < original.size(); ++i) {
        for (int bit : {0, 4, 7}) {
            std::vector<uint8_t> flipped = original;
            flipped[i] ^= uint8_t(1u << bit);
            expect_sane_or_refused(flipped);
        }
    }
    // A header promising a picture far over the limits is refused before decoding.
    std::vector<uint8_t> huge = original;
    bool patched = false;
    // i + 9 < size keeps i + 8, the last byte touched, inside the data.
    for (size_t i = 0; i + 9 < huge.size(); ++i) {
        // After the marker come a 2-byte length, a 1-byte precision, then height and width,
        // big-endian. Setting the high byte of each makes both sides at least 0xFF00 = 65280, far
        // above 16384.
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {  // baseline frame header
            huge[i + 5] = 0xFF;                        // height 0xFFxx
            huge[i + 7] = 0xFF;                        // width 0xFFxx
            patched = true;
            break;
        }
    }
    ASSERT_TRUE(patched);
    Picture p;
    EXPECT_FALSE(decode(huge, p));
}

// ---------------------------------------------------------------- BMP

struct ByteWriter {
    std::vector<uint8_t> bytes;
    // Writes values little-endian, as BMP stores them.
    void u8(uint32_t v) { bytes.push_back(uint8_t(v)); }
    void u16(uint32_t v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v) {
        u16(v);
        u16(v >> 16);
    }
    // Fills with zero bytes up to an absolute size, used to complete the longer info headers.
    void pad_to(size_t size) { bytes.resize(size, 0); }
};

struct BmpSpec {
    // 40-byte headers take their masks after the header when compression is 3. Larger headers hold
    // the masks inside and are padded to their full size.
    uint32_t header_size = 40;  // 12, 40, 108 or 124
    int32_t width = 0;
    int32_t height = 0;  // negative: top-down
    uint32_t bpp = 24;
    uint32_t compression = 0;
    uint32_t colours_used = 0;
    std::vector<uint32_t> palette;  // 0xRRGGBB
    std::vector<uint32_t> masks;    // red, green, blue[, alpha]
    std::vector<uint8_t> pixels;    // the stored rows, as in the file
};

std::vector<uint8_t> make_bmp(const BmpSpec& s) {
    ByteWriter w;
    // The 12-byte core header has 16-bit sides and 3-byte palette entries.
    const bool core = s.header_size == 12;
    // Only a 40-byte header with compression 3 has its three masks placed after the header.
    const size_t extra_masks = (s.header_size == 40 && s.compression == 3) ? 12 : 0;
    const size_t palette_bytes = s.palette.size() * (core ? 3 : 4);
    // Pixel data starts after the 14-byte file header, the info header, any masks and the palette:
    // for the 8-bit palette case, 14 + 40 + 0 + 12 = 66.
    const size_t offset = 14 + s.header_size + extra_masks + palette_bytes;
    w.u8('B');
    w.u8('M');
    // The file size field: the offset plus the stored pixel bytes.
    w.u32(uint32_t(offset + s.pixels.size()));
    w.u32(0);
    w.u32(uint32_t(offset));
    w.u32(s.header_size);
    if (core) {
        w.u16(uint32_t(s.width));
        w.u16(uint32_t(s.height));
        w.u16(1);
        w.u16(s.bpp);
    } else {
        w.u32(uint32_t(s.width));
        w.u32(uint32_t(s.height));
        w.u16(1);
        w.u16(s.bpp);
        w.u32(s.compression);
        // Image size, followed by the two resolution fields, the palette count and the
        // important-colour count.
        w.u32(uint32_t(s.pixels.size()));
        w.u32(2835);
        w.u32(2835);
        w.u32(s.colours_used);
        w.u32(0);
        for (uint32_t m : s.masks) w.u32(m);
        if (s.header_size > 40) w.pad_to(14 + s.header_size);
    }
    // Palette entries are stored blue, green, red, followed by a zero byte except in the core
    // format.
    for (uint32_t c : s.palette) {
        w.u8(c);
        w.u8(c >> 8);
        w.u8(c >> 16);
        if (!core) w.u8(0);
    }
    w.bytes.insert(w.bytes.end(), s.pixels.begin(), s.pixels.end());
    return w.bytes;
}

struct BmpCase {
    const char* name;
    BmpSpec spec;
    int width, height;
    std::vector<uint32_t> expected;  // top row first
};

std::vector<BmpCase> bmp_cases() {
    std::vector<BmpCase> cases;
    {
        // 24-bit, bottom-up, width 3: 9 bytes of pixels padded to 12.
        BmpCase c{"24-bit bottom-up", {}, 3, 2, {}};
        c.spec.width = 3;
        c.spec.height = 2;
        // Stored as blue, green, red with the bottom row first. Each 9-byte row is padded to 12,
        // and the 0xEE padding must not show.
        c.spec.pixels = {
            0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xEE, 0xEE, 0xEE,  // bottom row
            0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xEE, 0xEE, 0xEE,  // top row
        };
        // Top row first: the stored bytes 10 20 30 become 0xFF302010.
        c.expected = {0xFF302010, 0xFF605040, 0xFF908070, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
        cases.push_back(c);
    }
    {
        // 8-bit palette of 3 colours, width 5 padded to 8.
        BmpCase c{"8-bit palette", {}, 5, 2, {}};
        c.spec.width = 5;
        c.spec.height = 2;
        c.spec.bpp = 8;
        c.spec.colours_used = 3;
        c.spec.palette = {0x000000, 0x123456, 0xFFFFFF};
        // The 9s fill each row out to 8 bytes. They lie past the palette's 3 colours, so they must
        // be skipped as padding.
        c.spec.pixels = {2, 1, 0, 1, 2, 9, 9, 9,  //
                         0, 0, 1, 1, 2, 9, 9, 9};
        c.expected = {0xFF000000, 0xFF000000, 0xFF123456, 0xFF123456, 0xFFFFFFFF,
                      0xFFFFFFFF, 0xFF123456, 0xFF000000, 0xFF123456, 0xFFFFFFFF};
        cases.push_back(c);
    }
    {
        // 4-bit: high nibble first.
        BmpCase c{"4-bit palette", {}, 3, 1, {}};
        c.spec.width = 3;
        c.spec.height = 1;
        c.spec.bpp = 4;
        c.spec.palette.assign(16, 0);
        c.spec.palette[1] = 0xAA0000;
        c.spec.palette[15] = 0x00BB00;
        // 0x1F gives pixels 1 and 15, and 0x10 gives pixel 1; the rest pads the row to 4 bytes.
        c.spec.pixels = {0x1F, 0x10, 0x00, 0x00};
        c.expected = {0xFFAA0000, 0xFF00BB00, 0xFFAA0000};
        cases.push_back(c);
    }
    {
        // 1-bit: most significant bit first, width 10 spills into a second byte.
        BmpCase c{"1-bit palette", {}, 10, 1, {}};
        c.spec.width = 10;
        c.spec.height = 1;
        c.spec.bpp = 1;
        c.spec.palette = {0x0000FF, 0xFFFF00};
        // 0xA5 is 10100101, giving y b y b b y b y, and the top two bits of 0x40 give b y.
        c.spec.pixels = {0xA5, 0x40, 0x00, 0x00};
        const uint32_t b = 0xFF0000FF, y = 0xFFFFFF00;
        c.expected = {y, b, y, b, b, y, b, y, b, y};
        cases.push_back(c);
    }
    {
        // 32-bit top-down: the fourth byte is not alpha.
        BmpCase c{"32-bit top-down", {}, 2, 2, {}};
        c.spec.width = 2;
        c.spec.height = -2;
        c.spec.bpp = 32;
        // Stored blue, green, red, then a fourth byte; even 0x7F there leaves alpha at 255.
        c.spec.pixels = {0x01, 0x02, 0x03, 0x00, 0x04, 0x05, 0x06, 0x7F,  // top row
                         0x07, 0x08, 0x09, 0x00, 0x0A, 0x0B, 0x0C, 0x00};
        c.expected = {0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A};
        cases.push_back(c);
    }
    {
        // 16-bit 5-6-5 bit fields, width 3 (6 bytes padded to 8).
        BmpCase c{"16-bit 565 bitfields", {}, 3, 1, {}};
        c.spec.width = 3;
        c.spec.height = 1;
        c.spec.bpp = 16;
        c.spec.compression = 3;
        c.spec.masks = {0xF800, 0x07E0, 0x001F};
        // F800 pure red; 07E0 pure green; 0x8410 = r 16, g 32, b 16.
        c.spec.pixels = {0x00, 0xF8, 0xE0, 0x07, 0x10, 0x84, 0x00, 0x00};
        // The 5-bit value 16 widens to 0x84 and the 6-bit value 32 to 0x82.
        c.expected = {0xFFFF0000, 0xFF00FF00, 0xFF848284};
        cases.push_back(c);
    }
    {
        // 16-bit without masks is 5-5-5.
        BmpCase c{"16-bit 555", {}, 2, 1, {}};
        c.spec.width = 2;
        c.spec.height = 1;
        c.spec.bpp = 16;
        // 0x7C1F has red 31, green 0 and blue 31 in 5-5-5, which is full magenta.
        c.spec.pixels = {0x1F, 0x7C, 0x00, 0x80};  // 7C1F magenta; 8000 top bit ignored
        c.expected = {0xFFFF00FF, 0xFF000000};
        cases.push_back(c);
    }
    {
        // V5 header with an alpha mask: alpha is honoured.
        BmpCase c{"32-bit V5 alpha", {}, 2, 1, {}};
        c.spec.header_size = 124;
        c.spec.width = 2;
        c.spec.height = 1;
        c.spec.bpp = 32;
        c.spec.compression = 3;
        c.spec.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        c.spec.pixels = {0x30, 0x20, 0x10, 0x80, 0x33, 0x22, 0x11, 0x00};
        // Because one pixel has a non-zero alpha, both alphas are kept as stored, including the 0.
        c.expected = {0x80102030, 0x00112233};
        cases.push_back(c);
    }
    {
        // An alpha mask whose alpha is zero everywhere means an opaque picture.
        BmpCase c{"32-bit V4 alpha all zero", {}, 2, 1, {}};
        c.spec.header_size = 108;
        c.spec.width = 2;
        c.spec.height = 1;
        c.spec.bpp = 32;
        c.spec.compression = 3;
        c.spec.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        c.spec.pixels = {0x30, 0x20, 0x10, 0x00, 0x33, 0x22, 0x11, 0x00};
        c.expected = {0xFF102030, 0xFF112233};
        cases.push_back(c);
    }
    {
        // OS/2 core header with a 3-byte palette.
        BmpCase c{"OS/2 core 8-bit", {}, 2, 2, {}};
        c.spec.header_size = 12;
        c.spec.width = 2;
        c.spec.height = 2;
        c.spec.bpp = 8;
        // A full 256-entry palette of 3-byte entries.
        c.spec.palette.assign(256, 0x101010);
        c.spec.palette[7] = 0xABCDEF;
        c.spec.pixels = {7, 0, 0, 0, 0, 7, 0, 0};
        c.expected = {0xFF101010, 0xFFABCDEF, 0xFFABCDEF, 0xFF101010};
        cases.push_back(c);
    }
    {
        // RLE8: a run, a literal, end of line, a delta, end of picture.
        BmpCase c{"RLE8", {}, 4, 3, {}};
        c.spec.width = 4;
        c.spec.height = 3;
        c.spec.bpp = 8;
        c.spec.compression = 1;
        c.spec.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
        // Runs are count and index pairs. 0,0 ends a line, 0,n starts a literal of n pixels padded
        // to an even length, 0,2,dx,dy moves the position, and 0,1 ends the picture.
        c.spec.pixels = {
            3, 1, 0, 0,              // bottom row: 1 1 1 then end of line
            0, 3, 2, 3, 1, 0, 0, 0,  // middle row: literal 2 3 1 (padded), end of line
            0, 2, 2, 0,              // delta: 2 right, 0 up
            2, 3, 0, 1,              // top row from x=2: 3 3, end of picture
        };
        const uint32_t k = 0xFF000000, r = 0xFFFF0000, g = 0xFF00FF00, b = 0xFF0000FF;
        // Pixels never written, such as the two skipped by the move and the last column, come out
        // as 0xFF000000.
        c.expected = {k, k, b, b, g, b, r, k, r, r, r, k};
        cases.push_back(c);
    }
    {
        // RLE4: runs alternate the two nibbles; literals pack two pixels a byte.
        BmpCase c{"RLE4", {}, 5, 2, {}};
        c.spec.width = 5;
        c.spec.height = 2;
        c.spec.bpp = 4;
        c.spec.compression = 2;
        c.spec.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
        // The run of 5 with 0x12 gives 1,2,1,2,1. The literal of 3 uses the nibbles 3, 2, 1 and
        // ignores the fourth.
        c.spec.pixels = {
            5, 0x12, 0,    0,           // bottom row: 1 2 1 2 1
            0, 3,    0x32, 0x10, 0, 1,  // top row: literal 3 2 1, end of picture
        };
        const uint32_t k = 0xFF000000, r = 0xFFFF0000, g = 0xFF00FF00, b = 0xFF0000FF;
        c.expected = {b, g, r, k, k, r, g, r, g, r};
        cases.push_back(c);
    }
    return cases;
}

TEST(ImageCodecBmp, DecodesEveryLayoutToExactPixels) {
    for (const BmpCase& c : bmp_cases()) {
        Picture p;
        ASSERT_TRUE(decode(make_bmp(c.spec), p)) << c.name;
        EXPECT_EQ(p.width, c.width) << c.name;
        EXPECT_EQ(p.height, c.height) << c.name;
        EXPECT_EQ(p.pixels, c.expected) << c.name;
    }
}

TEST(ImageCodecBmp, ColourKeyClearsAlphaAndKeepsColour) {
    BmpSpec s;
    s.width = 3;
    s.height = 1;
    // Three 24-bit pixels: 00 FF 00 is green 0x00FF00, the middle one is 0x00FE00, then 3 bytes of
    // padding.
    s.pixels = {0x00, 0xFF, 0x00, 0x00, 0xFE, 0x00, 0x00, 0xFF, 0x00, 0, 0, 0};
    Picture keyed;
    ASSERT_TRUE(decode(make_bmp(s), keyed, 0x00FF00));
    // Keyed pixels keep their colour with alpha 0. 0x00FE00 misses the key by one step and stays
    // opaque.
    EXPECT_EQ(keyed.pixels, (std::vector<uint32_t>{0x0000FF00, 0xFF00FE00, 0x0000FF00}));
    Picture plain;
    ASSERT_TRUE(decode(make_bmp(s), plain, -1));
    EXPECT_EQ(plain.pixels, (std::vector<uint32_t>{0xFF00FF00, 0xFF00FE00, 0xFF00FF00}));
}

// Overwrites 4 bytes little-endian at a byte offset, matching the field positions below.
void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

TEST(ImageCodecBmp, HostileHeadersAreRefused) {
    BmpSpec s;
    s.width = 2;
    s.height = 2;
    s.bpp = 8;
    s.colours_used = 2;
    s.palette = {0x112233, 0x445566};
    s.pixels = {0, 1, 0, 0, 1, 0, 0, 0};
    const std::vector<uint8_t> good = make_bmp(s);
    Picture p;
    ASSERT_TRUE(decode(good, p));

    struct Patch {
        const char* name;
        size_t at;
        uint32_t value;
    };
    // The offsets are file header fields at 10, then header size 14, width 18, height 22, bit
    // depth 28, compression 30 and palette count 46.
    const Patch patches[] = {
        {"huge width", 18, 0x7FFFFFFF},
        {"negative width", 18, 0x80000000},
        {"width past the limit", 18, 16385},
        {"huge height", 22, 0x7FFFFFFF},
        {"most negative height", 22, 0x80000000},
        {"zero height", 22, 0},
        {"pixel offset past the end", 10, 0xFFFFFFF0},
        {"pixel offset at the end", 10, uint32_t(good.size())},
        {"header size past the end", 14, 0xFFFFFFF0},
        {"odd header size", 14, 41},
        {"palette size overflow", 46, 0xFFFFFFFF},
        {"palette past the end", 46, 256},
        {"bit depth 7", 28, 7},
        {"unknown compression", 30, 9},
        {"RLE4 with 8 bits", 30, 2},
    };
    for (const Patch& patch : patches) {
        std::vector<uint8_t> bad = good;
        put_u32(bad, patch.at, patch.value);
        Picture untouched;
        EXPECT_FALSE(decode(bad, untouched)) << patch.name;
        // A refused file must leave the Picture's pixels empty.
        EXPECT_TRUE(untouched.pixels.empty()) << patch.name;
    }

    // Rows that run past the end of the file.
    std::vector<uint8_t> short_rows = good;
    // One byte short, so the last row runs past the end.
    short_rows.resize(good.size() - 1);
    EXPECT_FALSE(decode(short_rows, p));

    // Sides each within the limit whose product is not.
    std::vector<uint8_t> wide = good;
    // 16384 x 16384 is 268,435,456 pixels: each side is allowed, but the total is over the limit.
    put_u32(wide, 18, 16384);
    put_u32(wide, 22, 16384);
    EXPECT_FALSE(decode(wide, p));
}

TEST(ImageCodecBmp, DamagedCopiesNeverCrash) {
    for (const BmpCase& c : bmp_cases()) {
        const std::vector<uint8_t> original = make_bmp(c.spec);
        for (size_t length = 0; length < original.size(); ++length) {
            expect_sane_or_refused(std::vector<uint8_t>(original.begin(), original.begin() + length));
        }
        // Every byte set to a few telling values.
        for (size_t i = 0; i < original.size(); ++i) {
            // 0x00, 0x01, 0x7F, 0x80 and 0xFF hit zero, one and the sign boundary in each field
            // the byte belongs to.
            for (uint8_t v : {uint8_t(0x00), uint8_t(0x01), uint8_t(0x7F), uint8_t(0x80), uint8_t(0xFF)}) {
                std::vector<uint8_t> changed = original;
                changed[i] = v;
                expect_sane_or_refused(changed);
            }
        }
    }
}

}  // namespace
