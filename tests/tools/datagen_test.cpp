// Checks the generated sample data set (build/data, written by quillondra-datagen):
// every start-up picture exists, decodes, has the size its drawing position needs,
// and is opaque or colour-keyed as the game draws it. Skipped when the folder is absent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "data/asset_catalogue.h"
#include "platform/image_codec.h"

namespace {

namespace fs = std::filesystem;

// Key passed to the decoder for keyed loads; visible PNG pixels must not use this green.
constexpr int32_t kColourKey = 0x00FF00;

// How the game draws a picture.
enum class Drawn {
    opaque,  // transparency off: every pixel must be opaque
    keyed,   // transparency on: needs transparent pixels, and no visible key green
    either   // solid or not: only decoding and size are checked
};

struct PictureSet {
    const char* pattern;  // printf pattern taking D then F (unused numbers are ignored)
    // Inclusive bounds: a row with D 1..2 and F 1..4 yields eight names.
    int d_first, d_last, f_first, f_last;
    int width, height;
    Drawn drawn;
};

// The start-up pictures by slot pattern, plus the ranking background.
const PictureSet kPictureSets[] = {
    {"gra\\gnd%02d.png", 1, 3, 0, 0, 102, 60, Drawn::keyed},
    {"gra\\tree01.png", 0, 0, 0, 0, 102, 76, Drawn::keyed},
    {"gra\\tama%02d.png", 1, 10, 0, 0, 102, 76, Drawn::keyed},
    {"gra\\e01_01.bmp", 0, 0, 0, 0, 102, 180, Drawn::keyed},
    {"gra\\Roulette.png", 0, 0, 0, 0, 102, 102, Drawn::keyed},
    {"gra\\yajirushi.bmp", 0, 0, 0, 0, 32, 32, Drawn::keyed},
    {"gra\\%d.png", 0, 9, 0, 0, 32, 32, Drawn::opaque},
    {"gra\\er_w%02d_%02d.png", 1, 2, 1, 4, 102, 180, Drawn::keyed},
    {"gra\\er_at%02d_%02d.png", 1, 2, 0, 6, 102, 180, Drawn::keyed},
    {"gra\\er_nat%02d_%02d.png", 1, 2, 1, 3, 102, 180, Drawn::keyed},
    {"gra\\er_cat%02d_%02d.png", 1, 2, 0, 6, 102, 180, Drawn::keyed},
    {"gra\\er_s%02d.png", 1, 2, 0, 0, 102, 180, Drawn::keyed},
    {"gra\\er_d%02d_%02d.png", 1, 2, 1, 14, 102, 180, Drawn::keyed},
    {"gra\\em01_n%02d_%02d.png", 1, 2, 1, 6, 102, 180, Drawn::keyed},
    {"gra\\em01_w%02d_%02d.png", 1, 2, 1, 8, 102, 180, Drawn::keyed},
    {"gra\\em01_at%02d_%02d.png", 1, 8, 1, 4, 102, 180, Drawn::keyed},
    {"gra\\em01_f%02d_%02d.png", 1, 2, 1, 6, 102, 180, Drawn::keyed},
    {"gra\\em01_at.png", 0, 0, 0, 0, 204, 180, Drawn::keyed},
    {"gra\\tk%02d.png", 1, 18, 0, 0, 102, 180, Drawn::keyed},
    {"gra\\ru_b.png", 0, 0, 0, 0, 102, 102, Drawn::keyed},
    {"gra\\ru_w.png", 0, 0, 0, 0, 32, 32, Drawn::keyed},
    {"gra\\ru%02d.png", 1, 3, 0, 0, 32, 32, Drawn::keyed},
    {"gra\\g%02d.png", 1, 1, 0, 0, 10, 52, Drawn::either},  // gauge frame
    {"gra\\g%02d.png", 2, 2, 0, 0, 8, 50, Drawn::either},   // gauge bar, stretched
    {"gra\\wipe%02d.png", 1, 2, 0, 0, 400, 600, Drawn::opaque},
    {"gra\\title.png", 0, 0, 0, 0, 800, 600, Drawn::opaque},
    {"gra\\title_menu.png", 0, 0, 0, 0, 226, 160, Drawn::opaque},
    {"gra\\start.png", 0, 0, 0, 0, 56, 160, Drawn::keyed},
    {"gra\\gly.png", 0, 0, 0, 0, 56, 160, Drawn::keyed},
    {"gra\\clg.png", 0, 0, 0, 0, 56, 160, Drawn::keyed},
    {"gra\\quit.png", 0, 0, 0, 0, 56, 160, Drawn::keyed},
    {"gra\\gly_no.png", 0, 0, 0, 0, 56, 160, Drawn::keyed},
    {"gra\\ready.png", 0, 0, 0, 0, 256, 600, Drawn::keyed},
    {"gra\\go.png", 0, 0, 0, 0, 256, 600, Drawn::keyed},
    {"gra\\clear.png", 0, 0, 0, 0, 256, 600, Drawn::keyed},
    {"gra\\go_r.png", 0, 0, 0, 0, 256, 600, Drawn::keyed},
    {"gra\\gameover.jpg", 0, 0, 0, 0, 800, 600, Drawn::opaque},
    {"gra\\gameover01.png", 0, 0, 0, 0, 62, 62, Drawn::keyed},
    {"gra\\opt_base.png", 0, 0, 0, 0, 320, 160, Drawn::opaque},
    {"gra\\opt_s01.png", 0, 0, 0, 0, 40, 66, Drawn::keyed},
    {"gra\\opt_s02.png", 0, 0, 0, 0, 40, 32, Drawn::keyed},
    {"gra\\stsl.jpg", 0, 0, 0, 0, 800, 600, Drawn::opaque},
    {"gra\\stsl01.png", 0, 0, 0, 0, 120, 90, Drawn::keyed},
    {"gra\\stsl_c%02d.png", 2, 10, 0, 0, 120, 90, Drawn::opaque},
    {"adv\\bar\\cover01.png", 0, 0, 0, 0, 800, 600, Drawn::either},
    {"gra\\em02\\er_at%02d_%02d.png", 3, 4, 0, 6, 102, 180, Drawn::keyed},
    {"gra\\em02\\er_cat%02d_%02d.png", 3, 4, 0, 6, 102, 180, Drawn::keyed},
    {"gra\\em02\\em02_n%02d_%02d.png", 1, 2, 1, 6, 102, 180, Drawn::keyed},
    {"gra\\em02\\em02_w%02d_%02d.png", 1, 2, 1, 8, 102, 180, Drawn::keyed},
    {"gra\\em02\\em02_at%02d_%02d.png", 1, 8, 1, 4, 102, 180, Drawn::keyed},
    {"gra\\em02\\em02_f%02d_%02d.png", 1, 2, 1, 6, 102, 180, Drawn::keyed},
    {"gra\\em02\\em02_at.png", 0, 0, 0, 0, 204, 180, Drawn::keyed},
    {"gra\\Rank.jpg", 0, 0, 0, 0, 800, 600, Drawn::opaque},
};

struct Expected {
    std::string name;
    int width, height;
    Drawn drawn;
};

// Expands each set in table order, D outer and F inner: gra\er_w%02d_%02d.png gives er_w01_01 to
// er_w01_04, then er_w02_01 to er_w02_04. The gauge pattern has two rows, one per size, so g01 and
// g02 each get their own size.
std::vector<Expected> expected_pictures() {
    std::vector<Expected> out;
    for (const PictureSet& set : kPictureSets) {
        for (int d = set.d_first; d <= set.d_last; ++d) {
            for (int f = set.f_first; f <= set.f_last; ++f) {
                char name[128];
                // Both d and f are passed even when the pattern uses one or neither, since printf
                // ignores unused trailing arguments; names longer than the 128-byte buffer would
                // be cut short.
                std::snprintf(name, sizeof name, set.pattern, d, f);
                out.push_back({name, set.width, set.height, set.drawn});
            }
        }
    }
    return out;
}

// Catalogue names use backslashes; they are turned into slashes so the name resolves as a path
// under the sample data root.
fs::path sample_path(const std::string& asset_name) {
    std::string relative = asset_name;
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    return fs::path(QUILLONDRA_SAMPLE_DATA) / relative;
}

// Returns false both when the file cannot be opened and when decode_picture rejects the bytes; the
// tests pass key -1 for the plain load they compare with the keyed one.
bool load(const std::string& asset_name, int32_t key, Picture& out) {
    std::ifstream in(sample_path(asset_name), std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return decode_picture(bytes.data(), bytes.size(), key, out);
}

// Pixels are stored row by row with alpha in the top 8 bits; there is no bounds check, so callers
// keep x and y inside the picture.
uint32_t alpha_at(const Picture& p, int x, int y) { return p.pixels[static_cast<size_t>(y) * p.width + x] >> 24; }

class SampleData : public ::testing::Test {
protected:
    // Every test of the fixture is skipped rather than failed when the sample data folder was
    // never generated.
    void SetUp() override {
        if (!fs::is_directory(QUILLONDRA_SAMPLE_DATA)) {
            GTEST_SKIP() << "no sample data at " << QUILLONDRA_SAMPLE_DATA;
        }
    }
};

TEST_F(SampleData, EveryPictureDecodesWithItsSizeAndTransparency) {
    for (const Expected& e : expected_pictures()) {
        SCOPED_TRACE(e.name);
        Picture keyed;
        // Each picture is loaded twice: keyed, to check its size and its transparent pixels, and
        // plain, to check opacity and visible key green.
        ASSERT_TRUE(load(e.name, kColourKey, keyed)) << "missing or undecodable";
        EXPECT_EQ(keyed.width, e.width);
        EXPECT_EQ(keyed.height, e.height);
        Picture plain;
        ASSERT_TRUE(load(e.name, -1, plain));
        if (e.drawn == Drawn::opaque) {
            size_t see_through = 0;
            // Counts pixels of the plain load whose alpha is anything but 255.
            for (uint32_t p : plain.pixels) see_through += (p >> 24) != 255;
            EXPECT_EQ(see_through, 0u) << "drawn opaque, so every pixel must be opaque";
        } else if (e.drawn == Drawn::keyed) {
            size_t transparent = 0;
            for (uint32_t p : keyed.pixels) transparent += (p >> 24) == 0;
            EXPECT_GT(transparent, 0u) << "drawn with transparency but has no transparent pixel";
            // Only PNG files are checked for visible key green; the BMP pictures in the keyed rows
            // get only the transparent-pixel check.
            if (e.name.ends_with(".png")) {
                size_t key_green = 0;
                for (uint32_t p : plain.pixels) {
                    // A pixel counts when it is not fully transparent and its RGB equals the key.
                    key_green += (p >> 24) != 0 && (p & 0xFFFFFF) == 0x00FF00;
                }
                EXPECT_EQ(key_green, 0u) << "visible pixels of the colour key would vanish";
            }
        }
    }
}

// The game loads exactly the files named above (the ranking background aside).
TEST_F(SampleData, CatalogueNamesTheSamePictures) {
    std::set<std::string> expected;
    for (const Expected& e : expected_pictures()) expected.insert(e.name);
    // The ranking background is in the table for the picture checks but is not loaded through the
    // catalogue's slots.
    expected.erase("gra\\Rank.jpg");
    std::set<std::string> catalogue;
    int loads = 0;
    for (int slot = 0; slot < image_table_size; ++slot) {
        const char* name = image_file_of_slot(slot);
        // Null or empty names mark unused slots and are skipped.
        if (name && name[0]) {
            catalogue.insert(name);
            ++loads;
        }
    }
    // loads counts slots while catalogue is a set, so a file named by several slots counts once in
    // the set and once per slot here.
    EXPECT_EQ(loads, 329);
    EXPECT_EQ(catalogue, expected);
}

// Neighbouring cells are drawn (+-50, +25) apart: each floor tile must cover its whole
// diamond around (51, 28), or the field shows holes, and must leave its corners clear,
// or it hides its neighbours.
TEST_F(SampleData, FloorTilesCoverTheirDiamondOnly) {
    for (const char* name : {"gra\\gnd01.png", "gra\\gnd02.png", "gra\\gnd03.png"}) {
        SCOPED_TRACE(name);
        Picture tile;
        ASSERT_TRUE(load(name, kColourKey, tile));
        int holes = 0;
        for (int y = 0; y < tile.height; ++y) {
            for (int x = 0; x < tile.width; ++x) {
                // d is the distance from the diamond's centre (51, 28) with half-widths 50 and 25,
                // taken at pixel centres: pixel (51, 28) gives 0.03 and pixel (1, 28) gives 1.01.
                // Only pixels under 0.97 must be opaque, so the outermost pixels of the diamond
                // may be partly transparent.
                const double d = std::abs(x + 0.5 - 51) / 50 + std::abs(y + 0.5 - 28) / 25;
                if (d < 0.97 && alpha_at(tile, x, y) != 255) ++holes;
            }
        }
        EXPECT_EQ(holes, 0);
        // The top corners and (25, 5) lie outside the diamond, where (25, 5) gives 0.51 + 0.9 =
        // 1.41, so they must be fully transparent.
        EXPECT_EQ(alpha_at(tile, 0, 0), 0u);
        EXPECT_EQ(alpha_at(tile, tile.width - 1, 0), 0u);
        EXPECT_EQ(alpha_at(tile, 25, 5), 0u);  // above the upper-left edge
    }
}

// A figure stands on the anchor: the game draws it at the anchor minus (51, 175).
TEST_F(SampleData, FiguresStandOnTheAnchor) {
    // The names cover the er, em01 and em02 sets and both numbered groups.
    for (const char* name : {"gra\\er_w01_01.png", "gra\\er_w02_03.png", "gra\\em01_n01_01.png",
                             "gra\\em02\\em02_w02_05.png", "gra\\er_d01_14.png"}) {
        SCOPED_TRACE(name);
        Picture p;
        ASSERT_TRUE(load(name, kColourKey, p));
        bool feet = false;
        // Rows 165 to 177 and columns 36 to 66 box the anchor point (51, 175) inside the picture;
        // one opaque pixel there is enough for the figure to have feet.
        for (int y = 165; y <= 177; ++y) {
            for (int x = 36; x <= 66; ++x) feet = feet || alpha_at(p, x, y) == 255;
        }
        EXPECT_TRUE(feet);
        // Nothing below the ground line but the soft shadow.
        for (int x = 0; x < p.width; ++x) EXPECT_LT(alpha_at(p, x, 179), 255u);
    }
}

}  // namespace
