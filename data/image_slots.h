// The picture slots of image_table that load a file, each written once: the
// name the code uses, its slot and its file. A run fills consecutive slots
// with files whose names count up, its file being a printf format:
//   IMAGE_FILE(name, slot, file)                         one picture
//   IMAGE_RUN(name, slot, format, first, last)           the number first..last
//   IMAGE_SETS(name, slot, format, first, last, frames)  set first..last, each
//                                                        with frames 1..frames
// The pictures of the second enemy kind (em02) sit 300 slots above their twins
// of the first kind. Spare pictures are loaded at start and never drawn.
#pragma once

// clang-format off
#define IMAGE_SLOT_LIST(IMAGE_FILE, IMAGE_RUN, IMAGE_SETS)                                             \
    IMAGE_RUN(slot_floor_first, 1, "gra\\gnd%02d.png", 1, 3)                                          \
    IMAGE_FILE(slot_tree, 4, "gra\\tree01.png")                                                       \
    IMAGE_FILE(slot_spare_goal, 5, "gra\\tama01.png")                                                 \
    IMAGE_FILE(slot_spare_e01, 6, "gra\\e01_01.bmp")                                                  \
    IMAGE_FILE(slot_spare_roulette, 9, "gra\\Roulette.png")                                           \
    IMAGE_FILE(slot_spare_arrow, 10, "gra\\yajirushi.bmp")                                            \
    IMAGE_RUN(slot_digit_first, 20, "gra\\%d.png", 0, 9)                                              \
    IMAGE_SETS(slot_player_walk_first, 30, "gra\\er_w%02d_%02d.png", 1, 2, 4)                         \
    IMAGE_SETS(slot_held_first, 38, "gra\\er_at%02d_%02d.png", 1, 2, 6)                               \
    IMAGE_SETS(slot_player_swing_first, 50, "gra\\er_nat%02d_%02d.png", 1, 2, 3)                      \
    IMAGE_SETS(slot_held_stunned_first, 56, "gra\\er_cat%02d_%02d.png", 1, 2, 6)                      \
    IMAGE_RUN(slot_player_wading_first, 68, "gra\\er_s%02d.png", 1, 2)                                \
    IMAGE_SETS(slot_player_defeated_first, 70, "gra\\er_d%02d_%02d.png", 1, 2, 14)                    \
    IMAGE_SETS(slot_enemy_idle_first, 98, "gra\\em01_n%02d_%02d.png", 1, 2, 6)                        \
    IMAGE_SETS(slot_enemy_walking_first, 110, "gra\\em01_w%02d_%02d.png", 1, 2, 8)                    \
    IMAGE_SETS(slot_enemy_capture_first, 126, "gra\\em01_at%02d_%02d.png", 1, 8, 4)                   \
    IMAGE_SETS(slot_enemy_finished_first, 158, "gra\\em01_f%02d_%02d.png", 1, 2, 6)                   \
    IMAGE_FILE(slot_enemy_wind_up, 170, "gra\\em01_at.png")                                           \
    IMAGE_RUN(slot_held_still_first, 171, "gra\\er_at%02d_00.png", 1, 2)                              \
    IMAGE_FILE(slot_stunned_facing_back, 173, "gra\\er_cat01_00.png")                                 \
    IMAGE_FILE(slot_stunned_facing_forward, 174, "gra\\er_cat02_00.png")                              \
    IMAGE_RUN(slot_smoke_first, 175, "gra\\tk%02d.png", 1, 18)                                        \
    IMAGE_FILE(slot_roulette_board, 193, "gra\\ru_b.png")                                             \
    IMAGE_FILE(slot_roulette_highlight, 194, "gra\\ru_w.png")                                         \
    IMAGE_RUN(slot_roulette_mark_first, 195, "gra\\ru%02d.png", 1, 3)                                 \
    IMAGE_FILE(slot_gauge_frame, 198, "gra\\g01.png")                                                 \
    IMAGE_FILE(slot_gauge_bar, 199, "gra\\g02.png")                                                   \
    IMAGE_FILE(slot_wipe_left, 207, "gra\\wipe01.png")                                                \
    IMAGE_FILE(slot_wipe_right, 208, "gra\\wipe02.png")                                               \
    IMAGE_FILE(slot_title, 209, "gra\\title.png")                                                     \
    IMAGE_FILE(slot_title_menu, 210, "gra\\title_menu.png")                                           \
    IMAGE_FILE(slot_title_start, 211, "gra\\start.png")                                               \
    IMAGE_FILE(slot_title_gallery, 212, "gra\\gly.png")                                               \
    IMAGE_FILE(slot_title_ranking, 213, "gra\\clg.png")                                               \
    IMAGE_FILE(slot_title_quit, 214, "gra\\quit.png")                                                 \
    IMAGE_FILE(slot_ready, 215, "gra\\ready.png")                                                     \
    IMAGE_FILE(slot_go, 216, "gra\\go.png")                                                           \
    IMAGE_FILE(slot_clear, 217, "gra\\clear.png")                                                     \
    IMAGE_FILE(slot_spare_go_r, 218, "gra\\go_r.png")                                                 \
    IMAGE_FILE(slot_game_over, 219, "gra\\gameover.jpg")                                              \
    IMAGE_FILE(slot_game_over_cursor, 220, "gra\\gameover01.png")                                     \
    IMAGE_FILE(slot_options_panel, 221, "gra\\opt_base.png")                                          \
    IMAGE_FILE(slot_options_cursor, 222, "gra\\opt_s01.png")                                          \
    IMAGE_FILE(slot_options_mark, 223, "gra\\opt_s02.png")                                            \
    IMAGE_FILE(slot_stage_select, 224, "gra\\stsl.jpg")                                               \
    IMAGE_FILE(slot_stage_cursor, 225, "gra\\stsl01.png")                                             \
    IMAGE_RUN(slot_stage_cover_first, 226, "gra\\stsl_c%02d.png", 2, 10)                              \
    IMAGE_RUN(slot_goal_first, 235, "gra\\tama%02d.png", 1, 10)                                       \
    IMAGE_FILE(slot_spare_cover, 247, "adv\\bar\\cover01.png")                                        \
    IMAGE_FILE(slot_gallery_locked, 248, "gra\\gly_no.png")                                           \
    IMAGE_SETS(slot_em02_held_first, 338, "gra\\em02\\er_at%02d_%02d.png", 3, 4, 6)                   \
    IMAGE_SETS(slot_em02_held_stunned_first, 356, "gra\\em02\\er_cat%02d_%02d.png", 3, 4, 6)          \
    IMAGE_SETS(slot_em02_idle_first, 398, "gra\\em02\\em02_n%02d_%02d.png", 1, 2, 6)                  \
    IMAGE_SETS(slot_em02_walking_first, 410, "gra\\em02\\em02_w%02d_%02d.png", 1, 2, 8)               \
    IMAGE_SETS(slot_em02_capture_first, 426, "gra\\em02\\em02_at%02d_%02d.png", 1, 8, 4)              \
    IMAGE_SETS(slot_em02_finished_first, 458, "gra\\em02\\em02_f%02d_%02d.png", 1, 2, 6)              \
    IMAGE_FILE(slot_em02_wind_up, 470, "gra\\em02\\em02_at.png")                                      \
    IMAGE_RUN(slot_em02_held_still_first, 471, "gra\\em02\\er_at%02d_00.png", 3, 4)                   \
    IMAGE_FILE(slot_em02_stunned_facing_back, 473, "gra\\em02\\er_cat03_00.png")                      \
    IMAGE_FILE(slot_em02_stunned_facing_forward, 474, "gra\\em02\\er_cat04_00.png")
