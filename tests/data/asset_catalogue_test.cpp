/*
 * Checks the image slot table and the sound file list. Sampled slots hold fixed files, and every
 * run of the slot list starts at a named slot. The runs together load 329 files, and gaps and
 * indices outside the table give an empty string. The second enemy's pictures sit 300 slots above
 * the first's. Sound files are looked up by constant, and sound_handle gives none outside
 * 0..sound_count-1.
 */
#include "data/asset_catalogue.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

// Samples across the table, including both ends of some runs. Slots 5 and 235 both hold
// tama01.png, the one duplicate counted in EmptySlotsAndCount.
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
    // Streaming the slot into a failed expectation names the case that differs.
    for (const Case& c : cases) EXPECT_STREQ(image_file_of_slot(c.slot), c.file) << c.slot;
}

TEST(AssetCatalogue, EveryNamedSlotLoadsTheFileItsNameSays) {
    struct Case {
        int slot;
        const char* file;  // of the slot; a run's first file
    } cases[] = {
        {slot_floor_first, "gra\\gnd01.png"},
        {slot_tree, "gra\\tree01.png"},
        {slot_spare_goal, "gra\\tama01.png"},
        {slot_spare_e01, "gra\\e01_01.bmp"},
        {slot_spare_roulette, "gra\\Roulette.png"},
        {slot_spare_arrow, "gra\\yajirushi.bmp"},
        {slot_digit_first, "gra\\0.png"},
        {slot_player_walk_first, "gra\\er_w01_01.png"},
        {slot_held_first, "gra\\er_at01_01.png"},
        {slot_player_swing_first, "gra\\er_nat01_01.png"},
        {slot_held_stunned_first, "gra\\er_cat01_01.png"},
        {slot_player_wading_first, "gra\\er_s01.png"},
        {slot_player_defeated_first, "gra\\er_d01_01.png"},
        {slot_enemy_idle_first, "gra\\em01_n01_01.png"},
        {slot_enemy_walking_first, "gra\\em01_w01_01.png"},
        {slot_enemy_capture_first, "gra\\em01_at01_01.png"},
        {slot_enemy_finished_first, "gra\\em01_f01_01.png"},
        {slot_enemy_wind_up, "gra\\em01_at.png"},
        {slot_held_still_first, "gra\\er_at01_00.png"},
        {slot_stunned_facing_back, "gra\\er_cat01_00.png"},
        {slot_stunned_facing_forward, "gra\\er_cat02_00.png"},
        {slot_smoke_first, "gra\\tk01.png"},
        {slot_roulette_board, "gra\\ru_b.png"},
        {slot_roulette_highlight, "gra\\ru_w.png"},
        {slot_roulette_mark_first, "gra\\ru01.png"},
        {slot_gauge_frame, "gra\\g01.png"},
        {slot_gauge_bar, "gra\\g02.png"},
        {slot_wipe_left, "gra\\wipe01.png"},
        {slot_wipe_right, "gra\\wipe02.png"},
        {slot_title, "gra\\title.png"},
        {slot_title_menu, "gra\\title_menu.png"},
        {slot_title_start, "gra\\start.png"},
        {slot_title_gallery, "gra\\gly.png"},
        {slot_title_ranking, "gra\\clg.png"},
        {slot_title_quit, "gra\\quit.png"},
        {slot_ready, "gra\\ready.png"},
        {slot_go, "gra\\go.png"},
        {slot_clear, "gra\\clear.png"},
        {slot_spare_go_r, "gra\\go_r.png"},
        {slot_game_over, "gra\\gameover.jpg"},
        {slot_game_over_cursor, "gra\\gameover01.png"},
        {slot_options_panel, "gra\\opt_base.png"},
        {slot_options_cursor, "gra\\opt_s01.png"},
        {slot_options_mark, "gra\\opt_s02.png"},
        {slot_stage_select, "gra\\stsl.jpg"},
        {slot_stage_cursor, "gra\\stsl01.png"},
        {slot_stage_cover_first, "gra\\stsl_c02.png"},
        {slot_goal_first, "gra\\tama01.png"},
        {slot_spare_cover, "adv\\bar\\cover01.png"},
        {slot_gallery_locked, "gra\\gly_no.png"},
        {slot_em02_held_first, "gra\\em02\\er_at03_01.png"},
        {slot_em02_held_stunned_first, "gra\\em02\\er_cat03_01.png"},
        {slot_em02_idle_first, "gra\\em02\\em02_n01_01.png"},
        {slot_em02_walking_first, "gra\\em02\\em02_w01_01.png"},
        {slot_em02_capture_first, "gra\\em02\\em02_at01_01.png"},
        {slot_em02_finished_first, "gra\\em02\\em02_f01_01.png"},
        {slot_em02_wind_up, "gra\\em02\\em02_at.png"},
        {slot_em02_held_still_first, "gra\\em02\\er_at03_00.png"},
        {slot_em02_stunned_facing_back, "gra\\em02\\er_cat03_00.png"},
        {slot_em02_stunned_facing_forward, "gra\\em02\\er_cat04_00.png"},
    };
    // Each named slot constant is checked against the first file of its run.
    for (const Case& c : cases) EXPECT_STREQ(image_file_of_slot(c.slot), c.file) << c.slot;
    // Every line of the slot list has its name above, and nothing else is loaded.
    ASSERT_EQ(std::size(cases), std::size(image_slot_runs));
    std::set<int> named;
    for (const Case& c : cases) named.insert(c.slot);
    int covered = 0;
    for (const ImageSlotRun& run : image_slot_runs) {
        EXPECT_TRUE(named.count(run.slot)) << run.name;
        // The run lengths must add up to 329, the same number of non-empty slots that
        // EmptySlotsAndCount finds by walking the table.
        covered += image_run_length(run);
    }
    EXPECT_EQ(covered, 329);
    // The last file of a few runs.
    EXPECT_STREQ(image_file_of_slot(slot_digit_first + 9), "gra\\9.png");
    EXPECT_STREQ(image_file_of_slot(slot_player_defeated_first + 27), "gra\\er_d02_14.png");
    EXPECT_STREQ(image_file_of_slot(slot_enemy_capture_first + 31), "gra\\em01_at08_04.png");
    EXPECT_STREQ(image_file_of_slot(slot_stage_cover_first + 8), "gra\\stsl_c10.png");
    EXPECT_STREQ(image_file_of_slot(slot_em02_held_still_first + 1), "gra\\em02\\er_at04_00.png");
}

