#include "data/asset_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(AssetCatalogue, SlotsHoldTheirFiles) {
    struct Case {
        int slot;
        const char* file;
    } cases[] = {
        {1, "gra\\gnd01.png"},
        {5, "gra\\tama01.png"},
        {6, "gra\\e01_01.bmp"},
        {10, "gra\\yajirushi.bmp"},
        {20, "gra\\0.png"},
        {29, "gra\\9.png"},
        {30, "gra\\er_w01_01.png"},
        {37, "gra\\er_w02_04.png"},
        {49, "gra\\er_at02_06.png"},
        {55, "gra\\er_nat02_03.png"},
        {69, "gra\\er_s02.png"},
        {83, "gra\\er_d01_14.png"},
        {97, "gra\\er_d02_14.png"},
        {157, "gra\\em01_at08_04.png"},
        {192, "gra\\tk18.png"},
        {197, "gra\\ru03.png"},
        {209, "gra\\title.png"},
        {214, "gra\\quit.png"},
        {219, "gra\\gameover.jpg"},
        {226, "gra\\stsl_c02.png"},
        {234, "gra\\stsl_c10.png"},
        {235, "gra\\tama01.png"},
        {244, "gra\\tama10.png"},
        {247, "adv\\bar\\cover01.png"},
        {248, "gra\\gly_no.png"},
        {338, "gra\\em02\\er_at03_01.png"},
        {367, "gra\\em02\\er_cat04_06.png"},
        {410, "gra\\em02\\em02_w01_01.png"},
        {470, "gra\\em02\\em02_at.png"},
        {474, "gra\\em02\\er_cat04_00.png"},
    };
    for (const Case& c : cases) EXPECT_STREQ(image_file_of_slot(c.slot), c.file) << c.slot;
}

TEST(AssetCatalogue, EmptySlotsAndCount) {
    const int empty[] = {0, 7, 8, 11, 19, 200, 206, 245, 246, 249, 337, 350, 355, 368, 397};
    for (int slot : empty) EXPECT_STREQ(image_file_of_slot(slot), "") << slot;
    int loads = 0;
    std::set<std::string> distinct;
    for (int slot = 0; slot < image_table_size; ++slot) {
        const std::string file = image_file_of_slot(slot);
        if (file.empty()) continue;
        ++loads;
        distinct.insert(file);
    }
    EXPECT_EQ(loads, 329);
    EXPECT_EQ(distinct.size(), 328u);  // tama01 is loaded twice
    EXPECT_STREQ(image_file_of_slot(-1), "");
    EXPECT_STREQ(image_file_of_slot(image_table_size), "");
}

TEST(AssetCatalogue, SecondEnemyKindSits300SlotsAbove) {
    for (int slot = 98; slot <= 170; ++slot) {
        std::string first = image_file_of_slot(slot);
        const size_t at = first.find("em01");
        ASSERT_NE(at, std::string::npos) << slot;
        first.replace(at, 4, "em02");
        EXPECT_EQ("gra\\em02\\" + first.substr(4), image_file_of_slot(slot + 300)) << slot;
    }
    EXPECT_STREQ(image_file_of_slot(38 + 300), "gra\\em02\\er_at03_01.png");
    EXPECT_STREQ(image_file_of_slot(174 + 300), "gra\\em02\\er_cat04_00.png");
}

TEST(AssetCatalogue, SoundsInLoadOrder) {
    EXPECT_STREQ(sound_files[sound_title_bgm], "sound\\title_bgm.ogg");
    EXPECT_STREQ(sound_files[sound_ok], "sound\\ok.ogg");
    EXPECT_STREQ(sound_files[sound_start], "sound\\st.ogg");
    EXPECT_STREQ(sound_files[sound_finished_loop_2], "sound\\em_f02.ogg");
    EXPECT_EQ(sound_count, 30);
    EXPECT_EQ(sound_handle(-1), -1);
    EXPECT_EQ(sound_handle(sound_count), -1);
}