// clang-format on

#define IMAGE_SLOT_NAME(name, slot, ...) name = slot,
// Every macro of the list expands to name = slot, so each name is the first slot of its line. For
// example, slot_digit_first is 20, so digit d sits at slot_digit_first + d. Slots that no line
// names, such as 0 or 245, get no enumerator.
enum ImageSlot : int { IMAGE_SLOT_LIST(IMAGE_SLOT_NAME, IMAGE_SLOT_NAME, IMAGE_SLOT_NAME) };
#undef IMAGE_SLOT_NAME

// One line of the list.
enum class ImageRunKind { file, run, sets };
struct ImageSlotRun {
    // The line's identifier as text, made by stringizing, for example "slot_tree".
    const char* name;
    int slot;          // the first slot
    const char* file;  // the file; for a run, the printf format of its numbers
    // Decides how image_run_length counts the line's slots and how file_in_run formats each slot's
    // name.
    ImageRunKind kind;
    // Both bounds are inclusive. For a run they are the number put into the format; for sets they
    // are the set number, and for a single file they are zero and unused.
    int first, last;  // the (set) number's range
    // Zero except for sets, where it multiplies the count of sets and bounds the second number of
    // the format.
    int frames;       // sets: the frames of each set
};

// The slots a line fills.
constexpr int image_run_length(const ImageSlotRun& run) {
    switch (run.kind) {
        case ImageRunKind::file:
            return 1;
        case ImageRunKind::run:
            return run.last - run.first + 1;
        case ImageRunKind::sets:
            // The em01 capture line, with sets 1..8 of 4 frames, takes 32 slots, 126 to 157, so
            // the finished line starts at 158.
            return (run.last - run.first + 1) * run.frames;
    }
    // Only a kind outside the enum reaches here. A zero length, like a last below first, makes
    // image_runs_fit fail, so the build stops.
    return 0;
}

// Each list line becomes one aggregate: #name stores the identifier as text, and a single file
// leaves first, last and frames at zero.
#define IMAGE_SLOT_FILE(name, slot, path) ImageSlotRun{#name, slot, path, ImageRunKind::file, 0, 0, 0},
// The format and the inclusive number range go in unchanged, and frames stays zero, which
// image_run_length ignores for this kind.
#define IMAGE_SLOT_RUN(name, slot, format, first, last) \
    ImageSlotRun{#name, slot, format, ImageRunKind::run, first, last, 0},
#define IMAGE_SLOT_SETS(name, slot, format, first, last, frames) \
    ImageSlotRun{#name, slot, format, ImageRunKind::sets, first, last, frames},
// inline constexpr gives one array shared by all translation units and usable in constant
// expressions, which the static_assert in asset_catalogue.cpp relies on. Entries keep the list's
// order, and that order must ascend by slot.
inline constexpr ImageSlotRun image_slot_runs[] = {IMAGE_SLOT_LIST(IMAGE_SLOT_FILE, IMAGE_SLOT_RUN, IMAGE_SLOT_SETS)};
#undef IMAGE_SLOT_FILE
#undef IMAGE_SLOT_RUN
#undef IMAGE_SLOT_SETS