TEST(AssetCatalogue, EmptySlotsAndCount) {
    // The gaps include slot 0 and slots between runs; each reads as an empty string rather than a
    // file.
    const int empty[] = {0, 7, 8, 11, 19, 200, 206, 245, 246, 249, 337, 350, 355, 368, 397};
    for (int slot : empty) EXPECT_STREQ(image_file_of_slot(slot), "") << slot;
    int loads = 0;
    std::set<std::string> distinct;
    // Walks the whole table, counting the non-empty slots and the distinct names.
    for (int slot = 0; slot < image_table_size; ++slot) {
        const std::string file = image_file_of_slot(slot);
        if (file.empty()) continue;
        ++loads;
        distinct.insert(file);
    }
    EXPECT_EQ(loads, 329);
    EXPECT_EQ(distinct.size(), 328u);  // tama01 is loaded twice
    // Both one below and one past the table's range give an empty string.
    EXPECT_STREQ(image_file_of_slot(-1), "");
    EXPECT_STREQ(image_file_of_slot(image_table_size), "");
}

TEST(AssetCatalogue, SecondEnemyKindSits300SlotsAbove) {
    // For each slot from 98 to 170, em01 in the name becomes em02 and the file moves into the em02
    // folder. A name such as gra\em01_n01_01.png turns into gra\em02_n01_01.png; substr(4) drops
    // gra\, so the file expected 300 slots higher is gra\em02\em02_n01_01.png.
    for (int slot = 98; slot <= 170; ++slot) {
        std::string first = image_file_of_slot(slot);
        const size_t at = first.find("em01");
        // Every slot in the range must hold an em01 name, so a shifted run fails here rather than
        // comparing the wrong files.
        ASSERT_NE(at, std::string::npos) << slot;
        first.replace(at, 4, "em02");
        EXPECT_EQ("gra\\em02\\" + first.substr(4), image_file_of_slot(slot + 300)) << slot;
    }
    // The player's pictures held by the second enemy carry no em01 in their names, so the 300-slot
    // shift is checked directly at two slots.
    EXPECT_STREQ(image_file_of_slot(38 + 300), "gra\\em02\\er_at03_01.png");
    EXPECT_STREQ(image_file_of_slot(174 + 300), "gra\\em02\\er_cat04_00.png");
}

TEST(AssetCatalogue, SoundsInLoadOrder) {
    // The sound constants index sound_files directly, in the order the files load.
    EXPECT_STREQ(sound_files[sound_title_bgm], "sound\\title_bgm.ogg");
    EXPECT_STREQ(sound_files[sound_ok], "sound\\ok.ogg");
    EXPECT_STREQ(sound_files[sound_start], "sound\\st.ogg");
    EXPECT_STREQ(sound_files[sound_finished_loop_2], "sound\\em_f02.ogg");
    EXPECT_EQ(sound_count, 30);
    // sound_handle guards both ends: -1 and sound_count (one past the last of the 30) give none.
    EXPECT_EQ(sound_handle(-1), SoundHandle::none);
    EXPECT_EQ(sound_handle(sound_count), SoundHandle::none);
}
